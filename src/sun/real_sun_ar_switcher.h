#pragma once
// Turns the real sun off in favour of the interior lamps and back on, for buttons.
#include "platform/scene/component.h"

namespace platform {
class Node;
}

namespace parvel {

class RealSunAR;

class RealSunARSwitcher : public platform::ComponentOf<RealSunARSwitcher> {
 public:
  RealSunAR* realSunAREngine = nullptr;
  platform::Node* interiorLighting = nullptr;
  bool forceSunRecalculation = false;
  platform::Node* realSunARGameObject = nullptr;

  void Disable_Sun_Enable_Lamps();
  void Disable_Lamps_Enable_Sun();

  // "realSunAREngine" and "interiorLighting": paths inside the same template.
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Remap(platform::Remapper& map) override;
  void Awake() override;
};

}  // namespace parvel
