#pragma once
// Small adaptations of a screen to its device: tablets get a reference resolution that follows
// their screen, a panel's bottom edge is lifted above the screen's unsafe strip (rounded
// corners, gesture bar), and a container is fitted to the screen's safe area.
#include "platform/math/math.h"
#include "platform/scene/component.h"
#include "platform/ui/canvas.h"

namespace platform {
class AssetDatabase;
class CanvasScaler;
class Screen;
}  // namespace platform

namespace parvel {

class IpadCanvasScaler : public platform::ComponentOf<IpadCanvasScaler> {
 public:
  template <typename V>
  void Fields(V& v) {
    v.ComponentRef("_canvasScaler", _canvasScaler, false);
    v.Required("_ipadScaleRatio", _ipadScaleRatio);
  }
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Inject(platform::Container& c) override;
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

// Fits its rectangle (stretched over its parent, the whole canvas) to the screen's safe area:
// what is laid out in it keeps clear of a notch, a status bar and a gesture bar. It follows the
// screen when the screen's size or safe area changes.
class SafeAreaFitter : public platform::ComponentOf<SafeAreaFitter> {
 public:
  void Inject(platform::Container& c) override;
  void Start() override;
  void LateUpdate() override;
  void Fit();

 private:
  const platform::Screen* screen_ = nullptr;
  platform::Vec4 fitted_{-1.f};
};

void RegisterScreenAdaptationTypes(platform::AssetDatabase& db);

}  // namespace parvel
