/*
 * Runs a tab container of three pages as the main screen of a flow controller, then tests the tab
 * bar item and the radio group on their own. The fixture makes templates, starts the flow and
 * clears the log, so a test sees just the hooks its own selections cause. Selecting a tab hides
 * the old page and shows the new one through their animators, and the tests run frames to let
 * those transitions finish. Pages are made once and then toggled, so the same pointers must last
 * through a test.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/content/asset_database.h"
#include "platform/runtime/world.h"
#include "platform/scene/node.h"
#include "platform/ui/animator.h"
#include "platform/ui/clip_player.h"
#include "platform/ui/selectable.h"
#include "test_support.h"
#include "ui/tab_bar_item_view.h"
#include "ui/ui_flow_controller.h"
#include "ui/ui_radio_collection.h"
#include "ui/ui_radio_element.h"
#include "ui/ui_tab_view_controller.h"

namespace {

using parvel::UIFlowController;
using parvel::UITabViewController;
using parvel::UIViewController;
using parvel::UIViewControllerAnimation;
using platform::Node;
using Strings = std::vector<std::string>;

// Logs the loading and visibility hooks under the page's own name, which lets one list show how
// the hooks of two pages interleave.
struct Page : platform::ComponentOf<Page, UIViewController> {
  Strings* log = nullptr;
  void Note(const char* h) {
    if (log) log->push_back(name() + ":" + h);
  }
  void OnDidLoad() override { Note("OnDidLoad"); }
  void OnWillAppear() override { Note("OnWillAppear"); }
  void OnDidAppear() override { Note("OnDidAppear"); }
  void OnWillDissappear() override { Note("OnWillDissappear"); }
  void OnDidDissappear() override { Note("OnDidDissappear"); }
};

// A tab screen of three pages as the flow's main screen.
class Tabs : public parvel::testing::SceneTest {
 protected:
  Tabs() {
    db = parvel::testing::LoadPackagedContent();
    for (const char* n : {"p0", "p1", "p2"}) pages.push_back(Screen<Page>(n));
    tabsTemplate = Screen<UITabViewController>("tabs");
    tabsTemplate->AddChild("Content");
    auto* tabs = tabsTemplate->GetComponent<UITabViewController>();
    // With no content area set, the pages land directly under the container's node, beside the
    // Content child.
    tabs->_contentRectTransform = nullptr;
    for (auto& p : pages) tabs->_tabViewControllersPrefabs.push_back(p.get());
    auto fc = std::make_unique<UIFlowController>();
    fc->_mainViewControllerPrefab = tabsTemplate.get();
    Node* canvas = world().CreateGroup("ReleaseUI")->AddChild("Canvas");
    flow = static_cast<UIFlowController*>(canvas->AddChild("Flow")->AddComponent(std::move(fc)));
    world().RunFrames(2);
    // The cast gives null if the visible screen is not the tab container; the first test asserts
    // on that.
    container = dynamic_cast<UITabViewController*>(flow->visibleViewController());
    // Drops whatever was logged while the pages were loaded.
    log.clear();
  }
  template <typename T>
  std::unique_ptr<Node> Screen(const std::string& name) {
    auto n = std::make_unique<Node>(name);
    // The branch is chosen at compile time because the tab container has no log field.
    if constexpr (std::is_same_v<T, Page>) {
      n->AddComponent<Page>()->log = &log;
    } else {
      n->AddComponent<T>();
    }
    n->AddComponent<platform::Animator>()->controller =
        db->Get<platform::AnimatorController>("ui.ScreenTransitions");
    return n;
  }
  UIViewController* PageAt(int i) { return container->tabViewControllers().at(static_cast<size_t>(i)); }
  // Being active is not enough, as a page is also active while it slides; its animator must have
  // arrived in "Visible".
  bool Shown(int i) {
    return PageAt(i)->node()->activeSelf() && PageAt(i)->animator()->currentState() == "Visible";
  }
  void Settle() { world().RunFrames(25); }

  std::unique_ptr<platform::AssetDatabase> db;
  std::vector<std::unique_ptr<Node>> pages;
  std::unique_ptr<Node> tabsTemplate;
  UIFlowController* flow = nullptr;
  UITabViewController* container = nullptr;
  Strings log;
};

TEST_F(Tabs, PagesAreMadeOnceAndWaitHidden) {
  ASSERT_NE(container, nullptr);
  ASSERT_EQ(container->tabViewControllers().size(), 3u);
  EXPECT_EQ(container->selectedTab(), -1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(PageAt(i)->node()->activeSelf());
    EXPECT_EQ(PageAt(i)->tabViewController(), container);
    EXPECT_EQ(PageAt(i)->flowController(), flow);
  }
  const std::vector<UIViewController*> before = container->tabViewControllers();
  // Covers a first selection, a switch, a close, the same tab twice and an index past the end;
  // none of them may create or replace a page.
  for (int idx : {0, 1, -1, 2, 2, 9}) {
    container->SelectTab(idx);
    Settle();
  }
  EXPECT_EQ(container->tabViewControllers(), before);
  EXPECT_EQ(container->node()->childCount(), 4u);  // the content node and three pages
}

TEST_F(Tabs, SelectShowsClosesAndSwitchesWithTheDefaultsOrTheGivenTransitions) {
  container->SelectTab(0);
  Settle();
  EXPECT_EQ(log, (Strings{"p0:OnWillAppear", "p0:OnDidAppear"}));
  EXPECT_TRUE(Shown(0));
  log.clear();

  // A given animation without a trigger name falls back to the default (instant).
  container->SelectTab(1, UIViewControllerAnimation(""), UIViewControllerAnimation::showFromBottom());
  world().Step();
  // One frame is enough for the instant hide to finish, while the new page is still sliding, so
  // its OnDidAppear is not there yet.
  EXPECT_EQ(log, (Strings{"p0:OnWillDissappear", "p1:OnWillAppear", "p0:OnDidDissappear"}));
  EXPECT_FALSE(PageAt(0)->node()->activeSelf());
  EXPECT_TRUE(PageAt(1)->animator()->IsInTransition());
  Settle();
  EXPECT_TRUE(Shown(1));
  EXPECT_EQ(container->visibleViewController(), PageAt(1));
  log.clear();

  // -1 closes the current page and opens none.
  container->SelectTab(-1);
  Settle();
  EXPECT_EQ(log, (Strings{"p1:OnWillDissappear", "p1:OnDidDissappear"}));
  EXPECT_FALSE(PageAt(1)->node()->activeSelf());
  EXPECT_EQ(container->selectedTab(), -1);
  EXPECT_EQ(container->visibleViewController(), nullptr);

  // Out of range: nothing shown, the index kept.
  container->SelectTab(2);
  Settle();
  container->SelectTab(5);
  Settle();
  EXPECT_FALSE(PageAt(2)->node()->activeSelf());
  EXPECT_EQ(container->selectedTab(), 5);
}

// The default transitions are set to slides so that the page's hide and show truly compete on the
// same animator.
TEST_F(Tabs, TheShownPageSelectedAgainRunsBothHooksAndStaysShown) {
  container->setDefaultHideOldAnimation(UIViewControllerAnimation::hideDown());
  container->setDefaultShowNewAnimation(UIViewControllerAnimation::showFromBottom());
  container->SelectTab(0);
  Settle();
  log.clear();
  container->SelectTab(0);
  Settle();
  // OnDidDissappear is absent: the show takes over before the hide ends, so the page never counts
  // as gone.
  EXPECT_EQ(log, (Strings{"p0:OnWillDissappear", "p0:OnWillAppear", "p0:OnDidAppear"}));
  EXPECT_TRUE(Shown(0));
  // A page left at the end of the downward slide would have a y other than 0.
  EXPECT_NEAR(PageAt(0)->node()->localPosition().y, 0.f, 1e-3);

  // Closed and opened again in the same frame: the page ends shown, not slid away.
  container->SelectTab(-1);
  container->SelectTab(0);
  Settle();
  EXPECT_TRUE(Shown(0));
  EXPECT_NEAR(PageAt(0)->node()->localPosition().y, 0.f, 1e-3);
}

// A clip of 0.2 s that grows the scale from 1 to 1.2; each key is the time followed by x, y and z.
nlohmann::json SelectClip() {
  return {{"type", "ClipPlayer"},
          {"clips",
           {{{"name", "TabBarItemViewSelect"},
             {"length", 0.2},
             {"tracks", {{{"property", "localScale"}, {"keys", {{0, 1, 1, 1}, {0.2, 1.2, 1.2, 1}}}}}}}}}};
}

TEST_F(Tabs, TabBarItemPlaysItsClipForwardsOnSelectAndBackwardsOnDeselect) {
  Node* bar = world().CreateGroup("Bar");
  // The built tree is a temporary that ends with this statement; the item in the scene is a copy
  // of it.
  Node* item = world().Instantiate(
      *db->BuildTree({{"name", "Item"}, {"components", {SelectClip(), {{"type", "TabBarItemView"}}}}}, "t"),
      bar);
  auto* view = item->GetComponent<parvel::TabBarItemView>();
  auto* clip = item->GetComponent<platform::ClipPlayer>();
  world().Step();
  view->setIsSelected(true);
  EXPECT_TRUE(clip->IsPlaying("TabBarItemViewSelect"));
  EXPECT_EQ(clip->speed("TabBarItemViewSelect"), 1.f);
  world().RunFrames(3);
  const float partway = clip->normalizedTime("TabBarItemViewSelect");
  EXPECT_GT(partway, 0.f);
  view->setIsSelected(true);  // the same value: no restart
  EXPECT_EQ(clip->normalizedTime("TabBarItemViewSelect"), partway);
  world().RunFrames(20);
  EXPECT_NEAR(item->localScale().x, 1.2f, 1e-4);
  view->setIsSelected(false);
  // Deselecting plays the same clip at speed -1 from its end, so normalized time starts at 1 and
  // the scale returns to 1.
  EXPECT_EQ(clip->speed("TabBarItemViewSelect"), -1.f);
  EXPECT_EQ(clip->normalizedTime("TabBarItemViewSelect"), 1.f);
  world().RunFrames(20);
  EXPECT_NEAR(item->localScale().x, 1.f, 1e-4);
  EXPECT_FALSE(view->isSelected());
}

TEST_F(Tabs, RadioGroupMovesTheOneCheckMark) {
  Node* root = world().CreateGroup("Cells");
  auto cell = db->BuildTree(
      {{"name", "Cell"},
       {"components", {{{"type", "Button"}}, {{"type", "UIRadioElement"}, {"_checkMark", "Mark"}}}},
       {"children", {{{"name", "Mark"}}}}},
      "t");
  std::vector<parvel::UIRadioElement*> elements;
  for (int i = 0; i < 3; ++i)
    elements.push_back(world().Instantiate(*cell, root)->GetComponent<parvel::UIRadioElement>());
  auto marks = [&] {
    std::vector<bool> out;
    for (auto* e : elements) out.push_back(e->checkMark()->activeSelf());
    return out;
  };
  // A group without members leaves the marks as authored, all visible, even when told of a
  // selection.
  parvel::UIRadioCollection empty;
  empty.HandleRadioElementSelected(elements[0]);  // nothing to move
  EXPECT_EQ(marks(), (std::vector<bool>{true, true, true}));
  {
    parvel::UIRadioCollection group;
    for (auto* e : elements) group.AddElement(e);
    group.SelectElement(1);
    EXPECT_EQ(marks(), (std::vector<bool>{false, true, false}));
    // The click reaches the group through the element, which moves the mark from element 1 to
    // element 2.
    elements[2]->GetComponent<platform::Button>()->Click();  // the element's own button
    EXPECT_EQ(marks(), (std::vector<bool>{false, false, true}));
    // The bad index is rejected before a mark changes.
    EXPECT_THROW(group.SelectElement(3), std::out_of_range);
    EXPECT_EQ(marks(), (std::vector<bool>{false, false, true}));
    // An element released before the group is skipped.
    world().Release(elements[0]->node());
    world().Step();
    // The test drops its own pointer to the released node, so marks() does not touch it; its list
    // is now one shorter.
    elements.erase(elements.begin());
    // The group's numbering does not shift: index 1 is still the second element added, which is
    // now first in the test's list.
    group.SelectElement(1);
    EXPECT_EQ(marks(), (std::vector<bool>{true, false}));
  }
  // The group is gone: a tap moves nothing and calls nothing.
  elements[1]->Select();
  EXPECT_EQ(marks(), (std::vector<bool>{true, false}));
}

}  // namespace
