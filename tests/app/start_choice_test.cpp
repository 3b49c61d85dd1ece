// How a run starts: the release groups, or one of the development panels with the packaged
// content; the release start loads and lists no panel.
#include "app/start_choice.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "composition/application.h"
#include "platform/di/registry.h"
#include "platform/log/log.h"
#include "platform/runtime/world.h"
#include "platform/scene/node.h"
#include "platform/scenes/scene_manager.h"
#include "platform/services/localization.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "product/product_controller.h"
#include "screens/debug_ui.h"
#include "screens/test_product_ui.h"
#include "state/app_controller.h"
#include "test_support.h"

namespace parvel {
namespace {

// The helpers look groups up afresh and keep no pointer, because a container is there only once
// its group is loaded.
class StartChoiceTest : public ::testing::Test {
 protected:
  void Make(StartChoice start) {
    ApplicationOptions options{{}, data.path(), {}, {}, "en"};
    options.start = std::move(start);
    app = std::make_unique<Application>(options);
    app->Start();
  }
  // To be called only once the AR group is loaded, as the container pointer is dereferenced
  // directly.
  platform::Container& ar() { return *platform::Registry::Get().FindContainer("AR"); }
  ProductController& products() { return *ar().Resolve<ProductController>(); }
  // Gives an empty string while the AR group or its state is still missing, so a wait loop can
  // poll it from the first frame on.
  std::string StateName() {
    platform::Container* c = platform::Registry::Get().FindContainer("AR");
    const AppState* s = c ? c->Resolve<AppController>()->currentAppState() : nullptr;
    return s ? s->stateName() : "";
  }
  platform::Node* Panel(const std::string& group, const std::string& path) {
    return app->world().GroupRoot(group)->Find(path);
  }

  // Declared before app and so destroyed after it: the folder is still there while the application
  // shuts down.
  testing::TempFolder data;
  std::unique_ptr<Application> app;
};

TEST_F(StartChoiceTest, DebugPanelLoadsTheARGroupBesideItselfAndShowsAProduct) {
  Make({"debug", {}, {}});
  auto* ui = app->world().GroupRoot("debug")->GetComponentInChildren<DebugUI>();
  ASSERT_NE(ui, nullptr);
  // Start alone does not promise a finished panel, so frames are run until it reports its setup.
  // ASSERT stops here because the checks below need the AR container.
  ASSERT_TRUE(app->world().RunUntil([&] { return ui->isSetUp(); }, 10));
  EXPECT_TRUE(app->scenes().IsLoaded("AR"));
  EXPECT_FALSE(app->scenes().IsLoaded("ReleaseUI"));
  EXPECT_EQ(products().selectedFamilyIdx(), 1);  // the scene's awnings
  EXPECT_TRUE(products().isVisible());
  app->RunFrames(2);  // the AR group's start takes its first state, then the panel opens
  EXPECT_EQ(StateName(), "DebugProducts");
  EXPECT_TRUE(Panel("debug", "Canvas/DebugPanel/Models")->activeSelf());

  // The tabs enter their states; the model buttons carry the family's titles, past its end they hide.
  Panel("debug", "Canvas/DebugPanel/Bar/Tabs/Sizes")->GetComponent<platform::Button>()->Click();
  app->RunFrames(1);
  EXPECT_EQ(StateName(), "DebugSizes");
  EXPECT_TRUE(Panel("debug", "Canvas/DebugPanel/Sizes")->activeSelf());
  EXPECT_FALSE(Panel("debug", "Canvas/DebugPanel/Models")->activeSelf());
  // activeSelf is the node's own flag: Model2 is hidden because the family has no product at index
  // 2, not because the Models panel above it is now closed.
  EXPECT_FALSE(Panel("debug", "Canvas/DebugPanel/Models/Model2")->activeSelf());
  EXPECT_EQ(Panel("debug", "Canvas/DebugPanel/Models/Model1/Label")->GetComponent<platform::Text>()->text(),
            app->localization().Translate(products().GetProductTitle(1)));
  Panel("debug", "Canvas/DebugPanel/Sizes/Width1")->GetComponent<platform::Button>()->Click();
  EXPECT_GT(products().scale().x, 1.05f);

  // The movement slider follows the product's first movement, also after a change of model.
  auto* movement =
      Panel("debug", "Canvas/DebugPanel/Movements/Movement/Slider")->GetComponent<platform::Slider>();
  movement->SetValue(0.25f);
  EXPECT_FLOAT_EQ(products().GetAnimationValue(products().animationIdentifiers()[0]), 0.25f);
  // The slider is compared with the product's own value, not with 0.25, so the check holds whether
  // or not the new model keeps the old setting.
  ui->OnSetProduct(1);
  EXPECT_FLOAT_EQ(movement->value(), products().GetAnimationValue(products().animationIdentifiers()[0]));
}

// Family 7 is not in the catalogue. An Update throws and the exception is logged, while the AR
// group stays loaded, no load counts as failed and no product is shown.
TEST_F(StartChoiceTest, APanelProductNotInTheCatalogueIsThePanelsFailureNotTheARGroups) {
  // Capturing starts before Make, so messages from Start on are kept.
  platform::LogCapture log;
  Make({"debug", 7, {}});
  app->RunFrames(4);
  EXPECT_TRUE(app->scenes().IsLoaded("AR"));
  EXPECT_EQ(app->scenes().failedLoads(), 0);
  EXPECT_GE(log.IndexOf("Exception in Update of"), 0);
  EXPECT_FALSE(products().isVisible());
}

TEST_F(StartChoiceTest, ProductTestShowsTheChosenProductInItsState) {
  // The second value is the family index and the third the product index, as the checks below
  // show.
  Make({"test", 2, 1});
  app->RunFrames(3);
  EXPECT_EQ(StateName(), "TestProduct");
  EXPECT_EQ(products().selectedFamilyIdx(), 2);
  EXPECT_EQ(products().selectedProductIdx(), 1);
  EXPECT_TRUE(products().isVisible());
  EXPECT_FALSE(app->scenes().IsLoaded("ReleaseUI"));
}

TEST_F(StartChoiceTest, ReleaseStartLoadsNoPanel) {
  Make({});
  ASSERT_TRUE(app->world().RunUntil([&] { return StateName() == "MainMenu"; }, 90));
  for (const char* group : {"debug", "test"}) EXPECT_FALSE(app->scenes().IsLoaded(group)) << group;
  for (const char* group : {"AR", "ReleaseUI"}) {
    EXPECT_EQ(app->world().GroupRoot(group)->GetComponentInChildren<DebugUI>(true), nullptr);
    EXPECT_EQ(app->world().GroupRoot(group)->GetComponentInChildren<TestProductUI>(true), nullptr);
  }
}

TEST_F(StartChoiceTest, AnUnknownStartIsRefusedWithTheKnownOnes) {
  ApplicationOptions options{{}, data.path(), {}, {}, "en"};
  options.start.scene = "../ReleaseInit";
  try {
    // The constructor itself refuses the name, before any Start. A try block is used instead of
    // EXPECT_THROW because the message has to list the known starts.
    Application refused(options);
    FAIL() << "an unknown start was taken";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("known: release, debug, test"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace parvel
