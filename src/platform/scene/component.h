#pragma once
// A component lives on a node and receives the frame's hooks while its node is active in the
// hierarchy of a live scene and it is enabled. Components are copied when a template is
// instantiated; Remap then points their references at the copies. A component that lists its
// authored fields (field_kinds.h) gets both from that list.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/field_visitors.h"
#include "platform/scene/task.h"

namespace platform {

class Node;
class World;
class Container;
class LoadContext;
class SceneHost;

class Component {
 public:
  Component() = default;
  // A copy keeps the data and the enabled flag, never the owner or the life state.
  Component(const Component& other) : enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  Node* node() const { return node_; }
  World* world() const;
  const std::string& name() const;
  uint64_t instanceId() const { return instanceId_; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool awakened() const { return awakened_; }

  // Lifecycle hooks, called by the frame loop.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Sets the injected fields from the container of the scene group; runs before any hook.
  virtual void Inject(Container&) {}
  // Reads the authored fields of a template.
  virtual void Load(const nlohmann::json&, LoadContext&) {}
  // Points references into the source template at the copies.
  virtual void Remap(Remapper&) {}
  virtual std::unique_ptr<Component> Clone() const = 0;
  // Shows the references into the same tree (from the field list; none without one).
  virtual void VisitReferences(ReferenceVisitor&) {}

  // Where a kind of component joins the list its system reads (SceneHost::List): the world calls
  // Enlist just before OnEnable and Delist just after OnDisable, so that a list holds exactly the
  // enabled components of active nodes.
  virtual void Enlist(SceneHost&) {}
  virtual void Delist(SceneHost&) {}
  // The place in scene order as last stamped; kUnplaced outside the live groups.
  static constexpr uint32_t kUnplaced = 0xFFFFFFFFu;
  uint32_t sceneOrder() const { return sceneOrder_; }

  template <typename T>
  T* GetComponent() const;

  // Step-wise tasks and delayed calls of this component.
  int StartTask(Task task);
  void StopTask(int id);
  void StopAllTasks();
  void Invoke(const std::string& name, double delaySeconds, std::function<void()> call);
  void CancelInvoke(const std::string& name);
  void CancelInvoke();
  bool IsInvoking(const std::string& name) const;

  // Expires when the component is destroyed.
  std::weak_ptr<void> lifetime() const { return lifetime_; }

 protected:
  // What a copy made from the field list keeps of the base.
  void CopyComponentState(const Component& other) { enabled_ = other.enabled_; }

 private:
  friend class Node;
  friend class World;
  SceneHost* host() const;
  Node* node_ = nullptr;
  bool enabled_ = true;
  bool awakened_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not
  bool injected_ = false;
  bool destroyed_ = false;
  uint64_t instanceId_ = 0;
  uint32_t sceneOrder_ = kUnplaced;
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

// Gives a component its copy for templates: struct Foo : ComponentOf<Foo> { ... };
// With field lists in the class or its bases, the copy is a fresh component that takes the
// listed fields alone (what the live one set up stays behind), and Remap and VisitReferences
// follow the lists. Without, the copy constructor makes the copy.
template <typename Derived, typename Base = Component>
class ComponentOf : public Base {
 public:
  using Base::Base;

  // Visits the field lists of the bases, then the class's own.
  template <typename V>
  static void VisitFieldChain(Derived& d, V& v) {
    if constexpr (requires(Base & b, V & w) { Base::VisitFieldChain(b, w); }) {
      Base::VisitFieldChain(d, v);
    } else if constexpr (DeclaresFields<Base>) {
      static_cast<Base&>(d).Base::template Fields<V>(v);
    }
    if constexpr (DeclaresFields<Derived>) d.Derived::template Fields<V>(v);
  }
  static constexpr bool HasFieldChain() {
    bool any = DeclaresFields<Base> || DeclaresFields<Derived>;
    if constexpr (requires(Base & b, FieldProbe & p) { Base::VisitFieldChain(b, p); })
      any = any || Base::HasFieldChain();
    return any;
  }

  std::unique_ptr<Component> Clone() const override {
    const auto& self = static_cast<const Derived&>(*this);
    if constexpr (HasFieldChain()) {
      static_assert(!OwnLoad() || DeclaresFields<Derived>,
                    "a component that loads fields of its own lists them, or its copy would lose them");
      auto copy = std::make_unique<Derived>();
      copy->CopyComponentState(self);
      FieldSource source;
      VisitFieldChain(const_cast<Derived&>(self), source);
      FieldAssign assign(source.fields());
      VisitFieldChain(*copy, assign);
      return copy;
    } else {
      return std::make_unique<Derived>(self);
    }
  }
  void Remap(Remapper& map) override {
    if constexpr (HasFieldChain()) {
      FieldRemap remap(map);
      VisitFieldChain(static_cast<Derived&>(*this), remap);
    } else {
      Base::Remap(map);
    }
  }
  void VisitReferences(ReferenceVisitor& v) override {
    if constexpr (HasFieldChain()) {
      ReferenceAdapter adapter(v);
      VisitFieldChain(static_cast<Derived&>(*this), adapter);
    } else {
      Base::VisitReferences(v);
    }
  }

 private:
  static constexpr bool OwnLoad() {
    return std::is_same_v<decltype(&Derived::Load), void (Derived::*)(const nlohmann::json&, LoadContext&)>;
  }
};

// A pointer that learns of the release of what it points at.
template <typename T>
class Weak {
 public:
  Weak() = default;
  Weak(T* p) : ptr_(p), life_(p ? p->lifetime() : std::weak_ptr<void>{}) {}
  T* get() const { return life_.expired() ? nullptr : ptr_; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<void> life_;
};

}  // namespace platform
