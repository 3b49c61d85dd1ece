/*
 * Keeps the scene tree: a node owns its children and components and points back at its parent and,
 * once live, at the host. World placement is worked out from the local transforms up the parent
 * chain on each call, with nothing cached. Changes to a live tree are reported to the host after
 * the links are in place. A template is copied in two passes, first the objects, then the
 * references between them.
 */
#include "platform/scene/node.h"

#include <algorithm>
#include <stdexcept>

#include "platform/scene/remapper.h"

namespace platform {

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() {
  // Children first, then own components, without hooks (the world ran them).
  children_.clear();
  components_.clear();
}

void Node::SetLayerRecursively(int layer) {
  layer_ = layer;
  for (auto& c : children_) c->SetLayerRecursively(layer);
}

bool Node::activeInHierarchy() const {
  // A detached tree counts as inactive, whatever its flags say.
  if (!host_) return false;
  for (const Node* n = this; n; n = n->parent_)
    if (!n->activeSelf_) return false;
  return true;
}

void Node::SetActive(bool active) {
  if (active == activeSelf_) return;
  const bool was = activeInHierarchy();
  activeSelf_ = active;
  if (!host_) return;
  // Under an inactive parent the flag flips but both answers are false, so the host hears nothing.
  const bool now = activeInHierarchy();
  if (!was && now) host_->OnActivated(this);
  if (was && !now) host_->OnDeactivated(this);
}

Node* Node::root() {
  Node* n = this;
  while (n->parent_) n = n->parent_;
  return n;
}
const Node* Node::root() const {
  const Node* n = this;
  while (n->parent_) n = n->parent_;
  return n;
}

Node* Node::AddChild(std::string name) {
  return AddChild(std::make_unique<Node>(std::move(name)));
}

Node* Node::AddChild(std::unique_ptr<Node> child) {
  if (!child) throw std::invalid_argument("Node::AddChild: no node");
  if (child->parent_ || child->host_) throw std::logic_error("Node::AddChild: node is attached already");
  Node* raw = child.get();
  raw->parent_ = this;
  children_.push_back(std::move(child));
  if (host_) {
    // The whole subtree learns its host before OnAttached, since activeInHierarchy answers false
    // without one.
    raw->SetHostRecursive(host_);
    host_->OnAttached(raw);
  }
  return raw;
}

void Node::SetHostRecursive(SceneHost* host) {
  host_ = host;
  for (auto& c : children_) c->SetHostRecursive(host);
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (!parent_ || !parent) throw std::logic_error("Node::SetParent: only between two parents");
  if (parent == this || parent->IsDescendantOf(this)) throw std::logic_error("Node::SetParent: cycle");
  if (parent->host_ != host_) throw std::logic_error("Node::SetParent: another scene");
  // The world pose is read while the old parent is still linked, as it is computed through
  // parent_. Scale is not carried over.
  const Vec3 p = position();
  const Quat r = rotation();
  const bool was = activeInHierarchy();
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& c) { return c.get() == this; });
  // Ownership is taken out first; erasing a filled slot would destroy this node.
  std::unique_ptr<Node> self = std::move(*it);
  siblings.erase(it);
  parent_ = parent;
  parent->children_.push_back(std::move(self));
  if (host_) host_->TreeChanged();
  if (worldPositionStays) {
    SetPosition(p);
    SetRotation(r);
  }
  if (host_) {
    const bool now = activeInHierarchy();
    // A move between two active parents calls neither hook.
    if (!was && now) host_->OnActivated(this);
    if (was && !now) host_->OnDeactivated(this);
  }
}

int Node::siblingIndex() const {
  if (!parent_) return 0;
  const auto& s = parent_->children_;
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i].get() == this) return static_cast<int>(i);
  return -1;
}

void Node::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  const int from = siblingIndex();
  index = std::clamp(index, 0, static_cast<int>(s.size()) - 1);
  if (from == index) return;
  std::unique_ptr<Node> self = std::move(s[from]);
  s.erase(s.begin() + from);
  // The index counts places after the removal: moving A to 2 in A B C D leaves B C D, then gives B
  // C A D.
  s.insert(s.begin() + index, std::move(self));
  if (host_) host_->TreeChanged();
}

void Node::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()) - 1);
}

// Follows the path relative to this node, even with a leading slash, because empty parts are
// skipped. An empty path gives the node itself, the first child of a matching name wins, and ".."
// at a root gives null.
Node* Node::Find(std::string_view path) const {
  const Node* n = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    const Node* next = nullptr;
    if (part == "..") {
      next = n->parent_;
    } else {
      for (const auto& c : n->children_)
        if (c->name_ == part) {
          next = c.get();
          break;
        }
    }
    if (!next) return nullptr;
    n = next;
  }
  return const_cast<Node*>(n);
}

// Leaves out the root's own name: B under A under the root gives "A/B", and the root gives an
// empty path. Find on the root takes such a path.
std::string Node::PathFromRoot() const {
  std::string path;
  for (const Node* n = this; n && n->parent_; n = n->parent_)
    path = path.empty() ? n->name_ : n->name_ + "/" + path;
  return path;
}

bool Node::IsDescendantOf(const Node* ancestor) const {
  for (const Node* n = parent_; n; n = n->parent_)
    if (n == ancestor) return true;
  return false;
}

Mat4 Node::localToWorld() const {
  Mat4 m = math::TRS(localPosition_, localRotation_, localScale_);
  for (const Node* n = parent_; n; n = n->parent_)
    m = math::TRS(n->localPosition_, n->localRotation_, n->localScale_) * m;
  return m;
}

Mat4 Node::worldToLocal() const {
  // An inverse exists only while no scale in the chain is zero on an axis.
  return glm::inverse(localToWorld());
}

Vec3 Node::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quat Node::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Node::SetPosition(const Vec3& p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
}

void Node::SetRotation(const Quat& r) {
  // World rotation is parent times local, so the parent's inverse goes on the left; normalizing
  // keeps rounding errors from building up.
  localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * r) : r;
}

// Multiplies axis by axis and ignores rotation: x scales of 2 and 3 give 6 even when the child is
// turned.
Vec3 Node::lossyScale() const {
  Vec3 s = localScale_;
  for (const Node* n = parent_; n; n = n->parent_) s *= n->localScale_;
  return s;
}

Vec3 Node::TransformPoint(const Vec3& p) const {
  // A fourth component of 1 lets the translation apply; the vector versions pass 0 to leave it
  // out.
  return Vec3(localToWorld() * Vec4(p, 1.f));
}
Vec3 Node::InverseTransformPoint(const Vec3& p) const {
  return Vec3(worldToLocal() * Vec4(p, 1.f));
}
Vec3 Node::TransformVector(const Vec3& v) const {
  return Vec3(localToWorld() * Vec4(v, 0.f));
}
Vec3 Node::InverseTransformVector(const Vec3& v) const {
  return Vec3(worldToLocal() * Vec4(v, 0.f));
}

void Remapper::AddComponent(const Component* from, Component* to) {
  // The cast to void gives the address of the complete object, so the key is the same whichever
  // base pointer it came from.
  components_[dynamic_cast<const void*>(from)] = to;
}

Component* Node::AddComponent(std::unique_ptr<Component> component) {
  if (!component) throw std::invalid_argument("Node::AddComponent: no component");
  Component* raw = component.get();
  raw->node_ = this;
  components_.push_back(std::move(component));
  if (host_) host_->OnAttached(this);  // brings only what is new alive
  return raw;
}

// Copies this subtree and records each original with its copy in the map. The links are set
// directly because the copy has no host to tell.
std::unique_ptr<Node> Node::CloneInto(Remapper& map) const {
  auto copy = std::make_unique<Node>(name_);
  copy->layer_ = layer_;
  copy->activeSelf_ = activeSelf_;
  copy->localPosition_ = localPosition_;
  copy->localRotation_ = localRotation_;
  copy->localScale_ = localScale_;
  map.AddNode(this, copy.get());
  for (const auto& c : components_) {
    std::unique_ptr<Component> cc = c->Clone();
    cc->node_ = copy.get();
    map.AddComponent(c.get(), cc.get());
    copy->components_.push_back(std::move(cc));
  }
  for (const auto& ch : children_) {
    auto cc = ch->CloneInto(map);
    cc->parent_ = copy.get();
    copy->children_.push_back(std::move(cc));
  }
  return copy;
}

namespace {
void RemapTree(Node& n, Remapper& map) {
  for (const auto& c : n.components()) c->Remap(map);
  for (const auto& ch : n.children()) RemapTree(*ch, map);
}
}  // namespace

std::unique_ptr<Node> Node::CloneTree() const {
  Remapper map;
  auto copy = CloneInto(map);
  // Waits for the whole copy, since a reference may point at a node or component that comes later
  // in the tree.
  RemapTree(*copy, map);
  return copy;
}

}  // namespace platform
