#pragma once
// What the frame loop does for the tree it runs, as the tree sees it: nodes and components tell it
// of attaching, activation and enabling, and components run their tasks and delayed calls
// through it. The world is the one host; this is all of it the scene knows.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "platform/scene/component_list.h"
#include "platform/scene/task.h"

namespace platform {

class Component;
class Node;
class World;

class SceneHost {
 public:
  explicit SceneHost(World* world) : world_(world) {}
  SceneHost(const SceneHost&) = delete;
  SceneHost& operator=(const SceneHost&) = delete;

  World* world() const { return world_; }

  virtual int StartTask(Component* owner, Task task) = 0;
  virtual void StopTask(int id) = 0;
  virtual void StopTasks(Component* owner) = 0;
  virtual void Invoke(Component* owner, const std::string& name, double delay,
                      std::function<void()> call) = 0;
  virtual void CancelInvoke(Component* owner, const std::string* name) = 0;
  virtual bool IsInvoking(const Component* owner, const std::string& name) const = 0;
  virtual void OnAttached(Node* subtree) = 0;
  virtual void OnActivated(Node* subtree) = 0;
  virtual void OnDeactivated(Node* subtree) = 0;
  virtual void EnableComponent(Component* c) = 0;
  virtual void DisableComponent(Component* c) = 0;

  // The list of the live, enabled components of kind T (made on first use).
  template <typename T>
  ComponentList<T>& List() {
    auto& slot = lists_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_unique<ComponentList<T>>(*this);
    return static_cast<ComponentList<T>&>(*slot);
  }
  // Counts the changes of the tree's order (nodes added, moved or reordered, groups released).
  uint64_t treeVersion() const { return treeVersion_; }
  void TreeChanged() { ++treeVersion_; }
  // Stamps every live component with its place in scene order (Component::sceneOrder) when the
  // tree changed since the last stamping.
  virtual void StampSceneOrder() = 0;

 protected:
  ~SceneHost() = default;

 private:
  World* world_;
  uint64_t treeVersion_ = 1;
  std::unordered_map<std::type_index, std::unique_ptr<ComponentListBase>> lists_;
};

}  // namespace platform
