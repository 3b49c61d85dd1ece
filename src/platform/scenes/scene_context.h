#pragma once
// On the root of a scene group: the groups whose containers this group's container resolves from.
#include <string>
#include <vector>

#include "platform/scene/component.h"

namespace platform {

class SceneContext : public ComponentOf<SceneContext> {
 public:
  std::vector<std::string> parentGroups;
  void Load(const nlohmann::json& data, LoadContext& ctx) override;
};

}  // namespace platform
