/*
 * Drives an Animator through a small controller in a test world and checks when states are
 * entered, where a sliding node stands and what outlasts deactivation. The fixture builds two
 * states and three transitions and attaches the animator to a node. Tests set a trigger or an
 * integer and then step the world, which is when the transition takes effect. A hook in each state
 * writes to the shared list `entered`, so its contents show both the order and the number of
 * entries.
 */
#include <gtest/gtest.h>

#include "platform/ui/animator.h"
#include "test_support.h"

namespace {

using platform::Animator;

struct EnterLog : platform::StateMachineBehaviourOf<EnterLog> {
  std::vector<std::string>* log = nullptr;
  void OnStateEnter(Animator& a) override {
    // By the time the hook runs, currentState() is already the state being entered. The log
    // belongs to the fixture; without one nothing is recorded.
    if (log) log->push_back(a.currentState());
  }
};

class AnimatorTest : public parvel::testing::SceneTest {
 protected:
  AnimatorTest() {
    controller.defaultState = "Hidden";
    controller.referenceSize = {100.f, 200.f};
    for (const char* s : {"Visible", "Hidden"}) {
      platform::AnimatorState st;
      st.name = s;
      auto hook = std::make_unique<EnterLog>();
      hook->log = &entered;
      st.hooks.push_back(std::move(hook));
      controller.states.push_back(std::move(st));
    }
    platform::AnimatorTransition show;
    show.to = "Visible";
    show.trigger = "showFromBottom";
    show.slide = true;
    // The offset is a fraction of referenceSize: -1 times the height of 200 starts the node 200
    // below its rest position.
    show.slideFrom = {0.f, -1.f};
    show.duration = 0.2f;
    show.easing = platform::Easing::Linear;
    platform::AnimatorTransition hide;
    hide.to = "Hidden";
    hide.trigger = "hideInstant";
    platform::AnimatorTransition byParam;
    byParam.to = "Hidden";
    // No trigger is set here, so the integer condition alone decides.
    byParam.ints = {{"WallAnimatorState", 2}};
    controller.transitions = {show, hide, byParam};
    node = world().CreateGroup("UI")->AddChild("screen");
    node->SetLocalPosition({5.f, 0.f, 0.f});
    auto a = std::make_unique<Animator>();
    a->controller = &controller;
    animator = static_cast<Animator*>(node->AddComponent(std::move(a)));
  }
  platform::AnimatorController controller;
  std::vector<std::string> entered;
  platform::Node* node = nullptr;
  Animator* animator = nullptr;
};

// A slide moves the node from its offset to rest over the duration, then enters the state.
TEST_F(AnimatorTest, SlideThenEnterRunsTheStateHooks) {
  world().Step();
  EXPECT_TRUE(entered.empty());  // the default state is taken silently
  animator->SetTrigger("showFromBottom");
  world().Step();
  EXPECT_FLOAT_EQ(node->localPosition().y, -200.f);
  EXPECT_FLOAT_EQ(node->localPosition().x, 5.f);
  world().RunFrames(4);  // 4/45 s of 0.2 s
  // A frame is 1/45 s, so four frames are 0.0889 s, or 44% of the slide, and with linear easing y
  // is about -111.1.
  EXPECT_NEAR(node->localPosition().y, -200.f * (1.f - (4.f / 45.f) / 0.2f), 1e-3f);
  EXPECT_TRUE(entered.empty());
  // Ten frames make 0.222 s, past the 0.2 s duration, so the slide ends and the hook runs.
  world().RunFrames(6);
  EXPECT_EQ(entered, (std::vector<std::string>{"Visible"}));
  EXPECT_FLOAT_EQ(node->localPosition().y, 0.f);
  // An instant transition enters in the same frame; entering the same state again reports again.
  animator->SetTrigger("hideInstant");
  world().Step();
  animator->SetTrigger("hideInstant");
  world().Step();
  EXPECT_EQ(entered, (std::vector<std::string>{"Visible", "Hidden", "Hidden"}));
}

// With keepStateOnDisable the state and a pending trigger survive deactivation.
TEST_F(AnimatorTest, KeepsStateWhileInactive) {
  animator->keepStateOnDisable = true;
  animator->SetTrigger("showFromBottom");
  // Twelve frames are 0.267 s, enough for the 0.2 s slide to finish.
  world().RunFrames(12);
  EXPECT_EQ(animator->currentState(), "Visible");
  node->SetActive(false);
  // Stepping while inactive gives a lost state the chance to show before the node returns.
  world().Step();
  node->SetActive(true);
  world().Step();
  EXPECT_EQ(animator->currentState(), "Visible");
  node->SetActive(false);
  animator->SetTrigger("hideInstant");
  world().RunFrames(2);
  EXPECT_EQ(animator->currentState(), "Visible");  // not advanced while inactive
  node->SetActive(true);
  world().Step();
  EXPECT_EQ(animator->currentState(), "Hidden");
}

TEST_F(AnimatorTest, IntegerConditionsAndMissingController) {
  animator->SetTrigger("showFromBottom");
  world().RunFrames(12);
  // The integer stays at 2, so the condition still holds in the frames that follow. Unlike a
  // trigger set again, that does not enter Hidden a second time.
  animator->SetInteger("WallAnimatorState", 2);
  world().Step();
  EXPECT_EQ(animator->currentState(), "Hidden");
  world().RunFrames(3);
  EXPECT_EQ(entered, (std::vector<std::string>{"Visible", "Hidden"}));  // not re-entered each frame
  animator->controller = nullptr;
  EXPECT_THROW(animator->SetTrigger("showInstant"), std::runtime_error);
}

}  // namespace
