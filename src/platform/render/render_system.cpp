/*
 * Turns what the scene's components enlisted into one RenderFrame and hands it to the backend.
 * Prepare runs the stages in a fixed order, each writing into frame_ and into the working lists of
 * Gathered that later stages read: lights come before the background and the draws, and the shadow
 * map is fitted once the draw lists are final. The frame hook, RenderNow and RenderIfChanged all
 * go through Prepare and differ only in when they draw. List storage moves from frame to frame, so
 * a slot still holds old values until it is filled again.
 */
#include "platform/render/render_system.h"

#include <algorithm>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/light.h"
#include "platform/render/renderers.h"
#include "platform/runtime/world.h"
#include "platform/scene/node.h"
#include "platform/scene/scene_host.h"

namespace platform {

namespace {
// A layer outside 0 to 31 yields no bit, so it matches no culling mask and its renderer is
// skipped; shifting by such a number would be undefined. Layer 5 gives 32.
uint32_t LayerBit(int layer) {
  return layer >= 0 && layer < 32 ? 1u << layer : 0u;
}
bool Live(const Component* c) {
  return c && c->enabled() && c->node() && c->node()->activeInHierarchy();
}

// The next element of a list whose elements keep their own storage (points, weights, text) from
// frame to frame; the list is cut to the elements used once the frame is gathered.
template <typename T>
T& NextSlot(std::vector<T>& list, size_t& used) {
  // The slot may hold last frame's element, so the caller must set every field. The reference
  // lasts only until the next call on the same list, since growing can move the elements.
  if (used == list.size()) list.emplace_back();
  return list[used++];
}

// Box around the eight transformed corners, so it still holds the shape after a rotation but may
// be looser: a square of half size 1 turned by 45 degrees gets half size 1.41.
Bounds Transform(const Bounds& local, const Mat4& m) {
  Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (int i = 0; i < 8; ++i) {
    // The bits of i pick the signs: i = 5 (binary 101) is the corner at +x, -y, +z.
    const Vec3 corner =
        local.center + local.extents * Vec3(i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? 1.f : -1.f);
    const Vec3 w(m * Vec4(corner, 1.f));
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}
}  // namespace

// Per-frame working state shared by the stages. Index i means the same light in frameLights, in
// the frame's lights and as bit i of a draw's lightMask, so the two lists must be filled and cut
// together.
struct RenderSystem::Gathered {
  // What the scene's components enlisted (made by the world on first use; the world outlives us).
  ComponentList<Renderer>* renderers = nullptr;
  ComponentList<Light>* lights = nullptr;
  ComponentList<LensFlare>* flares = nullptr;
  ComponentList<Camera>* cameras = nullptr;
  // Working lists of the frame, kept for their storage.
  std::vector<Light*> frameLights;
  // Distance from the camera and index into the frame's transparent list.
  std::vector<std::pair<float, size_t>> order;
  std::vector<MeshDraw> sorted;
  std::vector<Bounds> casters, receivers;
  const Light* sun = nullptr;
  // Null when no light casts shadows this frame; FitShadowMap then does nothing.
  const Light* shadowLight = nullptr;
  LightDraw key;
  // Slots of the frame's lists used so far.
  size_t catchers = 0, opaque = 0, transparent = 0, lines = 0, texts = 0;
};

// World, backend and settings are held by reference and must outlive this object; the destructor
// still reaches into the world when a hook is set.
RenderSystem::RenderSystem(World& world, RenderBackend& backend, RenderSettings& settings)
    : world_(world), backend_(backend), settings_(settings), gathered_(std::make_unique<Gathered>()) {
  defaultMaterial_.name = "default";
  gathered_->renderers = &world.List<Renderer>();
  gathered_->lights = &world.List<Light>();
  gathered_->flares = &world.List<LensFlare>();
  gathered_->cameras = &world.List<Camera>();
}

// The hook captures this object, so it must be gone before the members are.
RenderSystem::~RenderSystem() {
  Detach();
}

void RenderSystem::Attach() {
  // A hook id of 0 means not attached; a second Attach would otherwise draw each frame twice.
  if (hook_) return;
  hook_ = world_.AddFrameHook(FramePhase::Render, [this] {
    // Prepare stands first in the condition so that lastFrame() is refreshed even when nobody
    // asked for the picture and nothing is drawn.
    if (Prepare() && (!onlyWhenAsked_ || world_.framePictureRequested())) {
      backend_.Render(frame_);
      lastDrawn_ = world_.clock().frameCount;
      // The screen no longer shows what RenderIfChanged drew, so its record is dropped and its
      // next call draws.
      shown_.Clear();
    }
  });
}

void RenderSystem::Detach() {
  if (hook_) world_.RemoveFrameHook(hook_);
  hook_ = 0;
}

// Caches local bounds by mesh address. A freed mesh's address can be reused by a new one, so the
// weak pointer is compared as well; the version catches edits to the same mesh. A new entry has an
// empty weak pointer and is therefore computed at once. The mesh must not be null, which AddMesh
// ensures for the frame's draws.
Bounds RenderSystem::MeshBounds(const std::shared_ptr<Mesh>& mesh) {
  auto& e = bounds_[mesh.get()];
  if (e.mesh.lock() != mesh || e.version != mesh->version) {
    e.mesh = mesh;
    e.version = mesh->version;
    e.bounds = mesh->ComputeBounds();
  }
  return e.bounds;
}

bool RenderSystem::RenderNow() {
  if (!Prepare()) return false;
  backend_.Render(frame_);
  lastDrawn_ = world_.clock().frameCount;
  shown_.Clear();
  return true;
}

bool RenderSystem::RenderIfChanged() {
  if (!Prepare()) return false;
  fresh_.Take(frame_);
  // A picture drawn with more samples than now asked for still counts as shown: 4 on screen
  // satisfies a request for 2, but a request for 8 draws again.
  if (!shown_.empty() && fresh_ == shown_ && frame_.msaaSamples <= shownSamples_) return false;
  backend_.Render(frame_);
  lastDrawn_ = world_.clock().frameCount;
  // Swapping makes the new signature the shown one and leaves the old one's storage for the next
  // comparison.
  shown_.swap(fresh_);
  shownSamples_ = frame_.msaaSamples;
  return true;
}

bool RenderSystem::Prepare() {
  // The lists below keep their storage from frame to frame: an idle frame allocates nothing.
  Camera* camera = PickCamera();
  // frame_ is left untouched here, so lastFrame() still holds the previous frame.
  if (!camera) return false;
  // The order matters: GatherLights needs the ambient light set by BeginFrame, FillBackground the
  // key light, GatherDraws the light list for its masks, and GatherFlares the sun direction.
  // FitShadowMap comes after SortTransparent, which drops fully faded surfaces, so these cast no
  // shadow.
  BeginFrame(*camera);
  GatherLights();
  FillBackground(*camera);
  GatherDraws(*camera);
  SortTransparent();
  GatherFlares(*camera);
  FitShadowMap();
  return true;
}

// A chosen camera that is disabled or inactive is passed over for the first one in scene order,
// and is used again once it is live.
Camera* RenderSystem::PickCamera() const {
  Camera* camera = camera_.get();
  if (camera && Live(camera)) return camera;
  const auto cameras = gathered_->cameras->InSceneOrder();
  return cameras.empty() ? nullptr : cameras[0];
}

// Starts from a default frame, so that shadow, sky and background of the last frame cannot leak
// into this one; just the lists' storage is carried over.
void RenderSystem::BeginFrame(const Camera& camera) {
  RenderFrame& f = frame_;
  {
    // A fresh frame that takes over the last one's lists.
    RenderFrame fresh;
    fresh.lights.swap(f.lights);
    fresh.catchers.swap(f.catchers);
    fresh.opaque.swap(f.opaque);
    fresh.transparent.swap(f.transparent);
    fresh.lines.swap(f.lines);
    fresh.texts.swap(f.texts);
    fresh.flares.swap(f.flares);
    f = std::move(fresh);
  }
  // These two lists are filled by push_back and so must start empty. The others are overwritten
  // slot by slot and cut to length in GatherDraws.
  f.lights.clear();
  f.flares.clear();
  f.width = camera.pixelWidth;
  f.height = camera.pixelHeight;
  f.view = camera.ViewMatrixGL();
  f.projection = camera.ProjectionMatrixGL();
  f.cameraPosition = camera.node()->position();
  f.clearColor = camera.backgroundColor;
  f.msaaSamples = settings_.msaaSamples;
  f.ambient = Vec3(settings_.ambientLight);
  f.ui = ui_;
}

// Fills frameLights and the frame's lights in step with directional lights alone, then chooses the
// shadow light, the sun direction and the key light from them.
void RenderSystem::GatherLights() {
  Gathered& g = *gathered_;
  RenderFrame& f = frame_;
  const auto live = g.lights->InSceneOrder();
  // Lights: the sun first when it is live, so that it keeps the shadow.
  std::vector<Light*>& lights = g.frameLights;
  lights.clear();
  // The settings hold a plain pointer: it counts only when it is one of the live lights, so a sun
  // released since is never touched.
  Light* sun = nullptr;
  for (Light* l : live)
    if (l == settings_.sun) sun = l;
  g.sun = sun;
  if (sun && sun->type == LightType::Directional) lights.push_back(sun);
  for (Light* l : live)
    if (l != sun && l->type == LightType::Directional) lights.push_back(l);
  // The cut falls on the end of the list, so a directional sun, being first, survives it.
  if (lights.size() > static_cast<size_t>(RenderFrame::kMaxLights)) lights.resize(RenderFrame::kMaxLights);
  for (Light* l : lights)
    f.lights.push_back({glm::normalize(l->node()->forward()), Vec3(l->color) * l->intensity});
  // Cleared first because it would otherwise keep last frame's light. The first light that wants
  // shadows, has some strength and is not black wins.
  g.shadowLight = nullptr;
  // A light that gives no light (the sun below the horizon) casts no shade either.
  for (size_t i = 0; i < lights.size(); ++i)
    if (lights[i]->shadows != LightShadows::None && lights[i]->shadowStrength > 0.f &&
        std::max({f.lights[i].color.x, f.lights[i].color.y, f.lights[i].color.z}) > 0.f) {
      g.shadowLight = lights[i];
      f.shadow.light = static_cast<int>(i);
      break;
    }
  // A sun that is not directional still gives the direction, though it is not among the frame's
  // lights. With no light at all the frame's default direction stays.
  const Light* sunLight = sun ? sun : (lights.empty() ? nullptr : lights[0]);
  if (sunLight) f.sunDirection = glm::normalize(sunLight->node()->forward());

  // The key light: the first that lights any layer (the sky's own sun lights none).
  g.key = LightDraw{f.sunDirection, Vec3(0.f)};
  for (size_t i = 0; i < lights.size(); ++i)
    if (lights[i]->cullingMask != 0u) {
      g.key = f.lights[i];
      break;
    }
  // Uses the key light, so it must follow the search above.
  f.groundLight = GroundLight(f.ambient, g.key);
}

// The choices exclude each other in this order: transparent, camera image, sky material. When none
// applies, the camera's background colour set in BeginFrame remains.
void RenderSystem::FillBackground(const Camera& camera) {
  RenderFrame& f = frame_;
  f.clearTransparent = settings_.transparentBackground;
  if (f.clearTransparent) {
    f.clearColor = Vec4(0.f);
  } else if (cameraImage_) {
    cameraImage_->Fill(camera, background_);
    if (background_.litByScene) {
      background_.light = gathered_->key;
      background_.ambient = f.ambient;
      // The tint multiplies in place on a member that lives on between frames, so Fill has to
      // write the colours anew each time, or tints would pile up: 0.5 would act as 0.25 on the
      // second frame.
      background_.skyZenith = Vec4(Vec3(background_.skyZenith) * settings_.skyZenithTint, 1.f);
      background_.skyHorizon = Vec4(Vec3(background_.skyHorizon) * settings_.skyHorizonTint, 1.f);
      background_.drawSun = true;
    }
    f.background = &background_;
  } else if (settings_.skybox && settings_.skybox->shader == ShaderKind::Sky) {
    // The frame holds a plain pointer; the settings keep the material alive.
    f.sky = settings_.skybox.get();
  }
}

void RenderSystem::GatherDraws(const Camera& camera) {
  Gathered& g = *gathered_;
  RenderFrame& f = frame_;
  // The counters restart while the lists keep their old elements, which NextSlot hands out again.
  g.catchers = g.opaque = g.transparent = g.lines = g.texts = 0;
  const uint32_t cameraMask = camera.cullingMask;
  const std::vector<Light*>& lights = g.frameLights;
  for (Renderer* r : g.renderers->InSceneOrder()) {
    const uint32_t bit = LayerBit(r->node()->layer());
    if (!(cameraMask & bit)) continue;
    uint32_t lightMask = 0;
    // Bit i stands for light i: if lights 0 and 2 light this layer, the mask is 5.
    for (size_t i = 0; i < lights.size(); ++i)
      if (lights[i]->cullingMask & bit) lightMask |= 1u << i;
    const Mat4 model = r->node()->localToWorld();
    switch (r->kind()) {
      case RendererKind::Mesh:
        // The casts here and below rest on kind() alone, so a class must report the kind of its
        // own type.
        AddMesh(*r, static_cast<MeshRenderer*>(r)->mesh, nullptr, model, lightMask);
        break;
      case RendererKind::Skinned: {
        auto* sr = static_cast<SkinnedMeshRenderer*>(r);
        AddMesh(*r, sr->mesh, &sr->blendShapeWeights, model, lightMask);
        break;
      }
      case RendererKind::Line:
        AddLine(*static_cast<LineRenderer*>(r), model);
        break;
      case RendererKind::Text:
        AddText(*static_cast<TextMesh*>(r), model);
        break;
      case RendererKind::Other:
        break;
    }
  }
  // Drops the slots left over from a fuller frame: with 10 lines last time and 7 now, the last 3
  // go.
  f.catchers.resize(g.catchers);
  f.opaque.resize(g.opaque);
  f.transparent.resize(g.transparent);
  f.lines.resize(g.lines);
  f.texts.resize(g.texts);
}

void RenderSystem::AddLine(const LineRenderer& lr, const Mat4& model) {
  // Leaving before NextSlot matters: a slot taken but not filled would show an old line.
  if (lr.positions.size() < 2) return;
  LineDraw& d = NextSlot(frame_.lines, gathered_->lines);
  d.positions.assign(lr.positions.begin(), lr.positions.end());
  // The backend gets world positions in either case; local points are converted in the copy, not
  // in the component.
  if (!lr.useWorldSpace)
    for (auto& p : d.positions) p = Vec3(model * Vec4(p, 1.f));
  d.startWidth = lr.startWidth;
  d.endWidth = lr.endWidth;
  d.startColor = lr.startColor;
  d.endColor = lr.endColor;
  // Only the first material tints the line, multiplying both end colours.
  if (const auto m = lr.sharedMaterial(); m && m->HasProperty("_Color")) {
    d.startColor *= m->color();
    d.endColor *= m->color();
  }
  d.rendererId = lr.instanceId();
}

void RenderSystem::AddText(const TextMesh& tm, const Mat4& model) {
  if (tm.text.empty()) return;
  TextDraw& d = NextSlot(frame_.texts, gathered_->texts);
  d.text.assign(tm.text);
  d.characterSize = tm.characterSize;
  d.fontSize = tm.fontSize;
  d.anchor = tm.anchor;
  d.color = tm.color;
  d.backing = tm.backing;
  d.model = model;
  d.rendererId = tm.instanceId();
}

// Makes one draw per submesh and sorts each into catchers, blended or opaque by its material, so
// one mesh can land in several lists.
void RenderSystem::AddMesh(const Renderer& r, const std::shared_ptr<Mesh>& mesh,
                           const std::vector<float>* weights, const Mat4& model, uint32_t lightMask) {
  if (!mesh || mesh->positions.empty()) return;
  Gathered& g = *gathered_;
  RenderFrame& f = frame_;
  // A mesh without submeshes is drawn once, as submesh 0.
  const size_t subs = std::max<size_t>(mesh->submeshes.size(), 1);
  for (size_t s = 0; s < subs; ++s) {
    // When there are fewer materials than submeshes the last one is repeated: 3 submeshes with 2
    // materials use 0, 1, 1. An empty list or an empty slot falls back to the default material.
    const Material* m =
        r.materials.empty() ? &defaultMaterial_ : r.materials[std::min(s, r.materials.size() - 1)].get();
    if (!m) m = &defaultMaterial_;
    const bool catcher = m->shader == ShaderKind::ShadowCatcher;
    // The catcher test comes first, so a catcher with a blended material is still a catcher.
    MeshDraw& d = catcher                            ? NextSlot(f.catchers, g.catchers)
                  : m->alphaMode == AlphaMode::Blend ? NextSlot(f.transparent, g.transparent)
                                                     : NextSlot(f.opaque, g.opaque);
    d.mesh = mesh;
    d.submesh = s;
    // A plain pointer: the renderer's list must keep the material for as long as the frame is
    // used.
    d.material = m;
    d.model = model;
    d.lightMask = lightMask;
    d.castShadows = r.shadowCasting == ShadowCasting::On && !catcher;
    d.receiveShadows = r.receiveShadows;
    // Weights that are all zero count as none. The clearing is needed because the reused slot may
    // hold another mesh's weights.
    if (weights && std::any_of(weights->begin(), weights->end(), [](float w) { return w != 0.f; }))
      d.blendWeights.assign(weights->begin(), weights->end());
    else
      d.blendWeights.clear();
    d.rendererId = r.instanceId();
  }
}

void RenderSystem::SortTransparent() {
  RenderFrame& f = frame_;
  // A fully transparent surface draws nothing (a faded-out scene aid).
  std::erase_if(f.transparent, [](const MeshDraw& d) { return d.material->color().w <= 0.f; });
  // Blended surfaces are drawn back to front, by the distance of their bounds' centres (ties in
  // scene order).
  std::vector<std::pair<float, size_t>>& order = gathered_->order;
  order.clear();
  for (size_t i = 0; i < f.transparent.size(); ++i) {
    const Vec3 c = Transform(MeshBounds(f.transparent[i].mesh), f.transparent[i].model).center;
    order.emplace_back(glm::length(c - f.cameraPosition), i);
  }
  // The index settles equal distances, since std::sort does not keep their order: distances 5, 2,
  // 5 are drawn as 0, 2, 1.
  std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
    return a.first > b.first || (a.first == b.first && a.second < b.second);
  });
  std::vector<MeshDraw>& sorted = gathered_->sorted;
  sorted.resize(order.size());
  // Moving avoids copying each draw's weights; after the swap the emptied list becomes the working
  // list of the next frame.
  for (size_t i = 0; i < order.size(); ++i) sorted[i] = std::move(f.transparent[order[i].second]);
  f.transparent.swap(sorted);
}

void RenderSystem::GatherFlares(const Camera& camera) {
  RenderFrame& f = frame_;
  for (LensFlare* fl : gathered_->flares->InSceneOrder()) {
    // The flare sits where the sun is seen: opposite the direction its light travels.
    const Light* own = fl->node()->GetComponent<Light>();
    // A light on the flare's own node takes precedence over the sun direction.
    const Vec3 travel = own ? glm::normalize(own->node()->forward()) : f.sunDirection;
    const Vec3 v = camera.WorldToViewportPoint(f.cameraPosition - travel * 1000.f);
    // The centre may lie up to a quarter of the view outside the edge, so a flare does not vanish
    // the moment its centre leaves: x = -0.2 is kept, -0.3 is dropped.
    if (v.z > 0.f && v.x > -0.25f && v.x < 1.25f && v.y > -0.25f && v.y < 1.25f)
      f.flares.push_back({Vec2(v.x, v.y), fl->color, fl->brightness});
  }
}

void RenderSystem::FitShadowMap() {
  const Light* shadowLight = gathered_->shadowLight;
  // The shadow then stays as BeginFrame reset it.
  if (!shadowLight) return;
  RenderFrame& f = frame_;
  f.shadow.strength = shadowLight->shadowStrength;
  // A light that names its resolution keeps it; otherwise the settings decide.
  int size = settings_.shadowMapSize;
  switch (shadowLight->shadowResolution) {
    case LightShadowResolution::Low:
      size = 512;
      break;
    case LightShadowResolution::Medium:
      size = 1024;
      break;
    case LightShadowResolution::High:
      size = 2048;
      break;
    case LightShadowResolution::VeryHigh:
      size = 4096;
      break;
    case LightShadowResolution::FromQualitySettings:
      break;
  }
  // Keeps a zero or negative size from the settings from reaching the backend.
  f.shadow.mapSize = std::max(16, size);
  f.shadow.bias = settings_.shadowBias;
  f.shadow.normalBias = settings_.shadowNormalBias;
  FitShadow(f.lights[static_cast<size_t>(f.shadow.light)].direction);
}

// Builds an orthographic view along the light, which must be a unit direction. Casters set the
// width and height of the map so that texels are not spent on a wide floor; receivers only stretch
// its depth.
void RenderSystem::FitShadow(const Vec3& dir) {
  RenderFrame& f = frame_;
  // The map covers the casters across the light; in depth it reaches every receiver too.
  std::vector<Bounds>& casters = gathered_->casters;
  std::vector<Bounds>& receivers = gathered_->receivers;
  casters.clear();
  receivers.clear();
  for (const auto* list : {&f.opaque, &f.transparent})
    for (const auto& d : *list) {
      const Bounds b = Transform(MeshBounds(d.mesh), d.model);
      if (d.castShadows) casters.push_back(b);
      if (d.receiveShadows) receivers.push_back(b);
    }
  for (const auto& d : f.catchers) receivers.push_back(Transform(MeshBounds(d.mesh), d.model));
  // With nothing to cast, the map is not enabled.
  if (casters.empty()) return;
  Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (const auto& b : casters) {
    lo = glm::min(lo, b.min());
    hi = glm::max(hi, b.max());
  }
  const Vec3 center = (lo + hi) * 0.5f;
  // The lower limit keeps the eye apart from the centre even for a single point, where lookAt
  // would have no direction.
  const float radius = std::max(glm::length(hi - lo) * 0.5f, 0.01f);
  // Close to vertical the usual up vector is nearly parallel to the light and lookAt would break
  // down, so Z takes its place.
  const Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0.f, 0.f, 1.f) : math::kUp;
  // The eye's distance does not change the scale, as the projection has no perspective; it only
  // shifts the depths, which are measured below.
  const Mat4 view = glm::lookAt(center - dir * radius * 4.f, center, up);
  Vec3 llo(std::numeric_limits<float>::max()), lhi(std::numeric_limits<float>::lowest());
  const auto extend = [&](const Bounds& b, bool xy) {
    for (int i = 0; i < 8; ++i) {
      const Vec3 c = b.center + b.extents * Vec3(i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? 1.f : -1.f);
      const Vec3 l(view * Vec4(c, 1.f));
      if (xy) {
        llo = glm::min(llo, l);
        lhi = glm::max(lhi, l);
      } else {
        llo.z = std::min(llo.z, l.z);
        lhi.z = std::max(lhi.z, l.z);
      }
    }
  };
  for (const auto& b : casters) extend(b, true);
  for (const auto& b : receivers) extend(b, false);
  // Room at the edges, and a depth range that is never zero for flat casters. A radius of 2 gives
  // 0.15; view depths from -12 to -4 then become near 3.85 and far 12.15.
  const float pad = radius * 0.05f + 0.05f;
  // View space looks down -Z: near and far are the negated z range.
  const Mat4 proj =
      glm::ortho(llo.x - pad, lhi.x + pad, llo.y - pad, lhi.y + pad, -lhi.z - pad, -llo.z + pad);
  f.shadow.lightViewProjection = proj * view;
  f.shadow.enabled = true;
}

}  // namespace platform
