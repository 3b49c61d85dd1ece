/*
 * Checks that a device profile read from JSON gives a screen whose safe area scales with the
 * requested size, and that impossible profiles are refused on loading.
 */
#include "platform/ui/screen.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/content/asset_database.h"
#include "platform/storage/content_error.h"

namespace {

TEST(DeviceProfile, ScreenAtAnotherSizeScalesTheSafeArea) {
  platform::AssetDatabase db(PARVEL_TEST_FIXTURES);
  platform::LoadContext ctx(db, "devices");
  platform::DeviceProfile p;
  p.Load({{"deviceModel", "iPhone12,1"}, {"screen", {1000, 2000}}, {"safeArea", {0, 60, 1000, 1880}}}, ctx);
  const auto same = platform::Screen::FromProfile(p);
  EXPECT_EQ(same.width(), 1000);
  EXPECT_EQ(same.safeArea().y, 60.f);
  // Half the profile's size halves the safe area too: 60 becomes 30 and 1880 becomes 940.
  const auto half = platform::Screen::FromProfile(p, 500, 1000);
  EXPECT_EQ(half.deviceModel(), "iPhone12,1");
  EXPECT_EQ(half.safeArea().y, 30.f);
  EXPECT_EQ(half.safeArea().height, 940.f);

  platform::DeviceProfile bad;
  // This safe area would end at 60 + 100 = 160 on a screen 100 high.
  EXPECT_THROW(bad.Load({{"deviceModel", "x"}, {"screen", {100, 100}}, {"safeArea", {0, 60, 100, 100}}}, ctx),
               platform::ContentError);
  EXPECT_THROW(bad.Load({{"deviceModel", "x"}, {"screen", {0, 100}}}, ctx), platform::ContentError);
}

}  // namespace
