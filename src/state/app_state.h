#pragma once
// A named application state. One asset per state; states are compared by address, never by name.
#include <string>

#include "platform/content/asset.h"

namespace parvel {

class AppState : public platform::Asset {
 public:
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  const std::string& stateName() const { return _stateName; }
  bool IsTransitionState() const { return isTransitionState; }

  std::string _stateName;
  bool isTransitionState = false;
};

}  // namespace parvel
