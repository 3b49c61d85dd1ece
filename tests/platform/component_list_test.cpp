// Components kept in their system's list: in scene order whatever the order they were enabled in,
// gone while disabled or inactive, out of a released group at once, and never re-sorted by a frame
// that changed nothing.
#include <gtest/gtest.h>

#include "platform/runtime/world.h"
#include "platform/scene/component_list.h"
#include "platform/scene/node.h"

namespace {

using platform::Node;

class Listed : public platform::ComponentOf<Listed> {
 public:
  explicit Listed(std::string t = {}) : tag(std::move(t)) {}
  // Overrides the hooks without calling the base: the list must not depend on them.
  void OnEnable() override {}
  void OnDisable() override {}
  void Enlist(platform::SceneHost& host) override { host.List<Listed>().Add(this); }
  void Delist(platform::SceneHost& host) override { host.List<Listed>().Remove(this); }
  std::string tag;
};

std::string Order(platform::World& w) {
  std::string out;
  for (Listed* l : w.List<Listed>().InSceneOrder()) out += l->tag;
  return out;
}

TEST(ComponentList, FollowsTheSceneOrderAndTheLifeOfItsMembers) {
  platform::World world;
  Node* root = world.CreateGroup("G");
  Node* a = root->AddChild("a");
  Node* b = root->AddChild("b");
  // Enabled in the reverse of scene order.
  b->AddComponent<Listed>("b");
  Listed* a2 = static_cast<Listed*>(a->AddComponent(std::make_unique<Listed>("2")));
  Node* a1node = a->AddChild("a1");
  a1node->AddComponent<Listed>("1");
  EXPECT_EQ(Order(world), "21b");
  b->SetSiblingIndex(0);
  EXPECT_EQ(Order(world), "b21");
  a1node->SetParent(b);
  EXPECT_EQ(Order(world), "b12");
  a2->SetEnabled(false);
  EXPECT_EQ(Order(world), "b1");
  b->SetActive(false);
  EXPECT_EQ(Order(world), "");
  b->SetActive(true);
  a2->SetEnabled(true);
  EXPECT_EQ(Order(world), "b12");

  Node* other = world.CreateGroup("H");
  other->AddComponent<Listed>("h");
  EXPECT_EQ(Order(world), "b12h");
  // A released group is no longer shown, though its components live to the end of the frame.
  world.Release(root);
  EXPECT_EQ(Order(world), "h");
  world.Step();
  EXPECT_EQ(Order(world), "h");
  EXPECT_EQ(world.List<Listed>().InSceneOrder().size(), 1u);
}

TEST(ComponentList, AFrameThatChangesNothingKeepsTheOrder) {
  platform::World world;
  Node* root = world.CreateGroup("G");
  root->AddChild("a")->AddComponent<Listed>("a");
  auto& list = world.List<Listed>();
  const uint64_t before = list.version();
  world.Step();
  world.Step();
  EXPECT_EQ(list.version(), before);
  root->AddChild("b")->AddComponent<Listed>("b");
  EXPECT_NE(list.version(), before);
}

}  // namespace
