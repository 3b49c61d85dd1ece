/*
 * Checks when the runtime resumes coroutine tasks, stops them, reports their exceptions, fires
 * delayed calls and advances its clock. Worker's tasks append entries, mostly tagged with the
 * frame number, to a list the test owns; the tests drive the world by whole frames and compare
 * lists or counts. The simulated clock moves in fixed steps, 1/45 s unless changed, so waits in
 * seconds translate into known frame numbers.
 */
#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/scene/node.h"
#include "test_support.h"

namespace {

using platform::Node;
using Strings = std::vector<std::string>;

class Runtime : public parvel::testing::SceneTest {};

// The log must be set before Steps or Forever is started, as both write to it without a check and
// run at once up to their first wait. LateUpdate accepts a null log.
struct Worker : platform::ComponentOf<Worker> {
  Strings* log = nullptr;
  bool flag = false;

  platform::Task Steps() {
    log->push_back("begin@" + std::to_string(world()->clock().frameCount));
    co_await platform::NextFrame();
    log->push_back("next@" + std::to_string(world()->clock().frameCount));
    co_await platform::WaitSeconds(0.1);
    log->push_back("seconds@" + std::to_string(world()->clock().frameCount));
    co_await platform::WaitUntil([this] { return flag; });
    log->push_back("condition@" + std::to_string(world()->clock().frameCount));
    co_await platform::EndOfFrame();
    log->push_back("endOfFrame@" + std::to_string(world()->clock().frameCount));
    // The parent waits until the child has finished and goes on in that same frame, which is why
    // both entries carry frame 11.
    co_await Child();
    log->push_back("afterChild@" + std::to_string(world()->clock().frameCount));
  }
  platform::Task Child() {
    co_await platform::NextFrame();
    log->push_back("child@" + std::to_string(world()->clock().frameCount));
  }
  platform::Task Forever() {
    for (;;) {
      log->push_back("tick");
      co_await platform::NextFrame();
    }
  }
  platform::Task Throws() {
    // Waiting first makes the exception arise inside a later frame rather than inside StartTask.
    co_await platform::NextFrame();
    throw std::runtime_error("boom");
  }
  void LateUpdate() override {
    if (log) log->push_back("late@" + std::to_string(world()->clock().frameCount));
  }
};

// A task runs at once to its first wait, then resumes after Update of a later frame; an
// end-of-frame wait resumes after LateUpdate of the same frame.
TEST_F(Runtime, TaskWaitsResumeAtTheirPointsOfTheFrame) {
  Strings log;
  Node* root = world().CreateGroup("G");
  auto* w = root->AddChild("w")->AddComponent<Worker>();
  w->log = &log;
  world().Step();  // frame 1
  w->StartTask(w->Steps());
  world().RunFrames(8);  // to frame 9: 0.1 s takes 5 frames of 1/45 s
  w->flag = true;
  world().RunFrames(4);
  Strings events;
  for (const auto& e : log)
    if (e.rfind("late", 0) != 0) events.push_back(e);
  // The wait of 0.1 s starts in frame 2 and spans 4.5 steps, so it ends in frame 7. The flag is
  // set after frame 9 and seen in frame 10.
  EXPECT_EQ(events, (Strings{"begin@1", "next@2", "seconds@7", "condition@10", "endOfFrame@10", "child@11",
                             "afterChild@11"}));
  // The end-of-frame step came after LateUpdate of its frame.
  auto pos = [&](const std::string& s) { return std::find(log.begin(), log.end(), s) - log.begin(); };
  // Positions are taken in the full log, which still holds the late entries filtered out above.
  EXPECT_LT(pos("late@10"), pos("endOfFrame@10"));
  EXPECT_GT(pos("late@10"), pos("condition@10"));
}

TEST_F(Runtime, DisablingTheOwnerStopsItsTasks) {
  Strings log;
  Node* root = world().CreateGroup("G");
  auto* w = root->AddChild("w")->AddComponent<Worker>();
  w->log = nullptr;
  Strings ticks;
  w->log = &ticks;
  w->StartTask(w->Forever());
  world().RunFrames(2);
  w->SetEnabled(false);
  // LateUpdate writes to the same list, so ticks are counted by value and not by the list's size.
  const size_t before = std::count(ticks.begin(), ticks.end(), "tick");
  world().RunFrames(3);
  EXPECT_EQ(std::count(ticks.begin(), ticks.end(), "tick"), static_cast<long>(before));
  // A node released mid-task leaves nothing running behind.
  w->SetEnabled(true);
  w->StartTask(w->Forever());
  world().Release(w->node());
  // Nothing is compared here: the frames just have to run with the task's owner gone.
  world().RunFrames(2);
}

TEST_F(Runtime, ExceptionInATaskIsLoggedAndTheFrameGoesOn) {
  platform::LogCapture capture;
  Strings log;
  Node* root = world().CreateGroup("G");
  auto* w = root->AddChild("w")->AddComponent<Worker>();
  w->log = &log;
  w->StartTask(w->Throws());
  world().RunFrames(3);
  EXPECT_TRUE(capture.Contains("boom"));
  // One late entry per frame shows that the exception cut none of the three short.
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](auto& s) { return s.rfind("late", 0) == 0; }), 3);
}

TEST_F(Runtime, DelayedCallsRunOnceWhenDueAndCanBeCancelled) {
  Node* root = world().CreateGroup("G");
  auto* w = root->AddChild("w")->AddComponent<Worker>();
  int a = 0, b = 0;
  // The first step has a delta of zero. Taking it here makes each later one count in full: two
  // give 0.044 s, three give 0.067 s.
  world().Step();
  w->Invoke("a", 0.05, [&] { ++a; });
  w->Invoke("b", 0.05, [&] { ++b; });
  EXPECT_TRUE(w->IsInvoking("a"));
  w->CancelInvoke("b");
  world().RunFrames(2);
  EXPECT_EQ(a, 0);  // 2/45 s < 0.05 s
  world().RunFrames(1);
  EXPECT_EQ(a, 1);
  world().RunFrames(5);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  EXPECT_FALSE(w->IsInvoking("a"));
}

// The simulated clock advances a fixed step; the target frame rate sets the step.
TEST_F(Runtime, SimulatedClock) {
  world().Step();
  EXPECT_EQ(world().clock().deltaTime, 0.f);
  world().Step();
  EXPECT_FLOAT_EQ(world().clock().deltaTime, 1.f / 45.f);
  world().clock().targetFrameRate = 30;
  world().Step();
  EXPECT_FLOAT_EQ(world().clock().deltaTime, 1.f / 30.f);
  // The first step adds nothing, so the time is 0.0222 + 0.0333, about 0.0556 s.
  EXPECT_NEAR(world().clock().time, 1.0 / 45 + 1.0 / 30, 1e-6);
  EXPECT_EQ(world().clock().frameCount, 3);
}

}  // namespace
