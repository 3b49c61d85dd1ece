/*
 * Drives a flow controller through pushes, pops, overlay and underlay changes, and named screens,
 * checking the stack, the child nodes and the order of the screen hooks. The fixture builds
 * detached templates, puts the controller in a live scene and runs frames until the main screen is
 * up; the screens then write to one shared log. Stack changes show in the list at once, while
 * hides, releases and the throttle need frames, so the tests call Step or Settle between actions.
 * The last test checks the animation names against the packaged transitions.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "platform/content/asset_database.h"
#include "platform/ui/animator.h"
#include "platform/ui/animator_controller.h"
#include "test_support.h"
#include "ui/ui_flow_controller.h"

namespace {

using parvel::OptionalAnimation;
using parvel::UIFlowController;
using parvel::UIViewController;
using parvel::UIViewControllerAnimation;
using platform::Node;
using Strings = std::vector<std::string>;

// Writes each hook to the shared log as "name:Hook". The log pointer is set on the template and
// the copies made from it carry it on, which is why the instances write to the fixture's list.
struct TestScreen : platform::ComponentOf<TestScreen, UIViewController> {
  Strings* log = nullptr;
  void Note(const char* h) {
    if (log) log->push_back(name() + ":" + h);
  }
  void ManualStart() override {
    // The base runs first and the note follows, yet the log shows ManualStart before OnDidLoad, so
    // loading is reported after this call and not from within it.
    UIViewController::ManualStart();
    Note("ManualStart");
  }
  void OnDidLoad() override { Note("OnDidLoad"); }
  void OnWillAppear() override { Note("OnWillAppear"); }
  void OnDidAppear() override { Note("OnDidAppear"); }
  void OnWillDissappear() override { Note("OnWillDissappear"); }
  void OnDidDissappear() override { Note("OnDidDissappear"); }
};

class Flow : public parvel::testing::SceneTest {
 protected:
  Flow() {
    db = parvel::testing::LoadPackagedContent();
    for (const char* n : {"main", "a", "b", "c", "d", "overlay", "underlay"}) templates[n] = MakeTemplate(n);
    // The fields are filled before the component joins the scene, because Start reads the main
    // prefab to show the first screen.
    auto fc = std::make_unique<UIFlowController>();
    fc->_mainViewControllerPrefab = templates["main"].get();
    fc->_throttleViewChangeDelay = 0.5f;
    // One name leads to a template and one to null; a third, absent name is tried in the
    // NamedScreens test.
    fc->_namedViewControllers = {{"alert", templates["a"].get()}, {"empty", nullptr}};
    Node* canvas = world().CreateGroup("ReleaseUI")->AddChild("Canvas");
    flow = static_cast<UIFlowController*>(canvas->AddChild("Flow")->AddComponent(std::move(fc)));
    world().RunFrames(25);  // Start shows the main screen; the throttle opens
  }
  std::unique_ptr<Node> MakeTemplate(const std::string& name) {
    auto n = std::make_unique<Node>(name);
    n->AddComponent<TestScreen>()->log = &log;
    n->AddComponent<platform::Animator>()->controller =
        db->Get<platform::AnimatorController>("ui.ScreenTransitions");
    return n;
  }
  // The controller makes an instance from the template, but it joins the stack only when pushed.
  // The name must be one from the constructor's list: operator[] would add an empty entry for
  // another and pass on null.
  UIViewController* Load(const std::string& n) { return flow->LoadViewController(templates[n].get()); }
  void Settle() { world().RunFrames(25); }  // transitions end, the throttle opens
  Strings Names() {
    Strings out;
    for (auto* vc : flow->viewControllerStack()) out.push_back(vc->name());
    return out;
  }
  // Counts nodes, not stack entries, so screens that are still hiding or waiting for release are
  // included.
  size_t Children() { return flow->node()->childCount(); }
  // Show and Hide are the usual pair of transitions. The controller's calls take the hide of the
  // old screen first and the show of the new one second.
  static OptionalAnimation Show() { return UIViewControllerAnimation::showFromBottom(); }
  static OptionalAnimation Hide() { return UIViewControllerAnimation::hideDown(); }
  // Pushes a, b, c, d over main: a stack of five.
  void StackOfFive() {
    for (const char* n : {"a", "b", "c", "d"}) {
      // Without the Settle after it, the next push would fall inside the throttle window and be
      // dropped.
      flow->PushViewController(Load(n), Hide(), Show());
      Settle();
    }
    ASSERT_EQ(Names(), (Strings{"main", "a", "b", "c", "d"}));
  }

  std::unique_ptr<platform::AssetDatabase> db;
  std::map<std::string, std::unique_ptr<Node>> templates;
  UIFlowController* flow = nullptr;
  Strings log;
};

// The log is not cleared after the constructor, so it holds the whole life of the first screen,
// from load to shown.
TEST_F(Flow, MainScreenGoesThroughTheHooksInOrder) {
  EXPECT_EQ(Names(), Strings{"main"});
  EXPECT_EQ(log, (Strings{"main:ManualStart", "main:OnDidLoad", "main:OnWillAppear", "main:OnDidAppear"}));
  EXPECT_TRUE(flow->visibleViewController()->node()->activeSelf());
}

// A covered screen stays in the stack, inactive; a pop shows it again without making it anew.
TEST_F(Flow, PushCoversAndPopUncovers) {
  UIViewController* a = Load("a");
  flow->PushViewController(a, Hide(), Show());
  Settle();
  UIViewController* main = flow->viewControllerStack()[0];
  EXPECT_FALSE(main->node()->activeSelf());
  log.clear();
  flow->PopViewController(UIViewControllerAnimation::hideUp(), Show());
  Settle();
  EXPECT_EQ(Names(), Strings{"main"});
  // Both "will" hooks run before either "did" hook, and the leaving screen is reported gone before
  // the uncovered one is reported shown.
  EXPECT_EQ(log,
            (Strings{"a:OnWillDissappear", "main:OnWillAppear", "a:OnDidDissappear", "main:OnDidAppear"}));
  EXPECT_EQ(Children(), 1u);  // a was released when its hide ended
}

// The pop tests fail before the throttle: nothing happens, the throttle stays open.
TEST_F(Flow, PopsOnShortStacksDoNothing) {
  Settle();
  struct Case {
    const char* name;
    int pushes;
    std::function<void(UIFlowController*)> pop;
  };
  // Three entries are still too few for PopDouble, since it takes three off and would leave no
  // screen.
  const Case cases[] = {
      {"Pop on one", 0, [](UIFlowController* f) { f->PopViewController(Hide(), Show()); }},
      {"PopToRoot on one", 0, [](UIFlowController* f) { f->PopToRootViewController(Hide(), Show()); }},
      {"PopDouble on three", 2, [](UIFlowController* f) { f->PopDoubleViewController(Hide(), Show()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Brings the stack back to the main screen, so that a case does not inherit the pushes of the
    // one before it.
    while (flow->viewControllerStack().size() > 1) {
      flow->PopToRootViewController(Hide(), Show());
      Settle();
    }
    const char* names[] = {"a", "b"};
    for (int i = 0; i < c.pushes; ++i) {
      flow->PushViewController(Load(names[i]), Hide(), Show());
      Settle();
    }
    const Strings before = Names();
    c.pop(flow);
    EXPECT_EQ(Names(), before);
    // A refused pop must not start the throttle, or a valid change right after it would be lost.
    EXPECT_FALSE(flow->throttled());
  }
}

// A double tap: the second push inside the throttle window is dropped and its screen released.
TEST_F(Flow, ThrottleDropsTheSecondChangeAndLeaksNothing) {
  flow->PushViewController(Load("a"), Hide(), Show());
  EXPECT_TRUE(flow->throttled());
  flow->PushViewController(Load("b"), Hide(), Show());
  // The dropped screen leaves at the end of the frame; without this Step it would still be counted
  // as a third child.
  world().Step();
  EXPECT_EQ(Names(), (Strings{"main", "a"}));
  EXPECT_EQ(Children(), 2u);
  world().RunFrames(22);  // 0.5 s
  EXPECT_FALSE(flow->throttled());
  // The screen is loaded anew because the first copy was released when its push was dropped.
  flow->PushViewController(Load("b"), Hide(), Show());
  EXPECT_EQ(Names(), (Strings{"main", "a", "b"}));
}

TEST_F(Flow, PopToRootOnFive) {
  StackOfFive();
  // The top node is remembered because it is the one leaving screen that still plays a hide; those
  // between it and the root go without one.
  Node* d = flow->viewControllerStack()[4]->node();
  flow->PopToRootViewController(Hide(), UIViewControllerAnimation::showFromTop());
  EXPECT_EQ(Names(), Strings{"main"});
  world().Step();  // entries 1 to 3 go at the end of the frame; d plays its hide
  EXPECT_EQ(Children(), 2u);
  EXPECT_EQ(flow->node()->child(1), d);
  Settle();
  EXPECT_EQ(Children(), 1u);
  EXPECT_TRUE(flow->visibleViewController()->node()->activeSelf());
}

TEST_F(Flow, PopDoubleOnFive) {
  StackOfFive();
  log.clear();
  // Despite its name the call removes three entries, d, c and b, taking the stack from five to
  // two.
  flow->PopDoubleViewController(Hide(), Show());
  EXPECT_EQ(Names(), (Strings{"main", "a"}));
  world().Step();
  EXPECT_EQ(Children(), 3u);  // main, a, and d while it hides
  Settle();
  EXPECT_EQ(Children(), 2u);
  // b and c are removed without a hook of their own; the top screen and the uncovered one are the
  // two that report.
  EXPECT_EQ(log, (Strings{"d:OnWillDissappear", "a:OnWillAppear", "d:OnDidDissappear", "a:OnDidAppear"}));
}

// The overlay lives outside the stack in two slots, shown and hidden. This walks one screen
// through them: shown, hidden, shown again, replaced by nothing.
TEST_F(Flow, OverlaySlots) {
  UIViewController* o = Load("overlay");
  flow->ReplaceOverlayViewController(o, UIViewControllerAnimation::hideUp(),
                                     UIViewControllerAnimation::showFromTop());
  Settle();
  // New stack screens go below the overlay.
  flow->PushViewController(Load("a"), Hide(), Show());
  // The overlay must be the last child although a was added after it.
  EXPECT_EQ(flow->node()->child(Children() - 1), o->node());
  Settle();
  // A hidden overlay ends its hide inactive but kept, and comes back.
  flow->HideOverlayViewController(UIViewControllerAnimation::hideUp());
  Settle();
  EXPECT_EQ(flow->hiddenOverlayViewController(), o);
  EXPECT_FALSE(o->node()->activeSelf());
  EXPECT_FALSE(o->node()->released());
  flow->ShowOverlayViewController(UIViewControllerAnimation::showFromTop());
  Settle();
  EXPECT_EQ(flow->overlayViewController(), o);
  EXPECT_TRUE(o->node()->activeSelf());
  // Replacing by nothing hides the old one and leaves the slot empty; it is released afterwards.
  const size_t before = Children();
  flow->ReplaceOverlayViewController(nullptr, UIViewControllerAnimation::hideUp(), std::nullopt);
  EXPECT_EQ(flow->overlayViewController(), nullptr);
  Settle();
  EXPECT_EQ(Children(), before - 1);
  // Hide with none shown empties the hidden slot; show with nothing hidden empties the overlay.
  flow->HideOverlayViewController(UIViewControllerAnimation::hideUp());
  flow->ShowOverlayViewController(UIViewControllerAnimation::showFromTop());
  EXPECT_EQ(flow->overlayViewController(), nullptr);
  EXPECT_EQ(flow->hiddenOverlayViewController(), nullptr);
}

// Showing and hiding the underlay runs both hooks within the call, so the log is complete without
// running a frame. Putting it in the slot does not show it.
TEST_F(Flow, UnderlayHasNoTransitionAndStaysFirst) {
  UIViewController* u = Load("underlay");
  flow->ReplaceUnderlayViewController(u);
  EXPECT_EQ(flow->node()->child(0), u->node());
  EXPECT_FALSE(u->node()->activeSelf());
  log.clear();
  flow->ShowUnderlayViewController();
  flow->HideUnderlayViewController();
  EXPECT_EQ(log, (Strings{"underlay:OnWillAppear", "underlay:OnDidAppear", "underlay:OnWillDissappear",
                          "underlay:OnDidDissappear"}));
  flow->PushViewController(Load("a"), Hide(), Show());
  EXPECT_EQ(flow->node()->child(0), u->node());
  // The node is gone after the Step, so the saved pointer serves just for comparing addresses.
  Node* un = u->node();
  flow->ReplaceUnderlayViewController(nullptr);
  world().Step();
  EXPECT_NE(flow->node()->child(0), un);  // released
}

// A known name gives an inactive instance called after its template, "a", not after the key
// "alert". A name mapped to null gives null, and an unknown name throws.
TEST_F(Flow, NamedScreens) {
  UIViewController* alert = flow->LoadNamedViewController("alert");
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->name(), "a");
  EXPECT_FALSE(alert->node()->activeSelf());
  EXPECT_EQ(flow->LoadNamedViewController("empty"), nullptr);
  EXPECT_THROW(flow->LoadNamedViewController("nobody"), std::out_of_range);
}

// Each animation a screen is shown or hidden with names a trigger of the authored screen
// transitions.
TEST(ViewControllerAnimation, EachAnimationIsATriggerOfTheScreenTransitions) {
  using A = UIViewControllerAnimation;
  const auto db = parvel::testing::LoadPackagedContent();
  const auto& transitions = db->Get<platform::AnimatorController>("ui.ScreenTransitions")->transitions;
  // The check runs one way: the controller may hold triggers that no animation uses, but an
  // animation without a trigger fails.
  for (const A& animation :
       {A::showInstant(), A::hideInstant(), A::showFromBottom(), A::showFromTop(), A::hideUp(), A::hideDown(),
        A::showFromRight(), A::showFromLeft(), A::hideRight(), A::hideLeft()})
    EXPECT_TRUE(std::any_of(transitions.begin(), transitions.end(), [&](const auto& t) {
      return t.trigger == animation.value();
    })) << animation.value();
}

}  // namespace
