#include "platform/di/registry.h"

namespace platform {

Registry& Registry::Get() {
  static Registry registry;
  return registry;
}

namespace {
// Made before main, so that the log has its home from the first line on.
[[maybe_unused]] const Registry& early = Registry::Get();
}  // namespace

Registry::Registry() {
  SetApplicationLog(&log_);
}

Registry::~Registry() {
  SetApplicationLog(nullptr);
}

Container& Registry::ContainerFor(const std::string& group) {
  auto& c = groups_[group];
  if (!c) {
    c = std::make_unique<Container>(group);
    c->AddParent(&project_);
  }
  return *c;
}

Container* Registry::FindContainer(const std::string& group) {
  auto it = groups_.find(group);
  return it == groups_.end() ? nullptr : it->second.get();
}

void Registry::RemoveContainer(const std::string& group) {
  groups_.erase(group);
}

void Registry::Reset() {
  groups_.clear();
  project_.Clear();
}

}  // namespace platform
