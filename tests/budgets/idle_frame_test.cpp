// Budgets as assertions: an idle frame of the app, with the wall being built or the product
// standing on it, takes no heap memory. This binary counts allocations through its own global
// operator new (bench/alloc_counter.cpp), so these tests live apart from the others.
#include <gtest/gtest.h>

#include "alloc_counter.h"
#include "composition/application.h"
#include "platform/runtime/world.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui_system.h"
#include "support/played_app.h"

namespace {

TEST(Budgets, AnIdleFrameAllocatesNothing) {
  for (const char* before : {"05_second_point", "07_placed"}) {
    parvel::testing::PlayedApp played;
    played.PlayUntil(before);
    platform::World& world = played.app->world();
    // Settled: transitions and the product screen's hint sequence (13 s) done.
    for (int i = 0; i < 15 * 45; ++i) world.Step();
    const uint64_t start = bench::Allocations();
    for (int i = 0; i < 2 * 45; ++i) world.Step();
    EXPECT_EQ(bench::Allocations() - start, 0u) << "idle frames before the picture " << before;
  }
}

// Hit tests read the frame's own list: asking after the frame is drawn runs no layout and no walk.
TEST(Budgets, HitTestsAfterTheFrameAllocateNothing) {
  parvel::testing::PlayedApp played;
  played.PlayUntil("07_placed");
  parvel::Application& app = *played.app;
  app.world().Step();
  platform::UiSystem& ui = app.ui();
  const platform::Vec2 size = app.screen().size();
  ui.IsOverControl(size * 0.5f);
  const uint64_t start = bench::Allocations();
  int over = 0;
  for (int i = 0; i < 20; ++i) over += ui.IsOverControl(size * (0.05f * static_cast<float>(i))) ? 1 : 0;
  EXPECT_EQ(bench::Allocations() - start, 0u);
  EXPECT_GT(over, 0);  // some of the points are over the product screen's controls
}

}  // namespace
