#pragma once
// Gathers what the scene's renderers, lights, flares and cameras enlisted, in scene order, in the
// frame's render phase and hands the backend one frame: the camera,
// the lights (each lighting the layers of its culling mask), the camera image or the sky, the sun's
// shadow map fitted around the shadow casters, shadow catchers, meshes (blend shapes applied),
// lines, 3D text, the lens flare and the UI draw list on top.
#include <map>
#include <memory>

#include "platform/render/camera.h"
#include "platform/render/camera_image.h"
#include "platform/render/frame_signature.h"
#include "platform/render/render_backend.h"
#include "platform/render/render_settings.h"

namespace platform {

class World;
class Node;
class Renderer;
class LineRenderer;
class TextMesh;
struct UiDrawList;

class RenderSystem {
 public:
  RenderSystem(World& world, RenderBackend& backend, RenderSettings& settings);
  ~RenderSystem();
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  // Renders in every frame's render phase until Detach (or destruction).
  void Attach();
  void Detach();
  // On: the render phase still gathers every frame (what others read of lastFrame()) but draws
  // it on the GPU only when someone asked for its picture (World::RequestFramePicture). Off (the
  // default, as on a screen): every frame is drawn.
  void SetDrawOnlyWhenAsked(bool on) { onlyWhenAsked_ = on; }
  // The frame (clock frame count) drawn last; 0 before the first.
  long long lastDrawnFrame() const { return lastDrawn_; }

  // The camera to draw from; without one, the first active camera found in the scene.
  void SetCamera(Camera* camera) { camera_ = camera; }
  // Not owned; nullptr draws the sky material (or the camera's background colour).
  void SetCameraImage(CameraImage* image) { cameraImage_ = image; }
  CameraImage* cameraImage() const { return cameraImage_; }
  void SetUiDrawList(const UiDrawList* list) { ui_ = list; }

  // Gathers the scene and draws one frame now. False when there is no camera.
  bool RenderNow();
  // Gathers the scene and draws it unless the screen shows it already: the same picture as the
  // frame drawn last by this call, drawn with at least as many samples. True when drawn.
  bool RenderIfChanged();
  // Gathers the scene into lastFrame() without drawing. False when there is no camera.
  bool Prepare();
  // The screen as last drawn, 24-bit.
  RgbImage Capture() { return backend_.ReadPixels(); }
  const RenderFrame& lastFrame() const { return frame_; }
  RenderBackend& backend() { return backend_; }

 private:
  struct Gathered;
  // The stages of Prepare, in their order.
  Camera* PickCamera() const;
  void BeginFrame(const Camera& camera);
  void GatherLights();
  void FillBackground(const Camera& camera);
  void GatherDraws(const Camera& camera);
  void AddMesh(const Renderer& r, const std::shared_ptr<Mesh>& mesh, const std::vector<float>* weights,
               const Mat4& model, uint32_t lightMask);
  void AddLine(const LineRenderer& lr, const Mat4& model);
  void AddText(const TextMesh& tm, const Mat4& model);
  void SortTransparent();
  void GatherFlares(const Camera& camera);
  void FitShadowMap();
  Bounds MeshBounds(const std::shared_ptr<Mesh>& mesh);
  void FitShadow(const Vec3& lightDir);

  World& world_;
  RenderBackend& backend_;
  RenderSettings& settings_;
  std::unique_ptr<Gathered> gathered_;
  Weak<Camera> camera_;
  CameraImage* cameraImage_ = nullptr;
  const UiDrawList* ui_ = nullptr;
  int hook_ = 0;
  bool onlyWhenAsked_ = false;
  long long lastDrawn_ = 0;
  // What RenderIfChanged drew last (empty once anything else drew), and with how many samples.
  FrameSignature shown_, fresh_;
  int shownSamples_ = 0;
  RenderFrame frame_;
  BackgroundDraw background_;
  Material defaultMaterial_;
  struct BoundsEntry {
    std::weak_ptr<Mesh> mesh;
    uint64_t version = 0;
    Bounds bounds;
  };
  std::map<const Mesh*, BoundsEntry> bounds_;
};

}  // namespace platform
