// The location search is wired in the app: entering the price request's state looks up the
// simulated phone's position (the yard's place) and the reseller list is ordered from there; a
// fix that never comes leaves the packaged list in file order.
#include <gtest/gtest.h>

#include "platform/content/asset_database.h"
#include "platform/device/simulated_device.h"
#include "platform/runtime/subscriptions.h"
#include "resellers/resellers_container_model.h"
#include "screens/screens_app.h"

namespace {

using parvel::testing::ScreensApp;

class PriceRequestLocation : public ScreensApp {
 protected:
  parvel::ResellersContainerModel& model() {
    return *platform::Registry::Get().FindContainer("ReleaseUI")->Resolve<parvel::ResellersContainerModel>();
  }
  void EnterPriceRequest() {
    appController().ChangeState(app->assets().Get<parvel::AppState>("state.PriceRequest"));
  }
};

TEST_F(PriceRequestLocation, TheYardsPlaceOrdersTheListNearestFirst) {
  ASSERT_NE(model().resellers(), nullptr);
  EXPECT_NE(model().resellers()->front().town, "München");  // file order before the search
  int changes = 0;
  platform::Subscriptions subs;
  subs += model().didChangeResellersList.Subscribe([&] { ++changes; });
  EnterPriceRequest();
  Run(3.0);
  EXPECT_GE(changes, 1);
  const auto& list = *model().resellers();
  EXPECT_EQ(list.front().town, "München");
  EXPECT_LT(list.front().distance, 10.f);
  for (size_t i = 1; i < list.size(); ++i) EXPECT_LE(list[i - 1].distance, list[i].distance);
}

TEST_F(PriceRequestLocation, AFixThatNeverComesKeepsTheFileOrder) {
  const std::string first = model().resellers()->front().company;
  app->device().location.Script(platform::SimulatedLocationService::Outcome::Never, 0.0);
  EnterPriceRequest();
  Run(4.0);
  EXPECT_EQ(model().resellers()->front().company, first);
  for (const auto& r : *model().resellers()) EXPECT_EQ(r.distance, parvel::ResellerModel::kUnknownDistance);
}

}  // namespace
