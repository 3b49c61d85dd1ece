// Every registered component copied with a template: each reference it holds into the template
// must point into the copy afterwards, never back into the template.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "composition/register_types.h"
#include "platform/content/asset_database.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"

namespace {

using platform::Component;
using platform::ComponentSlot;
using platform::Node;

bool Inside(const Node* n, const Node* root) {
  for (; n; n = n->parent())
    if (n == root) return true;
  return false;
}

// Points every reference at the pool of the template: nodes at `target`, components at the
// first pool component of the wanted kind.
class Plant : public platform::ReferenceVisitor {
 public:
  Plant(Node* target, Node* pool) : target_(target), pool_(pool) {}
  void NodeRef(const char* name, Node*& ref) override {
    ref = target_;
    planted.push_back(name);
  }
  void ComponentRef(const char* name, const ComponentSlot& slot) override {
    for (const auto& holder : pool_->children())
      for (const auto& c : holder->components())
        if (slot.set(c.get())) {
          planted.push_back(name);
          return;
        }
    missing.push_back(name);
  }
  std::vector<std::string> planted;
  std::vector<std::string> missing;

 private:
  Node* target_;
  Node* pool_;
};

// Checks that each reference of a copy points at the copy's counterpart of the template's.
class Check : public platform::ReferenceVisitor {
 public:
  Check(const Node& templ, Node& copy, std::string type)
      : templ_(templ), copy_(copy), type_(std::move(type)) {}
  void NodeRef(const char* name, Node*& ref) override {
    ASSERT_NE(ref, nullptr) << type_ << "." << name << " was not copied";
    EXPECT_TRUE(Inside(ref, &copy_)) << type_ << "." << name << " points into the template";
  }
  void ComponentRef(const char* name, const ComponentSlot& slot) override {
    Component* c = slot.get();
    ASSERT_NE(c, nullptr) << type_ << "." << name << " was not copied";
    EXPECT_TRUE(Inside(c->node(), &copy_)) << type_ << "." << name << " points into the template";
    EXPECT_FALSE(Inside(c->node(), &templ_)) << type_ << "." << name << " points into the template";
  }

 private:
  const Node& templ_;
  Node& copy_;
  std::string type_;
};

// One template holds a component of every registered type, each on a node of its own; every
// reference of each points at another node or component of the same template.
TEST(TemplateCopy, EveryRegisteredComponentKeepsItsReferencesInsideTheCopy) {
  platform::AssetDatabase db(PARVEL_CONTENT_DIR);
  parvel::RegisterAllTypes(db);
  auto& types = db.componentTypes();

  Node templ("root");
  Node* target = templ.AddChild("target");
  Node* pool = templ.AddChild("pool");
  const auto names = types.Names();
  for (const auto& type : names) pool->AddChild(type)->AddComponent(types.Create(type));

  size_t withReferences = 0;
  for (size_t i = 0; i < names.size(); ++i) {
    Plant plant(target, pool);
    pool->children()[i]->components().front()->VisitReferences(plant);
    EXPECT_TRUE(plant.missing.empty())
        << "no registered component fits " << names[i] << "." << plant.missing.front();
    if (!plant.planted.empty()) ++withReferences;
  }
  EXPECT_GT(withReferences, 0u);

  auto copy = templ.CloneTree();
  const Node* copiedPool = copy->children().at(1).get();
  for (size_t i = 0; i < names.size(); ++i) {
    Check check(templ, *copy, names[i]);
    copiedPool->children()[i]->components().front()->VisitReferences(check);
  }
}

}  // namespace
