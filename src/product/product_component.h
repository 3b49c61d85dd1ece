#pragma once
// A part of a product model: starts and updates the axis behaviours of its subtree.
#include <vector>

#include "platform/scene/component.h"

namespace platform {
class Node;
}

namespace parvel {

class IAxeBehaviour;

class ProductComponent : public platform::ComponentOf<ProductComponent> {
 public:
  std::vector<IAxeBehaviour*> _axeBehaviours;

  // Collects the axis behaviours of the active subtree (nested parts included) and starts each.
  void ManualStart(platform::Node* parent);
  void ManualUpdate();
  const std::vector<IAxeBehaviour*>& axeBehaviours() const { return _axeBehaviours; }

  void Remap(platform::Remapper& map) override;
};

}  // namespace parvel
