#pragma once
// A dependency-injection container of one scene group: single shared instances keyed by type,
// bound to an existing object or made from a template on first resolution. A container that
// cannot resolve a type asks its parents in order.
#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

namespace platform {

class Node;

class ResolveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Container {
 public:
  explicit Container(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }

  template <typename T>
  void BindInstance(T* instance) {
    if (!instance) throw ResolveError(name_ + ": binding " + typeid(T).name() + " to nothing");
    bindings_[typeid(T)] = Binding{instance, {}};
  }
  // Made on first resolution by `make` (for example: instantiate a template, return its T).
  template <typename T>
  void BindLazy(std::function<T*()> make) {
    bindings_[typeid(T)] = Binding{nullptr, [make] { return static_cast<void*>(make()); }};
  }

  template <typename T>
  T* TryResolve() {
    return static_cast<T*>(TryResolve(typeid(T)));
  }
  template <typename T>
  T* Resolve() {
    if (T* t = TryResolve<T>()) return t;
    throw ResolveError(name_ + ": nothing bound for " + std::string(typeid(T).name()));
  }
  // Sets an injected field: c.Resolve(field).
  template <typename T>
  void Resolve(T*& field) {
    field = Resolve<T>();
  }
  template <typename T>
  bool Has() {
    return TryResolve(typeid(T)) != nullptr;
  }

  void AddParent(Container* parent) { parents_.push_back(parent); }
  void InsertParent(size_t index, Container* parent) {
    parents_.insert(parents_.begin() + static_cast<long>(std::min(index, parents_.size())), parent);
  }
  const std::vector<Container*>& parents() const { return parents_; }
  void Clear() { bindings_.clear(); }

 private:
  struct Binding {
    void* instance = nullptr;
    std::function<void*()> make;
  };
  void* TryResolve(std::type_index type);

  std::string name_;
  std::map<std::type_index, Binding> bindings_;
  std::vector<Container*> parents_;
  int resolving_ = 0;
};

}  // namespace platform
