#include "product/product_component.h"

#include "platform/scene/node.h"
#include "platform/scene/remapper.h"
#include "product/axe_behaviour.h"

namespace parvel {

void ProductComponent::ManualStart(platform::Node* parent) {
  for (IAxeBehaviour* b : node()->GetComponentsInChildren<IAxeBehaviour>()) _axeBehaviours.push_back(b);
  for (IAxeBehaviour* b : _axeBehaviours) b->ManualStart(parent);
}

void ProductComponent::ManualUpdate() {
  for (IAxeBehaviour* b : _axeBehaviours) b->ManualUpdate();
}

void ProductComponent::Remap(platform::Remapper&) {
  // The list is filled at start from the live copy; a copy starts with none.
  _axeBehaviours.clear();
}

}  // namespace parvel
