#pragma once
// The shadow surfaces shown with the product; `_wall` is the part standing in the wall's plane.
// The wall controller places, shows and hides it.
#include "platform/scene/component.h"

namespace parvel {

class ShadowRenderer : public platform::ComponentOf<ShadowRenderer> {
 public:
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Remap(platform::Remapper& r) override;
  platform::Node* Wall() const { return _wall; }

  platform::Node* _wall = nullptr;
};

}  // namespace parvel
