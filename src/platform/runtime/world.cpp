/*
 * Drives groups of node trees through a fixed sequence of phases per frame: component hooks,
 * coroutine tasks, delayed calls, animation, render hooks and, last, destruction. Attaching a tree
 * injects its components and then wakes them, which enters them in the live list that Step walks.
 * Hooks may change the world while it is being walked, so removal is mostly done in two stages:
 * nodes, tasks and delayed calls are first marked, and their entries are erased once the walk is
 * over.
 */
#include "platform/runtime/world.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

#include "platform/di/container.h"
#include "platform/di/registry.h"
#include "platform/log/log.h"
#include "platform/runtime/animable.h"

namespace platform {

// A coroutine and its bookkeeping. `running` is true while the coroutine is on the call stack and
// must not be destroyed; `stopped` marks the entry for removal by RunTasks. The handle is null
// once the coroutine frame is gone.
struct World::RunningTask {
  int id = 0;
  Component* owner = nullptr;
  std::weak_ptr<void> ownerLife;
  Task::Handle handle;
  bool running = false;
  bool stopped = false;
};

struct World::DelayedCall {
  Component* owner = nullptr;
  std::weak_ptr<void> ownerLife;
  std::string name;
  double due = 0.0;
  std::function<void()> call;
  bool done = false;
};

namespace {
void PreOrder(Node* n, std::vector<Node*>& out) {
  out.push_back(n);
  for (const auto& c : n->children()) PreOrder(c.get(), out);
}
void PostOrder(Node* n, std::vector<Node*>& out) {
  for (const auto& c : n->children()) PostOrder(c.get(), out);
  out.push_back(n);
}
}  // namespace

World::World() : SceneHost(this) {}

World::~World() {
  // Coroutine frames go while the nodes that their locals may refer to still stand.
  for (auto& t : tasks_)
    if (t->handle) t->handle.destroy();
  tasks_.clear();
  // Groups are torn down without hooks: the run is over.
  groups_.clear();
}

Node* World::AttachGroup(const std::string& name, std::unique_ptr<Node> root) {
  if (GroupRoot(name)) throw std::logic_error("scene group already loaded: " + name);
  Node* raw = root.get();
  groups_.push_back({name, std::move(root)});
  // The group is already listed and the host set before OnAttached, which finds the container
  // through the group list and runs hooks that may ask for their world.
  raw->SetHostRecursive(this);
  OnAttached(raw);
  return raw;
}

Node* World::CreateGroup(const std::string& name) {
  return AttachGroup(name, std::make_unique<Node>(name));
}

Node* World::GroupRoot(const std::string& name) const {
  // A released group no longer holds its name, so a new one can be attached under it before the
  // old one is destroyed.
  for (const auto& g : groups_)
    if (g.name == name && !g.root->released()) return g.root.get();
  return nullptr;
}

// Released groups still count here, so their nodes keep their group until destruction. Empty when
// the node's root is not a group of this world.
std::string World::GroupOf(const Node& node) const {
  const Node* r = node.root();
  for (const auto& g : groups_)
    if (g.root.get() == r) return g.name;
  return {};
}

std::vector<std::string> World::GroupNames() const {
  std::vector<std::string> out;
  for (const auto& g : groups_)
    if (!g.root->released()) out.push_back(g.name);
  return out;
}

Container* World::ContainerOf(const Node& node) const {
  Registry& reg = Registry::Get();
  const std::string group = GroupOf(node);
  if (Container* c = group.empty() ? nullptr : reg.FindContainer(group)) return c;
  return &reg.project();
}

Node* World::Instantiate(const Node& templateRoot, Node* parent) {
  if (!parent || parent->world() != this) throw std::logic_error("Instantiate: parent is not in this scene");
  return parent->AddChild(templateRoot.CloneTree());
}

void World::Release(Node* node) {
  if (!node || node->released_) return;
  // A released group stops being drawn at once: its place in scene order goes.
  if (!node->parent_) TreeChanged();
  std::vector<Node*> all;
  PreOrder(node, all);
  // The whole subtree is marked, so releasing a node under a released one does nothing. The nodes
  // stay valid until DestroyReleased.
  for (Node* n : all) n->released_ = true;
  released_.push_back(node);
}

void World::OnAttached(Node* subtree) {
  TreeChanged();
  std::vector<Node*> nodes;
  PreOrder(subtree, nodes);
  // Every field is injected before any creation hook of the subtree runs.
  Container* container = ContainerOf(*subtree);
  for (Node* n : nodes) {
    for (const auto& c : n->components_) {
      // Id 0 means never attached before: a subtree attached again keeps its ids and its single
      // place in the live list.
      if (c->instanceId_ == 0) {
        c->instanceId_ = nextInstanceId_++;
        live_.push_back(c.get());
      }
      if (!c->injected_) {
        c->injected_ = true;
        c->Inject(*container);
      }
    }
  }
  OnActivated(subtree);
}

void World::OnActivated(Node* subtree) {
  std::vector<Node*> nodes;
  PreOrder(subtree, nodes);
  for (Node* n : nodes) {
    // Checked again for each node, since a hook run earlier in this walk may have switched it off.
    if (!n->activeInHierarchy()) continue;
    // Hooks may add components: walk by index.
    for (size_t i = 0; i < n->components_.size(); ++i) {
      Component* c = n->components_[i].get();
      if (!c->awakened_) {
        // Flags are set before their hooks run, so a hook that leads back here does not run twice.
        c->awakened_ = true;
        CallSafely("Awake", c, &Component::Awake);
      }
      // Tested after Awake, which may have disabled the component or its node. A disabled
      // component on an active node thus gets Awake but no OnEnable.
      if (c->enabled_ && !c->enableCalled_ && n->activeInHierarchy()) {
        c->enableCalled_ = true;
        c->Enlist(*this);
        CallSafely("OnEnable", c, &Component::OnEnable);
      }
    }
  }
}

void World::OnDeactivated(Node* subtree) {
  std::vector<Node*> nodes;
  PreOrder(subtree, nodes);
  for (Node* n : nodes)
    for (size_t i = 0; i < n->components_.size(); ++i) {
      Component* c = n->components_[i].get();
      // Goes by whether OnEnable was run, not by the present active state, so the two hooks stay
      // paired.
      if (c->enableCalled_) DisableComponent(c);
    }
}

void World::EnableComponent(Component* c) {
  if (!c->awakened_) {
    c->awakened_ = true;
    CallSafely("Awake", c, &Component::Awake);
  }
  if (!c->enableCalled_ && c->IsActiveAndEnabled()) {
    c->enableCalled_ = true;
    c->Enlist(*this);
    CallSafely("OnEnable", c, &Component::OnEnable);
  }
}

void World::DisableComponent(Component* c) {
  if (!c->enableCalled_) return;
  // Cleared first, so an OnDisable that disables again returns at once. Tasks stop here, but
  // delayed calls stay until they run, are cancelled or the component is destroyed.
  c->enableCalled_ = false;
  StopTasks(c);
  CallSafely("OnDisable", c, &Component::OnDisable);
  c->Delist(*this);
}

// Scene order: a node's components, then its children's, depth first.
void World::Stamp(Node& n, uint32_t& next, bool placed) {
  // The counter runs on across nodes and groups: three components in the first group get 0 to 2
  // and the next group starts at 3. A released group uses up no numbers.
  for (const auto& c : n.components_) c->sceneOrder_ = placed ? next++ : Component::kUnplaced;
  for (const auto& ch : n.children_) Stamp(*ch, next, placed);
}

void World::StampSceneOrder() {
  // Nothing to renumber while the tree version is the one last stamped.
  if (stampedAt_ == treeVersion()) return;
  uint32_t next = 0;
  for (const auto& g : groups_) Stamp(*g.root, next, !g.root->released());
  stampedAt_ = treeVersion();
}

void World::CallSafely(const char* hook, Component* c, void (Component::*fn)()) {
  try {
    (c->*fn)();
  } catch (const std::exception& e) {
    // An exception ends the handler that raised it; the frame goes on.
    LogLine(std::string("Exception in ") + hook + " of " + c->name() + ": " + e.what());
  }
}

void World::Step() {
  // The first frame takes no time: the clock stays at zero while frameCount becomes 1.
  if (firstFrame_) {
    firstFrame_ = false;
  } else {
    const float step = clock_.Step();
    clock_.unscaledDeltaTime = step;
    // With a step of 0.02 and a time scale of 0.5, `time` moves by 0.01 and `unscaledTime` by
    // 0.02.
    clock_.deltaTime = step * clock_.timeScale;
    clock_.time += clock_.deltaTime;
    clock_.unscaledTime += step;
  }
  ++clock_.frameCount;

  // (1) Start before the first Update.
  for (size_t i = 0; i < live_.size(); ++i) {
    // The size is read again on each turn, so components attached by a Start are started in this
    // frame too.
    Component* c = live_[i];
    if (c && !c->started_ && c->IsActiveAndEnabled()) {
      c->started_ = true;
      CallSafely("Start", c, &Component::Start);
    }
  }
  // (2) Input.
  for (size_t i = 0; i < hooks_.size(); ++i)
    if (std::get<1>(hooks_[i]) == FramePhase::Input) std::get<2>(hooks_[i])();
  // (3) Update; components created meanwhile wait for the next frame.
  const size_t n = live_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = live_[i];
    if (c && c->started_ && c->IsActiveAndEnabled()) CallSafely("Update", c, &Component::Update);
  }
  // (4) Tasks and delayed calls.
  RunTasks(false);
  RunDelayedCalls();
  // (5) LateUpdate.
  const size_t m = live_.size();
  for (size_t i = 0; i < m; ++i) {
    Component* c = live_[i];
    if (c && c->started_ && c->IsActiveAndEnabled()) CallSafely("LateUpdate", c, &Component::LateUpdate);
  }
  // (6) Animation.
  animating_.assign(animables_.begin(), animables_.end());
  for (Animable* a : animating_)
    if (std::find(animables_.begin(), animables_.end(), a) != animables_.end()) a->Animate(clock_.deltaTime);
  // (7) Rendering and capture.
  pictureWanted_ = std::exchange(pictureRequested_, false);
  for (size_t i = 0; i < hooks_.size(); ++i)
    if (std::get<1>(hooks_[i]) == FramePhase::Render) std::get<2>(hooks_[i])();
  pictureWanted_ = false;
  // (8) End of frame.
  RunTasks(true);
  // (9) Destruction.
  DestroyReleased();
}

void World::RunFrames(int frames) {
  for (int i = 0; i < frames; ++i) Step();
}

bool World::RunUntil(const std::function<bool()>& condition, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (condition()) return true;
    Step();
  }
  // The last step may have met the condition. With maxFrames 3 there are up to four checks and
  // three steps; with 0, one check and no step.
  return condition();
}

void World::AddAnimable(Animable* a) {
  if (std::find(animables_.begin(), animables_.end(), a) == animables_.end()) animables_.push_back(a);
}
void World::RemoveAnimable(Animable* a) {
  std::erase(animables_, a);
}

int World::AddFrameHook(FramePhase phase, std::function<void()> hook) {
  hooks_.emplace_back(nextHookId_, phase, std::move(hook));
  return nextHookId_++;
}
void World::RemoveFrameHook(int id) {
  std::erase_if(hooks_, [id](const auto& h) { return std::get<0>(h) == id; });
}

// Runs the task up to its first wait before returning, so the id may belong to a task that has
// already finished. An empty task gives 0.
int World::StartTask(Component* owner, Task task) {
  auto t = std::make_unique<RunningTask>();
  t->id = nextTaskId_++;
  t->owner = owner;
  t->ownerLife = owner->lifetime();
  t->handle = task.release();
  if (!t->handle) return 0;
  // Set before the first resume, because the awaiters read the owner from the promise.
  t->handle.promise().owner = owner;
  RunningTask* raw = t.get();
  tasks_.push_back(std::move(t));
  const int id = raw->id;
  ResumeTask(*raw);
  return id;
}

void World::ResumeTask(RunningTask& t) {
  if (t.stopped || !t.handle || t.handle.done()) return;
  t.running = true;
  // Forgets the wait just met, so a parent resumed directly by its child is not resumed again for
  // the old condition.
  t.handle.promise().wait = WaitKind::None;
  t.handle.resume();
  t.running = false;
  auto& p = t.handle.promise();
  // A stop requested while the coroutine was running takes effect here, once it has suspended.
  if (t.handle.done() || t.stopped) {
    if (p.error) {
      try {
        std::rethrow_exception(p.error);
      } catch (const std::exception& e) {
        LogLine("Exception in a task of " + (t.ownerLife.expired() ? std::string("?") : t.owner->name()) +
                ": " + e.what());
      } catch (...) {
        LogLine("Exception in a task");
      }
    }
    *p.done = true;
    // Read before destroy, as the promise lives inside the coroutine frame.
    const Task::Handle waiter = p.waiter;
    t.handle.destroy();
    t.handle = {};
    t.stopped = true;
    // A parent awaiting this task goes on in the same step, as if the child had been inline.
    if (waiter)
      for (auto& other : tasks_)
        if (other->handle == waiter && !other->running) {
          // A parent still running is skipped: its child finished inside await_suspend, which sees
          // the done flag and lets the parent go on without suspending.
          ResumeTask(*other);
          break;
        }
  }
}

void World::RunTasks(bool endOfFrame) {
  // Tasks started during the walk have already run to their first wait and are not looked at until
  // the next pass.
  const size_t n = tasks_.size();
  for (size_t i = 0; i < n && i < tasks_.size(); ++i) {
    RunningTask* t = tasks_[i].get();
    if (t->stopped || !t->handle || t->running) continue;
    auto& p = t->handle.promise();
    bool due = false;
    switch (p.wait) {
      case WaitKind::EndOfFrame:
        due = endOfFrame;
        break;
      case WaitKind::NextFrame:
        // A task started in Update of frame 5 meets this pass in the same frame; the comparison
        // holds it until frame 6.
        due = !endOfFrame && clock_.frameCount > p.suspendedFrame;
        break;
      case WaitKind::Seconds:
        // Scaled time, so a time scale of 0 holds the wait. The small margin keeps rounding in the
        // summed steps from costing a frame.
        due = !endOfFrame && clock_.time >= p.resumeAt - 1e-9;
        break;
      case WaitKind::Until:
        if (!endOfFrame && p.suspendedFrame < clock_.frameCount) {
          try {
            due = p.until();
          } catch (const std::exception& e) {
            LogLine(std::string("Exception in a task's wait condition: ") + e.what());
            t->stopped = true;
          }
        }
        break;
      case WaitKind::None:
        break;
    }
    if (due) ResumeTask(*t);
  }
  std::erase_if(tasks_, [](const auto& t) {
    if (t->stopped && !t->running) {
      if (t->handle) t->handle.destroy();
      return true;
    }
    return false;
  });
}

void World::StopTask(int id) {
  for (auto& t : tasks_)
    if (t->id == id) {
      t->stopped = true;
      // The done flag is what a waiting parent's condition reads, so stopping a child lets its
      // parent go on. A running task is only marked; ResumeTask cleans it up.
      if (!t->running && t->handle) {
        *t->handle.promise().done = true;
        t->handle.destroy();
        t->handle = {};
      }
    }
}

void World::StopTasks(Component* owner) {
  for (auto& t : tasks_)
    if (t->owner == owner && !t->stopped) StopTask(t->id);
}

void World::Invoke(Component* owner, const std::string& name, double delay, std::function<void()> call) {
  auto d = std::make_unique<DelayedCall>();
  d->owner = owner;
  d->ownerLife = owner->lifetime();
  d->name = name;
  d->due = clock_.time + delay;
  d->call = std::move(call);
  delayed_.push_back(std::move(d));
}

void World::CancelInvoke(Component* owner, const std::string* name) {
  // A null name cancels all of the owner's calls. They are only marked, as this may be called from
  // within RunDelayedCalls.
  for (auto& d : delayed_)
    if (d->owner == owner && (!name || d->name == *name)) d->done = true;
}

bool World::IsInvoking(const Component* owner, const std::string& name) const {
  for (const auto& d : delayed_)
    if (!d->done && d->owner == owner && d->name == name && !d->ownerLife.expired()) return true;
  return false;
}

void World::RunDelayedCalls() {
  // The count is fixed first, so a call that schedules itself again with no delay runs next frame
  // instead of looping here.
  const size_t n = delayed_.size();
  for (size_t i = 0; i < n && i < delayed_.size(); ++i) {
    DelayedCall* d = delayed_[i].get();
    if (d->done || d->ownerLife.expired() || clock_.time < d->due - 1e-9) continue;
    // Marked before the call, so IsInvoking no longer counts it while it runs.
    d->done = true;
    auto call = std::move(d->call);
    try {
      call();
    } catch (const std::exception& e) {
      LogLine("Exception in delayed call " + d->name + ": " + e.what());
    }
  }
  std::erase_if(delayed_, [](const auto& d) { return d->done || d->ownerLife.expired(); });
}

void World::DestroyReleased() {
  // Destruction may release more nodes: loop until none is left.
  while (!released_.empty()) {
    std::vector<Node*> batch;
    // Nodes released by hooks during this round collect in the emptied list and make the next
    // round.
    batch.swap(released_);
    // Only the topmost released nodes: their subtrees go with them.
    std::vector<Node*> tops;
    for (Node* node : batch) {
      bool inside = false;
      for (Node* other : batch)
        if (other != node && node->IsDescendantOf(other)) inside = true;
      // If a child was released and then its parent, both are in the batch. Only the parent is
      // kept, since destroying it frees the child and would leave the other pointer dangling.
      if (!inside && std::find(tops.begin(), tops.end(), node) == tops.end()) tops.push_back(node);
    }
    for (Node* node : tops) DestroyTree(node);
  }
  std::erase(live_, nullptr);
}

void World::DestroyTree(Node* node) {
  std::vector<Node*> nodes;
  // Children get their hooks before their parents, and the whole subtree still exists until all
  // hooks have run.
  PostOrder(node, nodes);
  for (Node* n : nodes) {
    for (const auto& c : n->components_) {
      if (c->enableCalled_) DisableComponent(c.get());
      CancelInvoke(c.get(), nullptr);
      // OnDestroy goes only to components that had Awake, after their OnDisable.
      if (c->awakened_ && !c->destroyed_) CallSafely("OnDestroy", c.get(), &Component::OnDestroy);
      c->destroyed_ = true;
      // The slot is emptied rather than erased, so positions in the list hold until
      // DestroyReleased compacts it.
      std::replace(live_.begin(), live_.end(), c.get(), static_cast<Component*>(nullptr));
      std::erase_if(animables_, [&](Animable* a) { return dynamic_cast<Component*>(a) == c.get(); });
    }
  }
  if (Node* parent = node->parent_) {
    auto& s = parent->children_;
    auto it = std::find_if(s.begin(), s.end(), [node](auto& c) { return c.get() == node; });
    if (it != s.end()) s.erase(it);
  } else {
    auto it = std::find_if(groups_.begin(), groups_.end(), [node](auto& g) { return g.root.get() == node; });
    if (it != groups_.end()) {
      // Copied, because erasing the group destroys its name. The container goes before the event
      // is raised, so listeners find neither.
      const std::string name = it->name;
      groups_.erase(it);
      Registry::Get().RemoveContainer(name);
      groupDestroyed.Raise(name);
    }
  }
}

// Awaiters need the owner's world for the clock.
void detail::WaitAwaiter::await_suspend(Task::Handle h) {
  auto& p = h.promise();
  p.wait = kind;
  World* w = p.owner ? p.owner->world() : nullptr;
  // Without an owner in a world the wait is measured from a clock at zero.
  const Clock fallback;
  const Clock& c = w ? w->clock() : fallback;
  p.suspendedFrame = c.frameCount;
  p.resumeAt = c.time + seconds;
  p.until = std::move(until);
}

bool Task::Awaiter::await_suspend(Handle parent) {
  // The flag is held apart from the child, whose coroutine frame may already be destroyed when it
  // is read below.
  done = child.handle_ ? child.handle_.promise().done : nullptr;
  Component* owner = parent.promise().owner;
  // Returning false lets the parent go straight on without suspending.
  if (!owner || !done) return false;
  child.handle_.promise().waiter = parent;
  owner->StartTask(std::move(child));
  if (*done) return false;
  auto& p = parent.promise();
  p.wait = WaitKind::Until;
  // Earlier than any frame, so the condition may be tested in this same frame. It serves when the
  // child was stopped; a child that finishes resumes its parent directly.
  p.suspendedFrame = -1;
  auto flag = done;
  p.until = [flag] { return *flag; };
  return true;
}

}  // namespace platform
