/*
 * Pins down the scene graph's behaviour: hook order, release, late awakening, template copies,
 * component search, transforms and sibling order. Recorder components write tagged hook names to a
 * list owned by the test, so an expected order is simply a list to compare. Trees hang under a
 * group of the world and advance with Step. Templates are standalone nodes whose components stay
 * asleep; only their copies enter the world.
 */
#include <gtest/gtest.h>

#include "platform/scene/node.h"
#include "platform/scene/remapper.h"
#include "test_support.h"

namespace {

using parvel::testing::Recorder;
using platform::Node;
using platform::Vec3;
using Strings = std::vector<std::string>;

class SceneGraph : public parvel::testing::SceneTest {};

// Log and tag are filled in before attaching, because adding a component to an active node calls
// Awake and OnEnable at once. Ownership passes to the node, and the returned pointer does not own
// the recorder.
Recorder* AddRecorder(Node* n, Strings& log, const std::string& tag) {
  auto r = std::make_unique<Recorder>();
  r->log = &log;
  r->tag = tag;
  return static_cast<Recorder*>(n->AddComponent(std::move(r)));
}

// The frame's hook order, locked by a recorded list.
TEST_F(SceneGraph, HooksRunInFrameOrder) {
  Strings log;
  Node* root = world().CreateGroup("G");
  Node* a = root->AddChild("a");
  AddRecorder(a, log, "a");
  EXPECT_EQ(log, (Strings{"a:Awake", "a:OnEnable"}));
  world().Step();
  world().Step();
  // Start runs once, ahead of the first Update, and is absent from the second frame.
  EXPECT_EQ(log, (Strings{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate", "a:Update",
                          "a:LateUpdate"}));
  log.clear();
  a->SetActive(false);
  world().Step();
  a->SetActive(true);
  world().Release(a);
  // The step taken while inactive adds nothing, and activating again brings OnEnable without
  // another Awake or Start. Release has not acted yet.
  EXPECT_EQ(log, (Strings{"a:OnDisable", "a:OnEnable"}));
  world().Step();
  // The released node still gets Update and LateUpdate of this frame before it is disabled and
  // destroyed.
  EXPECT_EQ(log,
            (Strings{"a:OnDisable", "a:OnEnable", "a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy"}));
  EXPECT_EQ(root->childCount(), 0u);
}

// Released subtrees are destroyed children first; inactive components never awake nor destroy.
TEST_F(SceneGraph, ReleaseDestroysChildrenFirstAtEndOfFrame) {
  Strings log;
  Node* root = world().CreateGroup("G");
  Node* p = root->AddChild("p");
  Node* c = p->AddChild("c");
  Node* hidden = p->AddChild("hidden");
  hidden->SetActive(false);
  AddRecorder(p, log, "p");
  AddRecorder(c, log, "c");
  AddRecorder(hidden, log, "h");
  // Clearing removes the Awake and OnEnable entries made while building the tree.
  log.clear();
  world().Release(p);
  world().Release(c);  // already inside a released subtree
  EXPECT_EQ(root->childCount(), 1u);
  world().Step();
  EXPECT_EQ(root->childCount(), 0u);
  // Ordinary hooks of the frame come first in the list, so only its last four entries show the
  // teardown. The hidden node's recorder has no part in it.
  Strings tail(log.end() - 4, log.end());
  EXPECT_EQ(tail, (Strings{"c:OnDisable", "c:OnDestroy", "p:OnDisable", "p:OnDestroy"}));
}

// A node created inactive awakes only when first activated; a disabled component gets Awake
// but neither OnEnable nor Start until enabled.
TEST_F(SceneGraph, DeferredAwakeAndDisabledComponents) {
  Strings log;
  Node* root = world().CreateGroup("G");
  auto tmpl = std::make_unique<Node>("t");
  // Deactivated before the recorder is added, so that no hook can fire while its log is unset. The
  // copy is inactive too, which leaves time to give it a log.
  tmpl->SetActive(false);
  auto* r = tmpl->AddComponent<Recorder>();
  r->tag = "t";
  Node* made = world().Instantiate(*tmpl, root);
  made->GetComponent<Recorder>()->log = &log;
  world().Step();
  EXPECT_TRUE(log.empty());
  made->SetActive(true);
  EXPECT_EQ(log, (Strings{"t:Awake", "t:OnEnable"}));

  Strings log2;
  Node* n = root->AddChild("n");
  auto d = std::make_unique<Recorder>();
  d->log = &log2;
  d->tag = "d";
  // Disabling before attaching matters: on an active node, an enabled component would get OnEnable
  // straight away.
  d->SetEnabled(false);
  auto* dp = static_cast<Recorder*>(n->AddComponent(std::move(d)));
  world().Step();
  EXPECT_EQ(log2, (Strings{"d:Awake"}));
  dp->SetEnabled(true);
  world().Step();
  EXPECT_EQ(log2, (Strings{"d:Awake", "d:OnEnable", "d:Start", "d:Update", "d:LateUpdate"}));
}

// Remap passes each pointer that may lead into the copied tree. A pointer field left out of it
// would keep naming the template's object in the copy.
struct Pointing : platform::ComponentOf<Pointing> {
  Node* target = nullptr;
  Recorder* recorder = nullptr;
  Node* outside = nullptr;
  void Remap(platform::Remapper& r) override {
    r(target);
    r(recorder);
    r(outside);
  }
};

// Instantiation copies the tree and points references inside it at the copies; references to
// anything outside stay as they were.
TEST_F(SceneGraph, InstantiateRemapsReferencesInsideTheTemplate) {
  Node* root = world().CreateGroup("G");
  Node* elsewhere = root->AddChild("elsewhere");
  auto tmpl = std::make_unique<Node>("t");
  Node* child = tmpl->AddChild("child");
  auto* rec = child->AddComponent<Recorder>();
  auto* p = tmpl->AddComponent<Pointing>();
  p->target = child;
  p->recorder = rec;
  p->outside = elsewhere;
  Node* copy = world().Instantiate(*tmpl, root);
  auto* cp = copy->GetComponent<Pointing>();
  // Comparing with the copy's own child proves that the pointer moved with the tree and no longer
  // names the template's child.
  EXPECT_EQ(cp->target, copy->Find("child"));
  EXPECT_EQ(cp->recorder, copy->Find("child")->GetComponent<Recorder>());
  EXPECT_EQ(cp->outside, elsewhere);
  EXPECT_FALSE(tmpl->activeInHierarchy());  // a template is never active
  EXPECT_FALSE(rec->awakened());
}

// Depth first over active nodes only, a node's own components before its children's.
TEST_F(SceneGraph, ComponentSearchOverActiveNodes) {
  Node* root = world().CreateGroup("G");
  Node* a = root->AddChild("a");
  Node* a1 = a->AddChild("a1");
  Node* b = root->AddChild("b");
  auto* ra1 = a1->AddComponent<Recorder>();
  auto* rb = b->AddComponent<Recorder>();
  auto* rroot = root->AddComponent<Recorder>();
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), rroot);
  // The root's recorder was added last yet comes first, so the order follows the tree and not the
  // time of creation.
  EXPECT_EQ(root->GetComponentsInChildren<Recorder>(), (std::vector<Recorder*>{rroot, ra1, rb}));
  a->SetActive(false);
  // Deactivating a also hides a1 below it, though a1 itself was not touched.
  EXPECT_EQ(root->GetComponentsInChildren<Recorder>(), (std::vector<Recorder*>{rroot, rb}));
  EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 3u);
  // A downward search that starts at an inactive node finds nothing, while the upward searches
  // below still work from there.
  EXPECT_EQ(a->GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_EQ(a1->GetComponentInParent<Recorder>(), ra1);  // its own first
  EXPECT_EQ(a->GetComponentInParent<Recorder>(), rroot);
}

TEST_F(SceneGraph, TransformsCompose) {
  Node* root = world().CreateGroup("G");
  Node* p = root->AddChild("p");
  p->SetLocalPosition({1, 0, 0});
  p->SetLocalEulerAngles({0, 90, 0});
  p->SetLocalScale({2, 2, 2});
  Node* c = p->AddChild("c");
  c->SetLocalPosition({0, 0, 1});
  const Vec3 w = c->position();
  // The quarter turn about y takes local +z to +x and the scale doubles it: (1, 0, 0) + 2 * (1, 0,
  // 0) = (3, 0, 0).
  EXPECT_NEAR(w.x, 3.f, 1e-5f);
  EXPECT_NEAR(w.z, 0.f, 1e-5f);
  EXPECT_NEAR(c->lossyScale().x, 2.f, 1e-6f);
  // The position is given in world space, so the parent's turn, scale and offset must be undone to
  // find the local one.
  c->SetPosition({0, 5, 0});
  EXPECT_NEAR(glm::distance(c->position(), Vec3(0, 5, 0)), 0.f, 1e-5f);
  // Moving under another parent keeps the world pose.
  Node* q = root->AddChild("q");
  q->SetLocalPosition({-4, 0, 0});
  c->SetParent(q);
  EXPECT_NEAR(glm::distance(c->position(), Vec3(0, 5, 0)), 0.f, 1e-5f);
  // c is now a child of q, so putting q under c would close a loop.
  EXPECT_THROW(q->SetParent(c), std::logic_error);
}

TEST_F(SceneGraph, SiblingOrderAndPaths) {
  Node* root = world().CreateGroup("G");
  Node* a = root->AddChild("a");
  Node* b = root->AddChild("b");
  Node* c = root->AddChild("c");
  // The order goes from a, b, c to c, a, b here, and then to c, b, a.
  c->SetAsFirstSibling();
  a->SetAsLastSibling();
  EXPECT_EQ(root->child(0), c);
  EXPECT_EQ(root->child(1), b);
  EXPECT_EQ(root->child(2), a);
  Node* deep = b->AddChild("x")->AddChild("y");
  EXPECT_EQ(root->Find("b/x/y"), deep);
  EXPECT_EQ(root->Find("b/nothing"), nullptr);
  // The path leaves out the root's own name, so it can be handed back to root->Find.
  EXPECT_EQ(deep->PathFromRoot(), "b/x/y");
}

}  // namespace
