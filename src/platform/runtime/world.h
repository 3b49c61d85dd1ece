#pragma once
// The live scene: scene groups (one root node each), the frame loop in its fixed order, the
// simulated clock, step-wise tasks, delayed calls and the release of nodes at the end of frame.
//
// Frame: (1) Start of new components, (2) input hooks, (3) Update, (4) tasks and delayed calls,
// (5) LateUpdate, (6) animation, (7) render hooks, (8) end-of-frame tasks, (9) destruction.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/clock.h"
#include "platform/runtime/event.h"
#include "platform/scene/node.h"
#include "platform/scene/scene_host.h"
#include "platform/scene/task.h"

namespace platform {

class Animable;
class Container;

enum class FramePhase { Input, Render };

class World final : public SceneHost {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }

  // Scene groups. A group's root is attached (and comes alive) at once.
  Node* AttachGroup(const std::string& name, std::unique_ptr<Node> root);
  Node* CreateGroup(const std::string& name);
  Node* GroupRoot(const std::string& name) const;
  // Name of the group a node belongs to, or empty for a detached node.
  std::string GroupOf(const Node& node) const;
  std::vector<std::string> GroupNames() const;
  // Calls f(Node&) with the root of every loaded group, in loading order, without building a list
  // (the frame's walks use it).
  template <typename F>
  void ForEachGroupRoot(F&& f) const {
    for (size_t i = 0; i < groups_.size(); ++i)
      if (!groups_[i].root->released()) f(*groups_[i].root);
  }
  // The DI container of the node's group (nullptr when none is registered).
  Container* ContainerOf(const Node& node) const;

  // Copies a template under parent (a live node) and brings the copy alive: every component is
  // injected before any creation hook runs.
  Node* Instantiate(const Node& templateRoot, Node* parent);
  // Destroys the node (and its subtree) at the end of this frame.
  void Release(Node* node);

  // Runs one frame.
  void Step();
  void RunFrames(int frames);
  // Runs frames until the condition holds or the limit passes; true when it held.
  bool RunUntil(const std::function<bool()>& condition, int maxFrames);

  // Raised when a group's root has been destroyed.
  Event<World, const std::string&> groupDestroyed;

  // Someone will read this frame's picture (a screenshot, a session picture, a flip-book page, a
  // window): asked before the render phase it is this frame, later the next one. A run that
  // draws only the frames someone looks at draws these.
  void RequestFramePicture() { pictureRequested_ = true; }
  // In the render phase: whether this frame's picture was asked for.
  bool framePictureRequested() const { return pictureWanted_; }

  void AddAnimable(Animable* a);
  void RemoveAnimable(Animable* a);
  int AddFrameHook(FramePhase phase, std::function<void()> hook);
  void RemoveFrameHook(int id);

  // Used by Component.
  int StartTask(Component* owner, Task task) override;
  void StopTask(int id) override;
  void StopTasks(Component* owner) override;
  void Invoke(Component* owner, const std::string& name, double delay, std::function<void()> call) override;
  void CancelInvoke(Component* owner, const std::string* name) override;
  bool IsInvoking(const Component* owner, const std::string& name) const override;
  // Lifecycle transitions, used by Node and Component.
  void OnAttached(Node* subtree) override;
  void OnActivated(Node* subtree) override;
  void OnDeactivated(Node* subtree) override;
  void EnableComponent(Component* c) override;
  void DisableComponent(Component* c) override;
  void StampSceneOrder() override;

 private:
  struct RunningTask;
  struct DelayedCall;
  struct Group {
    std::string name;
    std::unique_ptr<Node> root;
  };

  void ResumeTask(RunningTask& t);
  void RunTasks(bool endOfFrame);
  void RunDelayedCalls();
  void DestroyReleased();
  void DestroyTree(Node* node);
  static void Stamp(Node& n, uint32_t& next, bool placed);
  void CallSafely(const char* hook, Component* c, void (Component::*fn)());

  Clock clock_;
  std::vector<Group> groups_;
  std::vector<Component*> live_;  // in creation order; nulled when destroyed
  std::vector<std::unique_ptr<RunningTask>> tasks_;
  std::vector<std::unique_ptr<DelayedCall>> delayed_;
  std::vector<Node*> released_;
  std::vector<Animable*> animables_;
  std::vector<Animable*> animating_;  // this frame's copy of animables_, kept for its storage
  std::vector<std::tuple<int, FramePhase, std::function<void()>>> hooks_;
  int nextTaskId_ = 1;
  int nextHookId_ = 1;
  uint64_t nextInstanceId_ = 1;
  uint64_t stampedAt_ = 0;  // the tree version the scene order was stamped at
  bool firstFrame_ = true;
  bool pictureRequested_ = false;
  bool pictureWanted_ = false;
};

}  // namespace platform
