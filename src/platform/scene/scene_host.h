#pragma once
// What the frame loop does for the tree it runs, as the tree sees it: nodes and components tell it
// of attaching, activation and enabling, and components run their tasks and delayed calls
// through it. The world is the one host; this is all of it the scene knows.
#include <functional>
#include <string>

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

 protected:
  ~SceneHost() = default;

 private:
  World* world_;
};

}  // namespace platform
