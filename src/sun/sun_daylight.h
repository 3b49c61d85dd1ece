#pragma once
// Lights the scene by the scene sun's height after it has been placed for the frame: the scene
// light's colour and strength, the sky's light and the seen sky follow the sun's altitude, from
// warm low light to a white noon and a dim night. Works again only when the altitude changed.
#include "platform/scene/component.h"
#include "sun/daylight.h"
#include "sun/sun_light.h"

namespace platform {
struct RenderSettings;
}

namespace parvel {

class SunLight;

class SunDaylight : public platform::ComponentOf<SunDaylight> {
 public:
  SunLight* sunLight = nullptr;  // "sunLight": the scene sun (default: the one on this node)

  const Daylight& daylight() const { return daylight_; }
  bool sunUp() const { return daylight_.sunUp; }
  template <typename V>
  void Fields(V& v) {
    v.ComponentRef("sunLight", sunLight, false);
  }

  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Inject(platform::Container& c) override;
  void Start() override;
  void LateUpdate() override;

 private:
  void Apply(bool always);

  platform::RenderSettings* renderSettings_ = nullptr;
  Daylight daylight_;
  float lastAltitude_ = -1.f;
  float lastOvercast_ = -1.f;
};

}  // namespace parvel
