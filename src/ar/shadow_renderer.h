#pragma once
// The shadow surfaces shown with the product; `_wall` is the part standing in the wall's plane.
// The wall controller places, shows and hides it.
#include "platform/scene/component.h"

namespace parvel {

class ShadowRenderer : public platform::ComponentOf<ShadowRenderer> {
 public:
  template <typename V>
  void Fields(V& v) {
    v.NodeRef("_wall", _wall);
  }
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  platform::Node* Wall() const { return _wall; }

  platform::Node* _wall = nullptr;
};

}  // namespace parvel
