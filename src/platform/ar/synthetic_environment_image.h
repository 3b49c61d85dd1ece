#pragma once
// The simulated yard as a camera image: a ground plane, house boxes with a generated facade
// texture and a sky, lit by a fixed daylight (the real world's light, not the app's sun).
#include <memory>
#include <vector>

#include "platform/render/camera_image.h"

namespace platform {
struct Environment;
}

namespace platform {

struct SyntheticEnvironment {
  struct Box {
    Vec3 center{0.f};
    Vec3 size{1.f};
    float yawDegrees = 0.f;
    Vec4 color{1.f};
    bool facade = true;        // windows and plaster on the sides, a roof colour on top
    float storeyHeight = 3.f;  // one facade tile per storey
  };
  Vec3 groundCenter{0.f};
  Vec2 groundSize{80.f, 80.f};
  Vec4 groundColor{0.42f, 0.50f, 0.30f, 1.f};
  std::vector<Box> boxes;
  Vec3 lightDirection{0.3f, -0.8f, 0.5f};
  Vec3 lightColor{0.85f, 0.82f, 0.76f};
  Vec3 ambient{0.50f, 0.52f, 0.56f};
  Vec4 skyZenith{0.32f, 0.52f, 0.85f, 1.f};
  Vec4 skyHorizon{0.78f, 0.86f, 0.95f, 1.f};

  // A house whose front wall stands in the plane z = frontZ, facing -Z, `width` wide.
  static SyntheticEnvironment DefaultYard(float frontZ = 4.f, float width = 10.f, float height = 6.f);
  // The look of a yard that the simulated tracker also reads: its ground, raised surfaces as
  // solid blocks, the house boxes (the facade one textured) and its sky colour.
  static SyntheticEnvironment FromYard(const Environment& yard);
};

// Facade tile: plaster with a window, RGBA, `size` square.
std::shared_ptr<Texture> MakeFacadeTexture(int size = 256);
// Ground tile: grass with a little noise.
std::shared_ptr<Texture> MakeGroundTexture(int size = 128);

class SyntheticEnvironmentImage : public CameraImage {
 public:
  explicit SyntheticEnvironmentImage(SyntheticEnvironment environment);
  const SyntheticEnvironment& environment() const { return env_; }
  void Fill(const Camera& camera, BackgroundDraw& out) override;

 private:
  SyntheticEnvironment env_;
  BackgroundDraw draw_;
  std::vector<std::unique_ptr<Material>> materials_;
};

}  // namespace platform
