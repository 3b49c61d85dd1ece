/*
 * Checks which container answers a request and when injection happens. Registry hands out one
 * container per group name, and the world uses the container of a node's group to inject the
 * components created there. Bindings therefore have to be in place before a template that needs
 * them is instantiated.
 */
#include <gtest/gtest.h>

#include "platform/di/container.h"
#include "platform/di/registry.h"
#include "platform/scene/node.h"
#include "platform/scenes/bind_template.h"
#include "test_support.h"

namespace {

using platform::Container;
using platform::Node;

struct Service : platform::ComponentOf<Service> {
  int made = 0;
};

// Awake records whether service was already set, so a test can check the order of the hooks after
// Instantiate has returned.
struct Client : platform::ComponentOf<Client> {
  Service* service = nullptr;
  bool hadServiceInAwake = false;
  void Inject(Container& c) override { c.Resolve(service); }
  void Awake() override { hadServiceInAwake = service != nullptr; }
};

class Injection : public parvel::testing::SceneTest {};

TEST_F(Injection, EveryFieldIsSetBeforeAnyCreationHook) {
  Node* serviceNode = world().CreateGroup("AR")->AddChild("service");
  auto* svc = serviceNode->AddComponent<Service>();
  platform::Registry::Get().ContainerFor("AR").BindInstance(svc);
  // A template whose clients come alive together: all are injected first.
  auto tmpl = std::make_unique<Node>("t");
  tmpl->AddComponent<Client>();
  tmpl->AddChild("c")->AddComponent<Client>();
  Node* made = world().Instantiate(*tmpl, world().GroupRoot("AR"));
  for (auto* c : made->GetComponentsInChildren<Client>()) {
    EXPECT_EQ(c->service, svc);
    EXPECT_TRUE(c->hadServiceInAwake);
  }
}

// The UI group resolves what the AR group registered; its own bindings come first.
TEST_F(Injection, GroupContainersResolveThroughTheirParents) {
  auto& reg = platform::Registry::Get();
  Container& ar = reg.ContainerFor("AR");
  Container& ui = reg.ContainerFor("ReleaseUI");
  ui.InsertParent(0, &ar);
  Node* arRoot = world().CreateGroup("AR");
  auto* svc = arRoot->AddComponent<Service>();
  ar.BindInstance(svc);
  Node* uiRoot = world().CreateGroup("ReleaseUI");
  EXPECT_EQ(world().ContainerOf(*uiRoot)->Resolve<Service>(), svc);
  EXPECT_EQ(world().ContainerOf(*arRoot), &ar);
  // Client is bound in neither the group nor its parents, so the search ends in an error and not
  // in a null pointer.
  EXPECT_THROW(ar.Resolve<Client>(), platform::ResolveError);
  int value = 3;
  // Bound after ui was set up and still found, so parents are searched at the time of the call.
  reg.project().BindInstance(&value);
  EXPECT_EQ(ui.Resolve<int>(), &value);  // the project container serves every group
}

// A template binding makes its one instance on first resolution, inside the group.
TEST_F(Injection, TemplateBindingIsLazyAndSingle) {
  Node* root = world().CreateGroup("UI");
  auto tmpl = std::make_unique<Node>("model");
  tmpl->AddChild("inner")->AddComponent<Service>();
  Container& c = platform::Registry::Get().ContainerFor("UI");
  // Binding alone adds no child to root; the first Resolve adds one and the second reuses it.
  platform::BindFromTemplate<Service>(c, tmpl.get(), root);
  EXPECT_EQ(root->childCount(), 0u);
  Service* a = c.Resolve<Service>();
  Service* b = c.Resolve<Service>();
  EXPECT_EQ(a, b);
  EXPECT_EQ(root->childCount(), 1u);
  EXPECT_TRUE(a->node()->IsDescendantOf(root));
  EXPECT_TRUE(a->awakened());
}

}  // namespace
