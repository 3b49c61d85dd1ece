#pragma once
// Registers the shared services of a scene group in its container when the group is set up,
// before anything in the group is injected or started.
#include "platform/di/container.h"
#include "platform/scene/component.h"

namespace platform {

class MonoInstaller : public Component {
 public:
  virtual void InstallBindings(Container& container) = 0;
};

}  // namespace platform
