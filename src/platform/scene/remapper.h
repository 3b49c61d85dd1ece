#pragma once
// Maps the nodes and components of a template to their copies while a tree is cloned.
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace platform {

class Node;
class Component;
template <typename T>
class Weak;

class Remapper {
 public:
  void AddNode(const Node* from, Node* to) { nodes_[from] = to; }
  void AddComponent(const Component* from, Component* to);

  // Replaces a pointer into the source tree by the pointer to its copy; others stay.
  template <typename T>
  void operator()(T*& ptr) const {
    if (!ptr) return;
    using U = std::remove_const_t<T>;
    if constexpr (std::is_same_v<U, Node>) {
      auto it = nodes_.find(ptr);
      if (it != nodes_.end()) ptr = it->second;
    } else {
      auto it = components_.find(dynamic_cast<const void*>(ptr));
      if (it != components_.end()) ptr = dynamic_cast<U*>(it->second);
    }
  }
  template <typename T>
  void operator()(std::vector<T*>& list) const {
    for (auto& p : list) (*this)(p);
  }
  template <typename T>
  void operator()(Weak<T>& weak) const {
    T* p = weak.get();
    (*this)(p);
    weak = Weak<T>(p);
  }

 private:
  std::unordered_map<const Node*, Node*> nodes_;
  std::unordered_map<const void*, Component*> components_;
};

}  // namespace platform
