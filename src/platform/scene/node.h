#pragma once
// A node of the scene graph: name, layer, active flag, transform, ordered children and
// components. A node owns its children and its components. A node tree that is not attached to
// a live scene (a template) is never active and its components receive no hooks.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/math.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_host.h"

namespace platform {

class Node {
 public:
  explicit Node(std::string name = "Node");
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  // Sets the layer of this node and of every descendant.
  void SetLayerRecursively(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  // Hierarchy.
  Node* parent() const { return parent_; }
  Node* root();
  const Node* root() const;
  World* world() const { return host_ ? host_->world() : nullptr; }
  size_t childCount() const { return children_.size(); }
  Node* child(size_t i) const { return children_.at(i).get(); }
  const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
  Node* AddChild(std::string name);
  // Takes a detached tree; it comes alive at once when this node is live.
  Node* AddChild(std::unique_ptr<Node> child);
  // Moves this node under another parent in the same scene.
  void SetParent(Node* parent, bool worldPositionStays = true);
  int siblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // A descendant by relative path ("a/b/c"); an empty path is this node.
  Node* Find(std::string_view path) const;
  // Path from the root, without the root's name.
  std::string PathFromRoot() const;
  bool IsDescendantOf(const Node* ancestor) const;
  bool released() const { return released_; }

  // Transform.
  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vec3& p) { localPosition_ = p; }
  void SetLocalRotation(const Quat& r) { localRotation_ = r; }
  void SetLocalScale(const Vec3& s) { localScale_ = s; }
  Vec3 localEulerAngles() const { return math::ToEuler(localRotation_); }
  void SetLocalEulerAngles(const Vec3& e) { localRotation_ = math::FromEuler(e); }
  Vec3 position() const;
  Quat rotation() const;
  Vec3 eulerAngles() const { return math::ToEuler(rotation()); }
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& r);
  void SetEulerAngles(const Vec3& e) { SetRotation(math::FromEuler(e)); }
  // World scale as the product of the local scales up the chain.
  Vec3 lossyScale() const;
  Mat4 localToWorld() const;
  Mat4 worldToLocal() const;
  Vec3 forward() const { return rotation() * math::kForward; }
  Vec3 up() const { return rotation() * math::kUp; }
  Vec3 right() const { return rotation() * math::kRight; }
  Vec3 TransformPoint(const Vec3& p) const;
  Vec3 InverseTransformPoint(const Vec3& p) const;
  Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
  Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }
  Vec3 TransformVector(const Vec3& v) const;
  Vec3 InverseTransformVector(const Vec3& v) const;

  // Components.
  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  Component* AddComponent(std::unique_ptr<Component> component);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // This node's own component of a kind, whether enabled or not.
  template <typename T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Depth first over this node and its descendants, a node's own components before its
  // children's; inactive nodes (and their subtrees) are skipped unless includeInactive.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !SearchActive()) return nullptr;
    return FindInChildren<T>(includeInactive);
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    if (includeInactive || SearchActive()) CollectInChildren<T>(includeInactive, out);
    return out;
  }
  template <typename T>
  T* GetComponentInParent() const {
    for (const Node* n = this; n; n = n->parent_)
      if (auto* t = n->GetComponent<T>()) return t;
    return nullptr;
  }

  std::weak_ptr<void> lifetime() const { return lifetime_; }

  // Deep copy of a tree, detached; references inside the tree are remapped to the copy.
  std::unique_ptr<Node> CloneTree() const;

 private:
  friend class Component;
  friend class World;
  friend class Remapper;

  // For templates (detached trees) the active flags alone decide what a search sees.
  bool SearchActive() const { return host_ ? activeInHierarchy() : activeSelf_; }
  template <typename T>
  T* FindInChildren(bool includeInactive) const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    for (const auto& ch : children_) {
      if (!includeInactive && !ch->activeSelf_) continue;
      if (auto* t = ch->FindInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <typename T>
  void CollectInChildren(bool includeInactive, std::vector<T*>& out) const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (const auto& ch : children_)
      if (includeInactive || ch->activeSelf_) ch->CollectInChildren<T>(includeInactive, out);
  }
  std::unique_ptr<Node> CloneInto(Remapper& map) const;
  void SetHostRecursive(SceneHost* host);

  std::string name_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool released_ = false;
  Node* parent_ = nullptr;
  SceneHost* host_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 localPosition_{0.f};
  Quat localRotation_ = math::Identity();
  Vec3 localScale_{1.f};
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

template <typename T>
T* Component::GetComponent() const {
  return node_ ? node_->GetComponent<T>() : nullptr;
}

}  // namespace platform
