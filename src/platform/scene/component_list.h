#pragma once
// The live, enabled components of one kind, kept by the kind itself (Component::Enlist), so that a
// system reads its list instead of walking the tree every frame. The list hands them out in scene
// order: groups in loading order, depth first, a node's components before its children's. It sorts
// again only after the tree or the list changed, without allocating.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/scene/component.h"

namespace platform {

class SceneHost;

class ComponentListBase {
 public:
  ComponentListBase(const ComponentListBase&) = delete;
  ComponentListBase& operator=(const ComponentListBase&) = delete;
  virtual ~ComponentListBase() = default;
  // A member changed what a system derives from the list (a canvas its sorting order).
  void Touch() { changed_ = true; }
  // Counts the changes of the ordered list, for what a system derives from it.
  uint64_t version() {
    Order();
    return version_;
  }

 protected:
  explicit ComponentListBase(SceneHost& host) : host_(host) {}
  void Insert(Component* c);
  void Erase(Component* c);
  // Brings ordered_ up to date with the tree.
  void Order();

  std::vector<Component*> ordered_;

 private:
  SceneHost& host_;
  std::vector<Component*> members_;
  uint64_t orderedAt_ = 0;  // the host's tree version ordered_ was sorted at
  uint64_t version_ = 0;
  bool changed_ = true;
};

template <typename T>
class ComponentList final : public ComponentListBase {
 public:
  explicit ComponentList(SceneHost& host) : ComponentListBase(host) {}
  void Add(T* c) { Insert(c); }
  void Remove(T* c) { Erase(c); }

  class Range {
   public:
    struct Iterator {
      std::vector<Component*>::const_iterator it;
      T* operator*() const { return static_cast<T*>(*it); }
      Iterator& operator++() {
        ++it;
        return *this;
      }
      bool operator==(const Iterator&) const = default;
    };
    explicit Range(const std::vector<Component*>& v) : v_(v) {}
    Iterator begin() const { return {v_.begin()}; }
    Iterator end() const { return {v_.end()}; }
    size_t size() const { return v_.size(); }
    bool empty() const { return v_.empty(); }
    T* operator[](size_t i) const { return static_cast<T*>(v_[i]); }

   private:
    const std::vector<Component*>& v_;
  };
  // Valid until the list or the tree changes.
  Range InSceneOrder() {
    Order();
    return Range(ordered_);
  }
};

}  // namespace platform
