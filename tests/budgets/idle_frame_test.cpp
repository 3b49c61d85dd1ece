// Budgets as assertions: an idle frame of the app, with the wall being built or the product
// standing on it, takes no heap memory. This binary counts allocations through its own global
// operator new (bench/alloc_counter.cpp), so these tests live apart from the others.
#include <gtest/gtest.h>

#include "alloc_counter.h"
#include "platform/runtime/world.h"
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

}  // namespace
