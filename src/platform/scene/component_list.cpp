#include "platform/scene/component_list.h"

#include "platform/scene/scene_host.h"

namespace platform {

void ComponentListBase::Insert(Component* c) {
  if (std::find(members_.begin(), members_.end(), c) != members_.end()) return;
  members_.push_back(c);
  changed_ = true;
}

void ComponentListBase::Erase(Component* c) {
  const auto it = std::find(members_.begin(), members_.end(), c);
  if (it == members_.end()) return;
  members_.erase(it);
  changed_ = true;
}

void ComponentListBase::Order() {
  if (!changed_ && orderedAt_ == host_.treeVersion()) return;
  host_.StampSceneOrder();
  ordered_.clear();
  // A released group's components stay enlisted until its end of frame, but it is no longer shown.
  for (Component* c : members_)
    if (c->sceneOrder() != Component::kUnplaced) ordered_.push_back(c);
  std::sort(ordered_.begin(), ordered_.end(),
            [](const Component* a, const Component* b) { return a->sceneOrder() < b->sceneOrder(); });
  orderedAt_ = host_.treeVersion();
  ++version_;
  changed_ = false;
}

}  // namespace platform
