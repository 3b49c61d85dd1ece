#pragma once
// Two small adaptations of a screen to its device, each acting once when its object is set up:
// tablets get a reference resolution that follows their screen, and a panel's bottom edge is
// lifted above the screen's unsafe strip (rounded corners, gesture bar).
#include "platform/scene/component.h"

namespace platform {
class AssetDatabase;
class CanvasScaler;
class Screen;
}  // namespace platform

namespace parvel {

class IpadCanvasScaler : public platform::ComponentOf<IpadCanvasScaler> {
 public:
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Inject(platform::Container& c) override;
  void Remap(platform::Remapper& map) override;
  void Awake() override;

  platform::CanvasScaler* _canvasScaler = nullptr;
  float _ipadScaleRatio = 1.f;

 private:
  const platform::Screen* screen_ = nullptr;
};

class SafeAreaPaddingUtil : public platform::ComponentOf<SafeAreaPaddingUtil> {
 public:
  void Inject(platform::Container& c) override;
  void Start() override;

 private:
  const platform::Screen* screen_ = nullptr;
};

void RegisterScreenAdaptationTypes(platform::AssetDatabase& db);

}  // namespace parvel
