#include "composition/product_preview.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "composition/register_types.h"
#include "platform/ar/environment.h"
#include "platform/ar/synthetic_environment_image.h"
#include "platform/content/asset_database.h"
#include "platform/render/camera.h"
#include "platform/render/camera_image.h"
#include "platform/render/gltf_loader.h"
#include "platform/render/light.h"
#include "platform/render/mesh.h"
#include "platform/render/primitives.h"
#include "platform/render/render_backend.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"
#include "platform/render/renderers.h"
#include "platform/runtime/world.h"
#include "platform/scene/node.h"
#include "product/animation_identifier.h"
#include "product/product.h"
#include "product/product_family.h"
#include "sun/daylight.h"
#include "sun/sun_light.h"
#include "sun/sun_light_calculation.h"
#include "sun/sun_types.h"

namespace parvel {

using platform::Mat4;
using platform::Node;
using platform::Vec3;
using platform::Vec4;

namespace {

float Note(float want, float got, float lo, float hi, const char* what, std::vector<std::string>& notes) {
  if (std::abs(want - got) > 1e-3f)
    notes.push_back(
        fmt::format("{} {:.2f} m is outside {:.2f} to {:.2f} m: using {:.2f} m", what, want, lo, hi, got));
  return got;
}

// Where a customer would stand to look at the product: in front of it at eye height, far enough
// back that it fills a little over half of the picture's width. The phone tilts up as far as it
// may while the lowest thing to see (the wall's foot under the product, or the product's own foot
// in front) keeps a strip of ground below it for the shade, and the product stays near the middle:
// the picture is the product on the facade, not the lawn.
void AimAtProduct(platform::Camera& camera, const platform::Bounds& product, const Vec3& outward,
                  float groundY) {
  constexpr float kEyeHeight = 1.6f, kWidthShare = 0.6f;
  // Shares of the half height from the picture's centre: how far below it the lowest point may be
  // seen, and how far off it the product's centre.
  constexpr float kFootBelowCentre = 0.75f, kProductOffCentre = 0.2f;
  const float halfFov = glm::radians(std::min(camera.fieldOfView, 179.f)) * 0.5f;
  const Vec3 back = product.center - outward * product.extents.z;
  const Vec3 front = product.center + outward * product.extents.z;
  const float lo = product.center.y - product.extents.y;
  const auto widthShare = [&](float distance) {
    Vec3 eye = product.center + outward * distance;
    eye.y = groundY + kEyeHeight;
    // Angles above the horizontal, seen from the eye.
    const auto elevation = [&](const Vec3& p) {
      const Vec3 d = p - eye;
      return std::atan2(d.y, std::max(glm::length(Vec3(d.x, 0.f, d.z)), 1e-3f));
    };
    const float lowest = std::min(elevation({back.x, groundY, back.z}), elevation({front.x, lo, front.z}));
    // As high as the foot and the product's centre allow, the centre kept in the middle band.
    const float band = std::atan(kProductOffCentre * std::tan(halfFov));
    const float centre = elevation(product.center);
    const float pitch = std::max(
        std::min(lowest + std::atan(kFootBelowCentre * std::tan(halfFov)), centre + band), centre - band);
    const Vec3 flat = glm::normalize(Vec3(-outward.x, 0.f, -outward.z));
    camera.node()->SetPosition(eye);
    camera.node()->SetRotation(
        platform::math::LookRotation(flat * std::cos(pitch) + Vec3(0.f, std::sin(pitch), 0.f)));
    float left = 1e30f, right = -1e30f;
    for (int i = 0; i < 8; ++i) {
      const Vec3 c =
          product.center + product.extents * Vec3(i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? 1.f : -1.f);
      const Vec3 v = camera.WorldToViewportPoint(c);
      if (v.z <= 0.f) return 2.f;  // behind the eye: far too near
      left = std::min(left, v.x);
      right = std::max(right, v.x);
    }
    return right - left;
  };
  // The share falls as the distance grows: halve the bracket until it holds the wanted share.
  float nearD = 0.5f, farD = 60.f;
  for (int i = 0; i < 40; ++i) {
    const float mid = (nearD + farD) * 0.5f;
    (widthShare(mid) > kWidthShare ? nearD : farD) = mid;
  }
  widthShare(farD);
}

// Every shown vertex of the model, blend shapes applied, against the ground and the wall's face.
void MeasureGeometry(Node& product, float groundY, const Vec3& wallFront, const Vec3& outward,
                     ProductPreviewResult& out) {
  float lowest = 1e30f, deepest = 0.f;
  int triangles = 0, parts = 0;
  for (auto* r : product.GetComponentsInChildren<platform::Renderer>()) {
    if (!r->enabled() || !r->node()->activeInHierarchy()) continue;
    std::shared_ptr<platform::Mesh> mesh;
    const std::vector<float>* weights = nullptr;
    if (auto* m = dynamic_cast<platform::MeshRenderer*>(r)) mesh = m->mesh;
    if (auto* m = dynamic_cast<platform::SkinnedMeshRenderer*>(r)) {
      mesh = m->mesh;
      weights = &m->blendShapeWeights;
    }
    if (!mesh) continue;
    ++parts;
    for (const auto& sub : mesh->submeshes) triangles += static_cast<int>(sub.size() / 3);
    const Mat4 world = r->node()->localToWorld();
    for (size_t i = 0; i < mesh->positions.size(); ++i) {
      Vec3 p = mesh->positions[i];
      for (size_t b = 0; weights && b < weights->size() && b < mesh->blendShapes.size(); ++b)
        if (i < mesh->blendShapes[b].deltaPositions.size())
          p += mesh->blendShapes[b].deltaPositions[i] * ((*weights)[b] / 100.f);
      const Vec3 w(world * Vec4(p, 1.f));
      lowest = std::min(lowest, w.y - groundY);
      deepest = std::max(deepest, glm::dot(wallFront - w, outward));
    }
  }
  out.lowestAboveGround = parts ? lowest : 0.f;
  out.deepestBehindWall = deepest;
  out.triangles = triangles;
  out.drawnParts = parts;
}

}  // namespace

struct ProductPreviewScene::State {
  std::unique_ptr<platform::AssetDatabase> db;
  std::unique_ptr<Node> model;  // the template of a model file
  std::unique_ptr<platform::World> world;
  std::unique_ptr<SunLightCalculation> calc;
  platform::RenderSettings settings;
  std::unique_ptr<platform::CameraImage> image;
  std::unique_ptr<platform::RenderSystem> system;
  platform::RenderBackend* backend = nullptr;
  platform::Camera* camera = nullptr;
  platform::Node* root = nullptr;
  platform::Node* groundPicture = nullptr;
  platform::Quat wallRotation{1.f, 0.f, 0.f, 0.f};
  float latitude = 0.f, longitude = 0.f, utc = 0.f, north = 0.f;
  int dayOfYear = 1;
  int height = 1;
  ProductPreviewResult result;
};

ProductPreviewScene::ProductPreviewScene(const ProductPreviewRequest& q, platform::RenderBackend& backend)
    : s_(std::make_unique<State>()) {
  State& s = *s_;
  if (q.width <= 0 || q.height <= 0 || q.width > 8192 || q.height > 8192)
    throw std::invalid_argument(
        fmt::format("a picture of {} x {} pixels cannot be made (1 to 8192 each)", q.width, q.height));
  auto& db = *(s.db = std::make_unique<platform::AssetDatabase>(q.contentRoot));
  RegisterAllTypes(db);
  db.LoadAssets();
  const Node* prefab = nullptr;
  std::string modelName;
  if (!q.modelFile.empty()) {
    s.model = platform::LoadGltfModel(q.modelFile, db).root;
    prefab = s.model.get();
    modelName = q.modelFile.filename().string();
  } else {
    const auto families = db.All<ProductFamily>();
    if (families.empty())
      throw std::invalid_argument("the content folder " + q.contentRoot.string() +
                                  " has no product families: it is not a content folder, or its "
                                  "catalogue/ is empty");
    if (q.family < 0 || q.family >= static_cast<int>(families.size()))
      throw std::invalid_argument(
          fmt::format("no product family {} (there are {})", q.family, families.size()));
    const ProductFamily& family = *families[static_cast<size_t>(q.family)];
    if (q.product < 0 || q.product >= family.productsCount())
      throw std::invalid_argument(fmt::format("family {} ({}) has no product {} (it has {})", q.family,
                                              family.familyName(), q.product, family.productsCount()));
    prefab = &family.GetPrefab(q.product);
    modelName = family.familyName() + " " + std::to_string(q.product);
  }

  auto& result = s.result;
  platform::Environment yard =
      platform::Environment::Load(q.contentRoot / "environments" / (q.yard + ".json"));
  if (q.photo) {
    // The photo's house: the marked rectangle is the facade, on level ground at y = 0.
    const PreviewPhoto& p = *q.photo;
    if (!p.image) throw std::invalid_argument("the photo has no pixels");
    platform::EnvironmentBox wallBox;
    wallBox.name = "Photo wall";
    wallBox.facade = true;
    wallBox.size = Vec3(p.wallWidth, p.wallHeight, 0.3f);
    wallBox.center = Vec3(p.wallWidth * 0.5f, p.wallHeight * 0.5f, 0.15f);
    yard.house = {wallBox};
    yard.surfaces.clear();
    yard.ground.center = Vec3(p.wallWidth * 0.5f, 0.f, -10.f);
    yard.place = {p.latitude, p.longitude};
    // The face looks towards -Z: north lies `facing` degrees anticlockwise of it, seen from above.
    yard.northYaw = 180.f - p.facing;
    yard.startPose.position = p.cameraPosition;
  }
  const platform::EnvironmentBox& facade = yard.facade();
  if (!q.photo) {
    if (q.latitude) yard.place.latitude = *q.latitude;
    if (q.longitude) yard.place.longitude = *q.longitude;
    // The face looks along the facade's yaw turned from -Z.
    if (q.facing) yard.northYaw = facade.yaw + 180.f - *q.facing;
  }
  auto& world = *(s.world = std::make_unique<platform::World>());
  Node* root = world.CreateGroup("AR");

  Node* camNode = root->AddChild("AR Camera");
  camNode->SetPosition(yard.startPose.position);
  camNode->SetRotation(q.photo ? q.photo->cameraRotation : yard.startPose.rotation());
  auto* camera = camNode->AddComponent<platform::Camera>();
  camera->pixelWidth = q.width;
  camera->pixelHeight = q.height;
  if (q.photo) camera->fieldOfView = q.photo->verticalFov;

  Node* productNode = world.Instantiate(*prefab, root);
  auto* product = productNode->GetComponent<Product>();
  if (!product) throw std::runtime_error("the model of " + modelName + " carries no Product");
  product->SetSessionCamera(camera);
  product->ManualStart();

  std::vector<int> chosen(static_cast<size_t>(product->colorSchemesSetsCount()), 0);
  for (const auto& [set, index] : q.schemes) {
    if (set < 0 || set >= product->colorSchemesSetsCount())
      throw std::invalid_argument(
          fmt::format("this model has no colour set {} (it has {})", set, product->colorSchemesSetsCount()));
    const auto& schemes = product->GetColorSchemes(set);
    if (index < 0 || index >= static_cast<int>(schemes.size()))
      throw std::invalid_argument(
          fmt::format("colour set {} has no scheme {} (it has {})", set, index, schemes.size()));
    chosen[static_cast<size_t>(set)] = index;
  }

  // Size: the model's own limits clamp it, as when the user pinches.
  const Vec3 boxSize = product->size() / product->scale();
  Vec3 fallback(product->DefaultWidth(), boxSize.y, product->DefaultDepth());
  if (q.photo) {
    fallback.x = q.photo->wallWidth;
    if (q.family == 2 && q.modelFile.empty()) fallback.y = q.photo->wallHeight;
  }
  const Vec3 want = q.size.value_or(fallback);
  product->SetScale(want / boxSize);
  for (const AnimationIdentifier* id : product->animationIdentifiers())
    product->Animate(id, q.movement.value_or(1.f));
  const Vec3 got = product->size();
  result.size.x = Note(want.x, got.x, product->MinSize().x, product->MaxSize().x, "width", result.notes);
  result.size.y = Note(want.y, got.y, product->MinSize().y, product->MaxSize().y, "height", result.notes);
  result.size.z = Note(want.z, got.z, product->MinSize().z, product->MaxSize().z, "depth", result.notes);
  for (int set = 0; set < product->colorSchemesSetsCount(); ++set)
    product->ApplyColorScheme(
        product->GetColorSchemes(set)[static_cast<size_t>(chosen[static_cast<size_t>(set)])], set);
  if (!q.productShadows)
    for (auto* r : productNode->GetComponentsInChildren<platform::Renderer>(true))
      r->shadowCasting = platform::ShadowCasting::Off;

  // On the wall: forward to the camera's side, centred on the facade, its back against the wall,
  // on the ground or with its top at the mounting height.
  const platform::Quat wallRotation = facade.rotation();
  const Vec3 outward = wallRotation * Vec3(0.f, 0.f, -1.f);
  productNode->SetRotation(platform::math::LookRotation(outward));
  const float groundY = yard.ground.center.y;
  const float mountTop =
      q.photo ? groundY + facade.size.y : std::min(groundY + facade.size.y - 0.4f, groundY + 2.8f);
  const Vec3 wallFront = facade.center - outward * (-facade.size.z * 0.5f);
  Vec3 lo(1e30f), hi(-1e30f);
  const platform::Bounds box = product->bounds();
  for (int i = 0; i < 8; ++i) {
    const Vec3 c =
        box.center + box.extents * Vec3(i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? 1.f : -1.f);
    const Vec3 l = glm::inverse(wallRotation) * (c - wallFront);  // x along, y up, z into the wall
    lo = glm::min(lo, l);
    hi = glm::max(hi, l);
  }
  // A product hung from its top stops at the ground when it is taller than the mounting height.
  const float lift = product->isStickToGround()
                         ? groundY - (wallFront.y + lo.y)
                         : std::max(mountTop - (wallFront.y + hi.y), groundY - (wallFront.y + lo.y));
  const Vec3 shift = wallRotation * Vec3(-(lo.x + hi.x) * 0.5f, 0.f, -0.01f - hi.z) + Vec3(0.f, lift, 0.f);
  productNode->SetPosition(productNode->position() + shift);
  product->ManualUpdate();
  // The parts' update lays repeated parts out again over the whole size: the movements and the
  // colours of the copies come after it, as the app applies them after every size change.
  for (const AnimationIdentifier* id : product->animationIdentifiers())
    product->Animate(id, q.movement.value_or(1.f));
  for (int set = 0; set < product->colorSchemesSetsCount(); ++set)
    product->ApplyColorScheme(
        product->GetColorSchemes(set)[static_cast<size_t>(chosen[static_cast<size_t>(set)])], set);
  MeasureGeometry(*productNode, groundY, wallFront, outward, result);
  if (q.frameProduct) {
    const platform::Bounds b = product->bounds();
    const Vec3 toCamera = glm::normalize(wallRotation * Vec3(0.45f, 0.35f, -1.f));
    const float fov = glm::radians(std::min(camera->fieldOfView, 179.f));
    const float aspect = static_cast<float>(q.width) / static_cast<float>(q.height);
    const float halfAngle = std::min(fov, 2.f * std::atan(std::tan(fov * 0.5f) * aspect)) * 0.5f;
    const float distance = glm::length(b.extents) / std::sin(halfAngle);
    camNode->SetPosition(b.center + toCamera * distance);
    camNode->SetRotation(platform::math::LookRotation(-toCamera));
  }

  // Shadow catchers: the ground in front of the wall and the wall itself.
  auto catcher = std::make_shared<platform::Material>();
  catcher->shader = "ShadowCatcher";
  Node* catchers = root->AddChild("Shadows");
  catchers->SetPosition(Vec3(wallFront.x, groundY, wallFront.z));
  catchers->SetRotation(wallRotation);
  Node* ground = catchers->AddChild("Ground shadow");
  ground->SetLocalPosition({0.f, 0.002f, -4.f});
  auto* g = ground->AddComponent<platform::MeshRenderer>();
  g->mesh = platform::MakePlaneMesh({result.size.x + 10.f, 8.f});
  g->materials = {catcher};
  Node* wall = catchers->AddChild("Wall shadow");
  wall->SetLocalPosition({0.f, facade.size.y * 0.5f, -0.002f});
  auto* w = wall->AddComponent<platform::MeshRenderer>();
  w->mesh = platform::MakeQuadMesh({facade.size.x, facade.size.y});
  w->materials = {catcher};

  // The sun of the day and hour at the yard's place.
  const auto sunData = db.TryReadResourceText(SunLight::kSunDataResource);
  if (!sunData)
    throw std::runtime_error(std::string("the sun data resource \"") + SunLight::kSunDataResource +
                             "\" is missing");
  s.calc = SunLightCalculation::CreateFromJSON(*sunData);
  auto& calc = s.calc;
  Node* sun = root->AddChild("Sun");
  if (auto made = calc->CreateSceneLight(Vec3(0.f), 0xFFFFFFFFu, *sun, db)) sun->AddChild(std::move(made));
  const float utc = std::round(static_cast<float>(yard.place.longitude) / 15.f);
  // North as the heading controller passes it: the yard's north turned by half a turn, since the
  // scene light's forward follows the azimuth while light travels away from the sun.
  s.latitude = static_cast<float>(yard.place.latitude);
  s.longitude = static_cast<float>(yard.place.longitude);
  s.utc = utc;
  s.north = yard.northYaw + 180.f;
  s.dayOfYear = q.dayOfYear;
  calc->SetSun(s.latitude, s.longitude, utc, q.dayOfYear, q.timeInHours, s.north, 0.f, 0.f, false);

  auto& settings = s.settings;
  settings.msaaSamples = q.msaaSamples;
  settings.sun = calc->sceneLight;
  // The hour lights the yard, its sky and the product alike; a photo keeps its own light, the
  // product on it is lit by the hour and its shade falls on it.
  ApplyDaylight(*calc, 0.f, &settings);
  if (q.photo)
    s.image = std::make_unique<platform::TextureCameraImage>(q.photo->image);
  else
    s.image =
        std::make_unique<platform::SyntheticEnvironmentImage>(platform::SyntheticEnvironment::FromYard(yard));
  auto& image = *s.image;
  s.system = std::make_unique<platform::RenderSystem>(world, backend, settings);
  s.backend = &backend;
  s.camera = camera;
  s.root = root;
  s.wallRotation = wallRotation;
  s.height = q.height;
  auto& system = *s.system;
  system.SetCamera(camera);
  system.SetCameraImage(&image);
  world.Step();  // components come alive

  const platform::Bounds placed = product->bounds();
  result.wallOutward = outward;
  result.wallRight = glm::normalize(glm::cross(platform::math::kUp, outward));
  result.wallFoot = wallFront + result.wallRight * glm::dot(placed.center - wallFront, result.wallRight);
  result.wallFoot.y = groundY;
  result.productCenter = placed.center;
  result.productExtents = placed.extents;
  // By the product's box, so that the pose stays the same whatever the movement shows.
  if (q.aimAtProduct && !q.frameProduct && !q.photo) AimAtProduct(*camera, placed, outward, groundY);
  // Hidden only now, so that a picture without the product is taken from the same place.
  productNode->SetActive(q.drawProduct);
  const Vec3 px = camera->WorldToScreenPoint(result.productCenter);
  result.productPixel = platform::Vec2(px.x, static_cast<float>(q.height) - px.y);
  result.productPixelMin = platform::Vec2(1e30f);
  result.productPixelMax = platform::Vec2(-1e30f);
  for (int i = 0; i < 8; ++i) {
    const Vec3 c =
        placed.center + placed.extents * Vec3(i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? 1.f : -1.f);
    const Vec3 p = camera->WorldToScreenPoint(c);
    const platform::Vec2 onPicture(p.x, static_cast<float>(q.height) - p.y);
    result.productPixelMin = glm::min(result.productPixelMin, onPicture);
    result.productPixelMax = glm::max(result.productPixelMax, onPicture);
  }
}

ProductPreviewScene::~ProductPreviewScene() = default;

void ProductPreviewScene::RenderFrame() {
  s_->system->RenderNow();
}
platform::RgbImage ProductPreviewScene::Capture() {
  return s_->system->Capture();
}
const ProductPreviewResult& ProductPreviewScene::result() const {
  return s_->result;
}

float ProductPreviewScene::SetTimeOfDay(float hours) {
  State& s = *s_;
  s.calc->SetSun(s.latitude, s.longitude, s.utc, s.dayOfYear, hours, s.north, 0.f, 0.f, false);
  return s.calc->sunAltitude > 180.f ? s.calc->sunAltitude - 360.f : s.calc->sunAltitude;
}

Vec3 ProductPreviewScene::SunDirection() const {
  return -s_->calc->sceneLightTransform->forward();
}

platform::ShadowGridShade ProductPreviewScene::ShadeOfGrid(const platform::ShadowGrid& grid) {
  if (!s_->system->Prepare())
    return platform::ShadowGridShade(
        static_cast<size_t>(std::max(grid.columns, 0)) * static_cast<size_t>(std::max(grid.rows, 0)), 0);
  return s_->backend->ShadeOfGrid(s_->system->lastFrame(), grid);
}

void ProductPreviewScene::ShowOnGround(std::shared_ptr<platform::Texture> picture, const Vec3& centre,
                                       const platform::Vec2& size) {
  State& s = *s_;
  if (!picture) {
    if (s.groundPicture) s.groundPicture->SetActive(false);
    return;
  }
  if (!s.groundPicture) {
    s.groundPicture = s.root->AddChild("Ground picture");
    auto* r = s.groundPicture->AddComponent<platform::MeshRenderer>();
    auto material = std::make_shared<platform::Material>();
    material->shader = "Unlit";
    material->alphaMode = platform::AlphaMode::Blend;
    r->materials = {material};
    r->shadowCasting = platform::ShadowCasting::Off;
    r->receiveShadows = false;
  }
  auto* r = s.groundPicture->GetComponent<platform::MeshRenderer>();
  r->mesh = platform::MakePlaneMesh(size);
  r->materials.front()->SetMainTexture(std::move(picture));
  s.groundPicture->SetPosition(centre + Vec3(0.f, 0.004f, 0.f));
  s.groundPicture->SetRotation(s.wallRotation);
  s.groundPicture->SetActive(true);
}

void ProductPreviewScene::SetOverlay(const platform::UiDrawList* overlay) {
  s_->system->SetUiDrawList(overlay);
}

void ProductPreviewScene::LookFrom(const Vec3& eye, const Vec3& target) {
  s_->camera->node()->SetPosition(eye);
  s_->camera->node()->SetRotation(platform::math::LookRotation(target - eye));
}

platform::Vec2 ProductPreviewScene::PixelOf(const Vec3& world) const {
  const Vec3 p = s_->camera->WorldToScreenPoint(world);
  return platform::Vec2(p.x, static_cast<float>(s_->height) - p.y);
}

ProductPreviewResult RenderProductPreview(const ProductPreviewRequest& q, platform::RenderBackend& backend) {
  ProductPreviewScene scene(q, backend);
  scene.RenderFrame();
  ProductPreviewResult r = scene.result();
  r.image = scene.Capture();
  return r;
}

}  // namespace parvel
