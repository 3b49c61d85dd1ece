/*
 * Forwards a component's tasks, delayed calls and enabling to the scene host, which it reaches
 * through the node that owns it. The host keeps what is running or pending. Without a host the
 * stop, cancel and invoke calls do nothing.
 */
#include "platform/scene/component.h"

#include "platform/log/log.h"
#include "platform/scene/node.h"
#include "platform/scene/scene_host.h"

namespace platform {

Component::~Component() = default;

World* Component::world() const {
  return node_ ? node_->world() : nullptr;
}

SceneHost* Component::host() const {
  return node_ ? node_->host_ : nullptr;
}

const std::string& Component::name() const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string kNone;
  return node_ ? node_->name() : kNone;
}

void Component::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  // Stored before the host is told, so code the host runs sees the new value; on an inactive node
  // only the flag changes.
  enabled_ = enabled;
  SceneHost* w = host();
  if (!w || !node_->activeInHierarchy()) return;
  if (enabled) {
    w->EnableComponent(this);
  } else {
    w->DisableComponent(this);
  }
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !destroyed_ && node_ && node_->activeInHierarchy();
}

int Component::StartTask(Task task) {
  SceneHost* w = host();
  if (!w || !IsActiveAndEnabled()) {
    LogLine("Task not started: component " + name() + " is not active");
    // World starts its ids at 1, so 0 can mean that no task was started.
    return 0;
  }
  return w->StartTask(this, std::move(task));
}

void Component::StopTask(int id) {
  if (SceneHost* w = host()) w->StopTask(id);
}

void Component::StopAllTasks() {
  if (SceneHost* w = host()) w->StopTasks(this);
}

void Component::Invoke(const std::string& name, double delay, std::function<void()> call) {
  if (SceneHost* w = host()) w->Invoke(this, name, delay, std::move(call));
}

void Component::CancelInvoke(const std::string& name) {
  if (SceneHost* w = host()) w->CancelInvoke(this, &name);
}

void Component::CancelInvoke() {
  if (SceneHost* w = host()) w->CancelInvoke(this, nullptr);
}

bool Component::IsInvoking(const std::string& name) const {
  SceneHost* w = host();
  return w && w->IsInvoking(this, name);
}

}  // namespace platform
