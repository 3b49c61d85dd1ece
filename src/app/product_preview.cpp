#include "app/product_preview.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/ar/environment.h"
#include "platform/content/asset_database.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/primitives.h"
#include "platform/render/render_backend.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"
#include "platform/render/renderers.h"
#include "platform/render/synthetic_environment_image.h"
#include "platform/runtime/world.h"
#include "platform/scene/node.h"
#include "sun/sun_light.h"
#include "sun/sun_light_calculation.h"
#include "sun/sun_types.h"

namespace parvel {

using platform::Mat4;
using platform::Node;
using platform::Vec3;
using platform::Vec4;

// Built on the first call and kept from then on. An entry's position is its family number; the
// colour sets are the frame's first, then the covering's.
const std::vector<ProductFamilyLimits>& StandInFamilies() {
  static const std::vector<Vec4> frames = {{0.22f, 0.23f, 0.25f, 1.f},
                                           {0.95f, 0.95f, 0.93f, 1.f},
                                           {0.70f, 0.71f, 0.72f, 1.f},
                                           {0.42f, 0.32f, 0.22f, 1.f}};
  // Equal limits pin a dimension: a blind is 0.15 m deep and an awning 0.3 m high whatever is
  // asked, and BuildStandIn does not read those two.
  static const std::vector<ProductFamilyLimits> families = {
      {"external blind",
       {2.f, 1.8f, 0.15f},
       {0.6f, 0.6f, 0.15f},
       {4.f, 3.5f, 0.15f},
       2,
       {frames, {{0.55f, 0.56f, 0.58f, 1.f}, {0.90f, 0.88f, 0.82f, 1.f}, {0.30f, 0.31f, 0.33f, 1.f}}}},
      {"awning",
       {3.f, 0.3f, 2.f},
       {1.5f, 0.3f, 1.f},
       {6.f, 0.3f, 3.5f},
       2,
       {frames, {{0.80f, 0.20f, 0.18f, 1.f}, {0.92f, 0.88f, 0.75f, 1.f}, {0.20f, 0.35f, 0.60f, 1.f}}}},
      {"pergola",
       {3.f, 2.5f, 3.f},
       {2.f, 2.2f, 2.f},
       {6.f, 3.f, 5.f},
       2,
       {frames, {{0.85f, 0.85f, 0.83f, 1.f}, {0.35f, 0.36f, 0.38f, 1.f}}}},
  };
  return families;
}

namespace {

struct Builder {
  Node* root = nullptr;
  std::shared_ptr<platform::Mesh> box = platform::MakeBoxMesh();
  std::shared_ptr<platform::Material> frame, covering;

  // Adds one box under the product's node. The size goes in as the node's scale, so that all parts
  // share one mesh; pitch is in degrees about the x axis.
  void Part(const Vec3& center, const Vec3& size, const std::shared_ptr<platform::Material>& m,
            float pitch = 0.f) {
    Node* n = root->AddChild("part");
    n->SetLocalPosition(center);
    n->SetLocalRotation(platform::math::AngleAxis(pitch, platform::math::kRight));
    n->SetLocalScale(size);
    auto* r = n->AddComponent<platform::MeshRenderer>();
    r->mesh = box;
    r->materials = {m};
  }
};

// The product's local frame: x along the wall, y up from the ground, -z out of the wall.
void BuildStandIn(Builder& b, int family, int product, const Vec3& s) {
  if (family == 0) {
    const float bottom = 0.9f, top = bottom + s.y;
    b.Part({0.f, top + 0.1f, -0.11f}, {s.x + 0.04f, 0.2f, 0.2f}, b.frame);
    const float pitch = product == 0 ? 0.08f : 0.11f;
    // Slats run down from half a pitch below the top. A height of 1.8 m and a pitch of 0.11 m give
    // 16 slats, from 2.645 down to 0.995 m. Each covers 85 % of its pitch before the tilt.
    for (float y = top - pitch * 0.5f; y > bottom; y -= pitch)
      b.Part({0.f, y, -0.08f}, {s.x - 0.06f, pitch * 0.85f, 0.012f}, b.covering, 12.f);
    for (float x : {-0.5f, 0.5f})
      b.Part({x * (s.x - 0.02f), bottom + s.y * 0.5f, -0.08f}, {0.04f, s.y, 0.06f}, b.frame);
  } else if (family == 1) {
    const float mount = 2.7f;
    b.Part({0.f, mount, -0.1f}, {s.x, 0.18f, 0.2f}, b.frame);
    // The fabric falls 15 degrees towards the front: 2 m of depth drop it 0.536 m and need 2 / cos
    // 15 = 2.071 m along the slope. The front bar and arms are placed from the same drop, so every
    // 15 here must change together.
    const float drop = std::tan(15.f * platform::math::kDeg2Rad) * s.z;
    b.Part({0.f, mount - drop * 0.5f - 0.05f, -0.2f - s.z * 0.5f},
           {s.x - 0.05f, 0.01f, s.z / std::cos(15.f * platform::math::kDeg2Rad)}, b.covering, -15.f);
    b.Part({0.f, mount - drop - 0.08f, -0.2f - s.z}, {s.x, 0.08f, 0.08f}, b.frame);
    // Product 1 adds a strip of covering that hangs at the front bar.
    if (product == 1) b.Part({0.f, mount - drop - 0.2f, -0.24f - s.z}, {s.x, 0.22f, 0.005f}, b.covering);
    for (float x : {-0.4f, 0.4f})
      b.Part({x * s.x, mount - drop * 0.5f - 0.1f, -0.2f - s.z * 0.5f}, {0.04f, 0.04f, s.z}, b.frame, -15.f);
  } else {
    for (float x : {-0.5f, 0.5f}) {
      // Posts are set in by half their 0.12 m thickness, so that their outer faces match the size:
      // 3 m of width puts the centres 1.44 m either side.
      b.Part({x * (s.x - 0.12f), s.y * 0.5f, -s.z + 0.06f}, {0.12f, s.y, 0.12f}, b.frame);
      b.Part({x * (s.x - 0.12f), s.y - 0.1f, -s.z * 0.5f}, {0.12f, 0.2f, s.z}, b.frame);
    }
    b.Part({0.f, s.y - 0.1f, -s.z + 0.06f}, {s.x, 0.2f, 0.12f}, b.frame);
    b.Part({0.f, s.y - 0.1f, -0.06f}, {s.x, 0.2f, 0.12f}, b.frame);
    const float louver = product == 0 ? 0.f : 35.f;
    // One louvre every 0.2 m: a depth of 3 m gives 14, at -0.2 to -2.8 m. They are 0.24 m narrower
    // than the pergola to fit between the two side beams.
    for (float z = -0.2f; z > -s.z + 0.15f; z -= 0.2f)
      b.Part({0.f, s.y - 0.08f, z}, {s.x - 0.24f, 0.03f, 0.17f}, b.covering, louver);
  }
}

float Clamp(float v, float lo, float hi, const char* what, std::vector<std::string>& notes) {
  // A width of 7 m asked of an awning comes back as 6 m with a note; a value within the limits
  // adds none.
  const float c = std::clamp(v, lo, hi);
  if (c != v)
    notes.push_back(
        fmt::format("{} {:.2f} m is outside {:.2f} to {:.2f} m: using {:.2f} m", what, v, lo, hi, c));
  return c;
}

}  // namespace

ProductPreviewResult RenderProductPreview(const ProductPreviewRequest& q, platform::RenderBackend& backend) {
  const auto& families = StandInFamilies();
  if (q.family < 0 || q.family >= static_cast<int>(families.size()))
    throw std::invalid_argument(
        fmt::format("no product family {} (there are {})", q.family, families.size()));
  const ProductFamilyLimits& fam = families[static_cast<size_t>(q.family)];
  if (q.product < 0 || q.product >= fam.products)
    throw std::invalid_argument(fmt::format("family {} ({}) has no product {} (it has {})", q.family,
                                            fam.name, q.product, fam.products));
  if (q.width <= 0 || q.height <= 0 || q.width > 8192 || q.height > 8192)
    throw std::invalid_argument(
        fmt::format("a picture of {} x {} pixels cannot be made (1 to 8192 each)", q.width, q.height));
  // A set that the request does not mention keeps scheme 0.
  std::vector<int> chosen(fam.colorSets.size(), 0);
  for (const auto& [set, index] : q.schemes) {
    if (set < 0 || set >= static_cast<int>(fam.colorSets.size()))
      throw std::invalid_argument(
          fmt::format("family {} has no colour set {} (it has {})", q.family, set, fam.colorSets.size()));
    const auto& schemes = fam.colorSets[static_cast<size_t>(set)];
    if (index < 0 || index >= static_cast<int>(schemes.size()))
      throw std::invalid_argument(
          fmt::format("colour set {} has no scheme {} (it has {})", set, index, schemes.size()));
    chosen[static_cast<size_t>(set)] = index;
  }

  ProductPreviewResult result;
  const Vec3 want = q.size.value_or(fam.defaultSize);
  // One statement each, so that the notes come in the order width, height, depth.
  result.size.x = Clamp(want.x, fam.minSize.x, fam.maxSize.x, "width", result.notes);
  result.size.y = Clamp(want.y, fam.minSize.y, fam.maxSize.y, "height", result.notes);
  result.size.z = Clamp(want.z, fam.minSize.z, fam.maxSize.z, "depth", result.notes);

  const platform::Environment yard =
      platform::Environment::Load(q.contentRoot / "environments" / (q.yard + ".json"));
  const platform::EnvironmentBox& facade = yard.facade();
  platform::World world;
  Node* root = world.CreateGroup("AR");

  Node* camNode = root->AddChild("AR Camera");
  camNode->SetPosition(yard.startPose.position);
  camNode->SetRotation(yard.startPose.rotation());
  auto* camera = camNode->AddComponent<platform::Camera>();
  camera->pixelWidth = q.width;
  camera->pixelHeight = q.height;

  // The product stands against the facade's front face, centred on it, on the ground.
  const platform::Quat wallRotation = facade.rotation();
  // Half the facade's thickness along its local -z leads from the centre to the front face: 0.2 m
  // for a thickness of 0.4 m.
  const Vec3 wallFront = facade.center + wallRotation * Vec3(0.f, 0.f, -facade.size.z * 0.5f);
  const float groundY = yard.ground.center.y;
  Node* product = root->AddChild("Product");
  product->SetPosition(Vec3(wallFront.x, groundY, wallFront.z));
  product->SetRotation(wallRotation);
  // The shadow catchers become children of this node too, so hiding the product also takes its
  // shadows out of the picture.
  product->SetActive(q.drawProduct);
  Builder b;
  b.root = product;
  b.frame = std::make_shared<platform::Material>();
  b.frame->SetColor(fam.colorSets[0][static_cast<size_t>(chosen[0])]);
  b.covering = std::make_shared<platform::Material>();
  b.covering->SetColor(fam.colorSets[1][static_cast<size_t>(chosen[1])]);
  BuildStandIn(b, q.family, q.product, result.size);
  // Runs before the catchers are added, so it changes only the product's own parts; the true also
  // reaches those of a hidden product.
  if (!q.productShadows)
    for (auto* r : product->GetComponentsInChildren<platform::MeshRenderer>(true))
      r->shadowCasting = platform::ShadowCasting::Off;

  // Shadow catchers: the ground in front of the wall and the wall itself.
  auto catcher = std::make_shared<platform::Material>();
  catcher->shader = "ShadowCatcher";
  Node* ground = product->AddChild("Ground shadow");
  // At 8 m deep and centred 4 m out, the plane starts at the wall line.
  ground->SetLocalPosition({0.f, 0.002f, -4.f});
  auto* g = ground->AddComponent<platform::MeshRenderer>();
  g->mesh = platform::MakePlaneMesh({result.size.x + 10.f, 8.f});
  g->materials = {catcher};
  Node* wall = product->AddChild("Wall shadow");
  wall->SetLocalPosition({0.f, facade.size.y * 0.5f, -0.002f});
  auto* w = wall->AddComponent<platform::MeshRenderer>();
  w->mesh = platform::MakeQuadMesh({facade.size.x, facade.size.y});
  w->materials = {catcher};

  // The sun of the day and hour at the yard's place.
  platform::AssetDatabase db(q.contentRoot);
  RegisterSunTypes(db);
  const auto sunData = db.TryReadResourceText(SunLight::kSunDataResource);
  if (!sunData)
    throw std::runtime_error(std::string("the sun data resource \"") + SunLight::kSunDataResource +
                             "\" is missing");
  auto calc = SunLightCalculation::CreateFromJSON(*sunData);
  Node* sun = root->AddChild("Sun");
  if (auto made = calc->CreateSceneLight(Vec3(0.f), 0xFFFFFFFFu, *sun, db)) sun->AddChild(std::move(made));
  // Whole hours of offset from longitude alone, 15 degrees to the hour: 11.6 gives 0.77, rounded
  // to 1. National zones and summer time do not enter.
  const float utc = std::round(static_cast<float>(yard.place.longitude) / 15.f);
  // The scene light's forward follows the azimuth it is given, while light travels away from the
  // sun: the sun's bearing from the yard's north is turned by half a turn for the light.
  calc->SetSun(static_cast<float>(yard.place.latitude), static_cast<float>(yard.place.longitude), utc,
               q.dayOfYear, q.timeInHours, yard.northYaw + 180.f, 0.f, 0.f, false);

  platform::RenderSettings settings;
  settings.sun = calc->sceneLight;
  platform::SyntheticEnvironmentImage image(platform::SyntheticEnvironment::FromYard(yard));
  platform::RenderSystem system(world, backend, settings);
  system.SetCamera(camera);
  system.SetCameraImage(&image);
  world.Step();  // components come alive
  system.RenderNow();
  result.image = system.Capture();

  // The corners start inside out, so that the first part's bounds replace both.
  Vec3 lo(1e30f), hi(-1e30f);
  for (auto* r : product->GetComponentsInChildren<platform::MeshRenderer>(true)) {
    // The catchers reach far beyond the product and would distort its centre and extents.
    if (r->materials[0]->shader == "ShadowCatcher") continue;
    const auto bounds = r->WorldBounds();
    lo = glm::min(lo, bounds.min());
    hi = glm::max(hi, bounds.max());
  }
  result.productCenter = (lo + hi) * 0.5f;
  result.productExtents = (hi - lo) * 0.5f;
  const Vec3 px = camera->WorldToScreenPoint(result.productCenter);
  // The y axis is turned over: 400 in a picture 1920 high becomes 1520.
  result.productPixel = platform::Vec2(px.x, static_cast<float>(q.height) - px.y);
  return result;
}

}  // namespace parvel
