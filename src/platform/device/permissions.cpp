/*
 * Records each request, repeats included, and grants it if scripted to.
 */
#include "platform/device/permissions.h"

namespace platform {

void SimulatedPermissions::RequestUserPermission(const std::string& name) {
  requests_.push_back(name);
  if (grantOnRequest_) granted_.insert(name);
}

}  // namespace platform
