#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ar/synthetic_environment_image.h"
#include "platform/log/log.h"
#include "platform/render/camera_image.h"
#include "platform/render/gles/program_variants.h"
#include "platform/render/ui_draw_list.h"
#include "render_fixture.h"

namespace platform::testing {
namespace {

using GlesRender = RenderFixture;

// The box is seen from a corner so that its -X and -Z faces both show; the light picks one.
TEST_F(GlesRender, LitBoxIsBrighterOnTheSideFacingTheLight) {
  struct Case {
    const char* name;
    Vec3 lightTravel;
    bool minusXBrighter;
  };
  const Case cases[] = {{"light from -X", {1.f, -0.3f, 0.25f}, true},
                        {"light from -Z", {0.25f, -0.3f, 1.f}, false}};
  AddCamera({-3.f, 2.f, -3.f}, {0.f, 0.f, 0.f});
  AddBox({0.f, 0.f, 0.f}, Vec3(1.f));
  Light* light = AddLight({1.f, 0.f, 0.f});
  light->shadows = LightShadows::None;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    light->node()->SetRotation(math::LookRotation(glm::normalize(c.lightTravel)));
    const RgbImage img = Render();
    const float minusX = LuminanceAt(img, {-0.5f, 0.f, 0.f}), minusZ = LuminanceAt(img, {0.f, 0.f, -0.5f});
    if (c.minusXBrighter)
      EXPECT_GT(minusX, minusZ + 0.15f);
    else
      EXPECT_GT(minusZ, minusX + 0.15f);
  }
}

// A light whose culling mask leaves out the box's layer does not light it.
TEST_F(GlesRender, LightCullingMaskFollowsTheNodeLayer) {
  AddCamera({-3.f, 2.f, -3.f}, {0.f, 0.f, 0.f});
  MeshRenderer* box = AddBox({0.f, 0.f, 0.f}, Vec3(1.f));
  box->node()->SetLayer(5);
  Light* light = AddLight(glm::normalize(Vec3(1.f, -0.3f, 0.25f)));
  light->shadows = LightShadows::None;
  const float lit = LuminanceAt(Render(), {-0.5f, 0.f, 0.f});
  light->cullingMask = ~(1u << 5);
  const float unlit = LuminanceAt(Render(), {-0.5f, 0.f, 0.f});
  EXPECT_GT(lit, unlit + 0.3f);
}

// A shadow catcher under a box on a grey camera image: darker in the shadow than beside it,
// untouched where lit; turning the sun's azimuth by 180 degrees moves the shadow across.
TEST_F(GlesRender, ShadowCatcherDarkensTheCameraImageWhereTheShadowFalls) {
  auto grey = std::make_shared<Texture>();
  grey->width = grey->height = 2;
  grey->rgba.assign(16, 128);
  TextureCameraImage image(grey);
  system_->SetCameraImage(&image);
  AddCamera({0.f, 6.f, -3.f}, {0.f, 0.f, 0.f}, 128, 128);
  AddBox({0.f, 0.5f, 0.f}, Vec3(1.f));
  Node* ground = root_->AddChild("Ground");
  auto* catcher = ground->AddComponent<MeshRenderer>();
  catcher->mesh = MakePlaneMesh({10.f, 10.f});
  catcher->materials = {MakeMaterial(Vec4(1.f), "ShadowCatcher")};
  Light* sun = AddLight({1.f, 0.f, 0.f});
  sun->shadowStrength = 0.8f;
  settings_.sun = sun;
  const float background = 128.f / 255.f;
  for (float azimuth : {90.f, 270.f}) {
    SCOPED_TRACE(azimuth);
    // Elevation 53 degrees; azimuth 90 travels towards +X, 270 towards -X.
    const float a = azimuth * math::kDeg2Rad;
    sun->node()->SetRotation(
        math::LookRotation(glm::normalize(Vec3(std::sin(a) * 0.6f, -0.8f, std::cos(a) * 0.6f))));
    const RgbImage img = Render();
    const float side = std::sin(a) > 0.f ? 1.f : -1.f;
    const float shadowed = LuminanceAt(img, {side * 0.95f, 0.f, 0.f}),
                lit = LuminanceAt(img, {-side * 0.95f, 0.f, 0.f});
    EXPECT_NEAR(lit, background, 0.03f);
    // The shade takes away the sun's share of the light on the ground (0.8 of it, at strength
    // 0.8) and keeps the sky's.
    const Vec3 sky(settings_.ambientLight), direct(0.8f);
    const Vec3 kept = (sky + direct * (1.f - 0.8f)) / (sky + direct);
    EXPECT_NEAR(shadowed, background * (0.2126f * kept.x + 0.7152f * kept.y + 0.0722f * kept.z), 0.04f);
  }
}

// Tiling repeats the texture: black-white stripes across a quad that fills the screen show
// twice the transitions per doubling.
TEST_F(GlesRender, MainTextureTilingMultipliesTheRepeats) {
  auto stripes = std::make_shared<Texture>();
  stripes->width = 2;
  stripes->height = 1;
  stripes->rgba = {0, 0, 0, 255, 255, 255, 255, 255};
  const float distance = 0.5f / std::tan(30.f * math::kDeg2Rad);  // 1 m high at 60 degrees
  AddCamera({0.f, 0.f, -distance}, {0.f, 0.f, 0.f}, 128, 128);
  Node* n = root_->AddChild("Quad");
  auto* quad = n->AddComponent<MeshRenderer>();
  quad->mesh = MakeQuadMesh({1.f, 1.f});
  quad->materials = {MakeMaterial(Vec4(1.f), "Unlit")};
  quad->materials[0]->SetMainTexture(stripes);
  for (int repeats : {1, 2, 4}) {
    SCOPED_TRACE(repeats);
    quad->materials[0]->mainTextureScale = Vec2(static_cast<float>(repeats), 1.f);
    const RgbImage img = Render();
    int transitions = 0;
    for (int x = 3; x < img.width - 3; ++x)
      transitions += (img.At(x, 64).x > 0.5f) != (img.At(x - 1, 64).x > 0.5f);
    EXPECT_EQ(transitions, 2 * repeats - 1);
  }
}

// Blend-shape weights move the vertices; changing a weight back restores the mesh (no stale upload).
TEST_F(GlesRender, BlendShapeWeightsMoveTheMesh) {
  AddCamera({0.f, 0.f, -3.f}, {0.f, 0.f, 0.f}, 64, 64);
  auto mesh = MakeQuadMesh({1.f, 1.f});
  mesh->blendShapes.push_back({"away", std::vector<Vec3>(mesh->positions.size(), Vec3(5.f, 0.f, 0.f)), {}});
  Node* n = root_->AddChild("Morph");
  auto* r = n->AddComponent<SkinnedMeshRenderer>();
  r->mesh = mesh;
  r->materials = {MakeMaterial(Vec4(1.f, 0.f, 0.f, 1.f), "Unlit")};
  const Vec3 grey(0.5f);
  struct Step {
    float weight;
    bool red;
  };
  for (const Step s : {Step{0.f, true}, Step{100.f, false}, Step{50.f, false}, Step{0.f, true}}) {
    SCOPED_TRACE(s.weight);
    r->SetBlendShapeWeight(0, s.weight);
    const Vec3 c = ColorAt(Render(), Vec3(0.f));
    if (s.red)
      EXPECT_GT(c.x, 0.9f);
    else
      EXPECT_NEAR(c.x, grey.x, 0.02f);
  }
}

// Meshes and textures are uploaded once and kept while they do not change.
TEST_F(GlesRender, UnchangedMeshesAndTexturesAreNotUploadedAgain) {
  AddCamera({-3.f, 2.f, -3.f}, {0.f, 0.f, 0.f});
  MeshRenderer* box = AddBox({0.f, 0.f, 0.f}, Vec3(1.f));
  auto tex = std::make_shared<Texture>();
  tex->width = tex->height = 1;
  tex->rgba = {200, 100, 50, 255};
  box->materials[0]->SetMainTexture(tex);
  AddLight(glm::normalize(Vec3(1.f, -1.f, 1.f)));
  Render();
  const int meshes = backend_->meshUploads(), textures = backend_->textureUploads();
  for (int i = 0; i < 3; ++i) Render();
  EXPECT_EQ(backend_->meshUploads(), meshes);
  EXPECT_EQ(backend_->textureUploads(), textures);
  tex->rgba = {10, 200, 50, 255};
  tex->Touch();
  box->mesh->Touch();
  Render();
  EXPECT_EQ(backend_->meshUploads(), meshes + 1);
  EXPECT_EQ(backend_->textureUploads(), textures + 1);
}

// Lines, 3D text and the UI draw list land on the screen; bold text carries more ink.
TEST_F(GlesRender, LinesTextAndUiAreDrawn) {
  AddCamera({0.f, 0.f, -3.f}, {0.f, 0.f, 0.f}, 128, 128);
  camera_->backgroundColor = Vec4(0.f, 0.f, 0.f, 1.f);
  Node* ln = root_->AddChild("Line");
  auto* line = ln->AddComponent<LineRenderer>();
  line->positions = {{-1.f, -0.6f, 0.f}, {1.f, -0.6f, 0.f}};
  line->startWidth = line->endWidth = 0.1f;
  line->startColor = line->endColor = Vec4(0.f, 1.f, 0.f, 1.f);
  Node* tn = root_->AddChild("Label");
  tn->SetPosition({0.f, 0.4f, 0.f});
  auto* text = tn->AddComponent<TextMesh>();
  text->text = "WIDTH";
  text->characterSize = 0.4f;
  text->color = Vec4(1.f);
  UiDrawList ui;
  UiRect rect;
  rect.min = {0.f, 0.f};
  rect.max = {20.f, 20.f};
  rect.color = Vec4(0.f, 0.f, 1.f, 1.f);
  ui.AddRect(rect);
  system_->SetUiDrawList(&ui);
  RgbImage img = Render();
  EXPECT_GT(ColorAt(img, {0.f, -0.6f, 0.f}).y, 0.9f);
  const Vec3 corner = img.Mean(2, img.height - 10, 10, img.height - 2);
  EXPECT_GT(corner.z, 0.95f);
  EXPECT_LT(corner.x, 0.05f);
  const Vec3 s = camera_->WorldToScreenPoint({0.f, 0.4f, 0.f});
  const int ty = img.height - 1 - static_cast<int>(s.y);
  EXPECT_GT(img.Luminance(20, ty - 10, 108, ty + 10), 0.08f) << "no ink where the label stands";

  // UI text: the same word in bold covers more pixels than in regular.
  text->text.clear();
  line->positions.clear();
  float ink[2] = {};
  for (int bold = 0; bold < 2; ++bold) {
    ui.Clear();
    UiText t;
    t.min = {0.f, 40.f};
    t.max = {128.f, 90.f};
    t.runs = {{"Parvel", bold == 1}};
    t.fontSize = 28.f;
    t.color = Vec4(1.f);
    t.align = TextAlign::Center;
    ui.AddText(t);
    img = Render();
    ink[bold] = img.Luminance(0, 38, 128, 88);
  }
  EXPECT_GT(ink[0], 0.03f);
  EXPECT_GT(ink[1], ink[0] * 1.15f);
}

// A clipped rect or text draws only inside its clip box (a scrolling list's viewport).
TEST_F(GlesRender, UiClipBoxesCutWhatIsOutside) {
  AddCamera({0.f, 0.f, -3.f}, {0.f, 0.f, 0.f}, 100, 100);
  camera_->backgroundColor = Vec4(0.f, 0.f, 0.f, 1.f);
  UiDrawList ui;
  UiRect rect;
  rect.min = {0.f, 50.f};
  rect.max = {100.f, 100.f};
  rect.color = Vec4(1.f, 0.f, 0.f, 1.f);
  rect.clipped = true;
  rect.clipMin = {0.f, 0.f};
  rect.clipMax = {50.f, 100.f};
  ui.AddRect(rect);
  UiText text;
  text.min = {0.f, 0.f};
  text.max = {100.f, 50.f};
  text.runs = {{"MMMMMMMMMMMM", true}};
  text.fontSize = 20.f;
  text.color = Vec4(1.f);
  text.wrap = false;
  text.clipped = true;
  text.clipMin = {0.f, 0.f};
  text.clipMax = {50.f, 50.f};
  ui.AddText(text);
  system_->SetUiDrawList(&ui);
  const RgbImage img = Render();  // rows top-down: the rect's band is y 0..49
  EXPECT_GT(img.Mean(5, 5, 45, 45).x, 0.95f);
  EXPECT_LT(img.Mean(55, 5, 95, 45).x, 0.02f);
  EXPECT_GT(img.Luminance(0, 50, 50, 100), 0.1f);
  EXPECT_LT(img.Luminance(52, 50, 100, 100), 0.01f);
}

// A turned rect is drawn turned about its pivot: a wide bar turned a quarter counter-clockwise
// about its centre stands upright; one turned about its left end points up from there.
TEST_F(GlesRender, UiRectsTurnAboutTheirPivot) {
  AddCamera({0.f, 0.f, -3.f}, {0.f, 0.f, 0.f}, 100, 100);
  camera_->backgroundColor = Vec4(0.f, 0.f, 0.f, 1.f);
  UiDrawList ui;
  UiRect bar;
  bar.min = {10.f, 45.f};
  bar.max = {90.f, 55.f};
  bar.color = Vec4(1.f, 0.f, 0.f, 1.f);
  bar.rotation = 90.f;
  bar.pivot = {50.f, 50.f};
  ui.AddRect(bar);
  UiRect arm;
  arm.min = {80.f, 80.f};
  arm.max = {100.f, 84.f};
  arm.color = Vec4(0.f, 1.f, 0.f, 1.f);
  arm.rotation = 90.f;
  arm.pivot = {80.f, 82.f};  // its left end: it now reaches from y 80 up to the top
  ui.AddRect(arm);
  system_->SetUiDrawList(&ui);
  const RgbImage img = Render();                 // rows top-down
  EXPECT_GT(img.Mean(47, 15, 53, 85).x, 0.95f);  // upright across the middle
  EXPECT_LT(img.Mean(12, 47, 40, 53).x, 0.02f);  // no longer across
  EXPECT_GT(img.Mean(79, 2, 81, 18).y, 0.6f);
  EXPECT_LT(img.Mean(85, 16, 99, 20).y, 0.02f);
}

// UI text keeps to its box: aligned left, centre or right, and wrapped onto more lines when asked.
TEST_F(GlesRender, UiTextAlignsAndWrapsInItsBox) {
  AddCamera({0.f, 0.f, -3.f}, {0.f, 0.f, 0.f}, 160, 120);
  camera_->backgroundColor = Vec4(0.f, 0.f, 0.f, 1.f);
  UiDrawList ui;
  system_->SetUiDrawList(&ui);
  // Ink's horizontal centre and its rows (top-down) in the picture.
  struct Ink {
    float centerX = 0.f;
    int top = 1 << 20, bottom = -1;
  };
  const auto inkOf = [](const RgbImage& img) {
    Ink ink;
    float sum = 0.f, weight = 0.f;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x)
        if (const float v = img.At(x, y).x; v > 0.3f) {
          sum += v * static_cast<float>(x);
          weight += v;
          ink.top = std::min(ink.top, y);
          ink.bottom = std::max(ink.bottom, y);
        }
    ink.centerX = weight > 0.f ? sum / weight : -1.f;
    return ink;
  };
  const auto draw = [&](const std::string& text, TextAlign align, bool wrap) {
    ui.Clear();
    UiText t;
    t.min = {10.f, 10.f};
    t.max = {150.f, 110.f};
    t.runs = {{text, false}};
    t.fontSize = 16.f;
    t.color = Vec4(1.f);
    t.align = align;
    t.wrap = wrap;
    ui.AddText(t);
    return inkOf(Render());
  };
  struct Case {
    TextAlign align;
    float lo, hi;
  };
  for (const Case c : {Case{TextAlign::Left, 10.f, 40.f}, Case{TextAlign::Center, 70.f, 90.f},
                       Case{TextAlign::Right, 120.f, 150.f}}) {
    SCOPED_TRACE(static_cast<int>(c.align));
    const Ink ink = draw("Awning", c.align, true);
    EXPECT_GT(ink.centerX, c.lo);
    EXPECT_LT(ink.centerX, c.hi);
  }
  const std::string longText = "one two three four five six seven eight";
  const Ink oneLine = draw(longText, TextAlign::Left, false), wrapped = draw(longText, TextAlign::Left, true);
  EXPECT_LT(oneLine.bottom - oneLine.top, 20);
  EXPECT_GT(wrapped.bottom - wrapped.top, 35);
}

// Without a camera image the sky material fills the background, bluer overhead than the ground.
TEST_F(GlesRender, SkyMaterialFillsTheBackground) {
  AddCamera({0.f, 1.f, 0.f}, {0.f, 1.f, 5.f}, 64, 64);
  camera_->fieldOfView = 120.f;
  settings_.skybox = MakeMaterial(Vec4(1.f), "Sky");
  settings_.skybox->SetFloat("_AtmosphereThickness", 1.f);
  Light* sun = AddLight(glm::normalize(Vec3(0.f, -1.f, -1.f)));
  settings_.sun = sun;
  const RgbImage img = Render();
  const Vec3 top = img.Mean(0, 0, 64, 4);
  EXPECT_GT(top.z, top.x);
  EXPECT_GT(img.Luminance(0, 0, 64, 4), 0.1f);
  const float thin = img.Luminance(0, 28, 64, 36);
  settings_.skybox->SetFloat("_AtmosphereThickness", 3.f);
  EXPECT_NE(Render().Luminance(0, 28, 64, 36), thin);
}

// "_OcclusionMap" darkens the ambient light of a surface; the lens flare brightens around the sun.
TEST_F(GlesRender, OcclusionMapAndLensFlare) {
  AddCamera({0.f, 0.f, -3.f}, {0.f, 0.f, 0.f}, 64, 64);
  camera_->backgroundColor = Vec4(0.f, 0.f, 0.f, 1.f);
  MeshRenderer* box = AddBox({0.f, 0.f, 0.f}, Vec3(1.f));
  const float open = LuminanceAt(Render(), Vec3(0.f, 0.f, -0.5f));
  auto dark = std::make_shared<Texture>();
  dark->width = dark->height = 1;
  dark->rgba = {40, 40, 40, 255};
  box->materials[0]->SetTexture("_OcclusionMap", dark);
  const float occluded = LuminanceAt(Render(), Vec3(0.f, 0.f, -0.5f));
  EXPECT_LT(occluded, open * 0.4f);

  // The sun ahead and a little up: its light travels back towards the camera.
  box->node()->SetActive(false);
  Light* sun = AddLight(glm::normalize(Vec3(0.f, -0.2f, -1.f)));
  settings_.sun = sun;
  const Vec3 sunPoint = camera_->node()->position() + glm::normalize(Vec3(0.f, 0.2f, 1.f)) * 100.f;
  const float without = LuminanceAt(Render(), sunPoint, 3);
  auto* flare = sun->node()->AddComponent<LensFlare>();
  flare->brightness = 1.f;
  EXPECT_GT(LuminanceAt(Render(), sunPoint, 3), without + 0.3f);
}

TEST_F(GlesRender, ShaderThatDoesNotCompileNamesItself) {
  try {
    backend_->CheckProgram(
        "broken", "#version 300 es\nvoid main() { gl_Position = vec4(1.0) }\n",
        "#version 300 es\nprecision mediump float;\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n");
    FAIL() << "a broken shader compiled";
  } catch (const RenderError& e) {
    EXPECT_NE(std::string(e.what()).find("shader broken (vertex) does not compile"), std::string::npos)
        << e.what();
  }
}

TEST_F(GlesRender, MultisamplingIsClampedToTheDriver) {
  AddCamera({0.f, 0.f, -3.f}, {0.f, 0.f, 0.f}, 32, 32);
  settings_.msaaSamples = 64;
  Render();
  EXPECT_GE(backend_->samples(), 0);
  EXPECT_LE(backend_->samples(), 16);
  EXPECT_EQ(system_->Capture().width, 32);
}

// Every kind of draw has its program; each switch compiles alone and with the others it meets.
TEST_F(GlesRender, EveryProgramVariantBuilds) {
  using namespace gles;
  using namespace gles::mesh_feature;
  const uint32_t light0 = 1u << kLightShift, lights = kLightMask;
  const ProgramKey keys[] = {
      {ProgramKind::Mesh, 0},
      {ProgramKind::Mesh, kMainTexture},
      {ProgramKind::Mesh, kLit},
      {ProgramKind::Mesh, kLit | lights | kMainTexture | kOcclusionMap},
      {ProgramKind::Mesh, kLit | light0 | kShadow},
      {ProgramKind::Mesh, kLit | lights | kShadow | (3u << kShadowLightShift) | kMainTexture | kOcclusionMap},
      {ProgramKind::Mesh, kCatcher | kShadow},
      {ProgramKind::Mesh, kMainTexture | kEmission | kEmissionMap | kAlphaMask},
      {ProgramKind::Mesh, kLit | lights | kShadow | (1u << kShadowLightShift) | kMainTexture | kOcclusionMap |
                              kMetalRoughMap | kNormalMap | kEmission | kEmissionMap | kAlphaMask},
      {ProgramKind::Mesh, kLit | light0 | kNormalMap | kMetalRoughMap},
      {ProgramKind::Mesh, kLit | lights | kShadow | kMainTexture | kTransmission | kMatte},
      {ProgramKind::Mesh, kLit | light0 | kTransmission},
      {ProgramKind::Depth, 0},
      {ProgramKind::Screen, screen_feature::kSky},
      {ProgramKind::Screen, screen_feature::kCameraImage},
      {ProgramKind::Screen, screen_feature::kCopy},
      {ProgramKind::Sprite, 0},
      {ProgramKind::Sprite, sprite_feature::kTexture},
      {ProgramKind::Sprite, sprite_feature::kGlyphs},
  };
  for (const ProgramKey& k : keys) {
    SCOPED_TRACE(VariantName(k));
    EXPECT_NO_THROW(backend_->BuildVariant(k));
  }
  EXPECT_GE(backend_->variants(), static_cast<int>(std::size(keys)));
}

// The simulated yard and the shadow map are drawn again only when what they show changed; a
// frame from the kept ones is the frame that drew them, and coming back to a pose gives back
// its picture.
TEST_F(GlesRender, KeptYardAndShadowMapGiveTheSamePicture) {
  SyntheticEnvironmentImage yard(SyntheticEnvironment::DefaultYard(4.f, 10.f, 6.f));
  system_->SetCameraImage(&yard);
  Camera* camera = AddCamera({0.f, 1.5f, -3.f}, {0.f, 1.f, 4.f}, 96, 128);
  MeshRenderer* box = AddBox({0.f, 0.5f, 1.f}, Vec3(1.f));
  Node* ground = root_->AddChild("Ground");
  auto* catcher = ground->AddComponent<MeshRenderer>();
  catcher->mesh = MakePlaneMesh({10.f, 10.f});
  catcher->materials = {MakeMaterial(Vec4(1.f), "ShadowCatcher")};
  settings_.sun = AddLight(glm::normalize(Vec3(0.3f, -0.8f, 0.5f)));

  const RgbImage first = Render();
  EXPECT_EQ(backend_->yardDraws(), 1);
  EXPECT_EQ(backend_->shadowMapDraws(), 1);
  EXPECT_EQ(Render().rgb, first.rgb);
  EXPECT_EQ(backend_->yardDraws(), 1);
  EXPECT_EQ(backend_->shadowMapDraws(), 1);

  const Vec3 pose = camera->node()->position();
  camera->node()->SetPosition(pose + Vec3(0.5f, 0.f, 0.f));
  EXPECT_NE(Render().rgb, first.rgb);
  camera->node()->SetPosition(pose);
  EXPECT_EQ(Render().rgb, first.rgb);
  EXPECT_EQ(backend_->yardDraws(), 3);
  EXPECT_EQ(backend_->shadowMapDraws(), 1);

  box->node()->SetPosition({0.5f, 0.5f, 1.f});
  EXPECT_NE(Render().rgb, first.rgb);
  EXPECT_EQ(backend_->shadowMapDraws(), 2);
  EXPECT_EQ(backend_->yardDraws(), 3);
}

// An opaque closed box hides its own back faces, which are culled: it looks as the same box does
// with every face drawn (a masked material, never culled, that masks nothing), also under a
// mirroring scale, which turns the winding the camera sees.
TEST_F(GlesRender, ClosedSurfacesLookTheSameWithTheirBackFacesCulled) {
  AddCamera({-3.f, 2.f, -3.f}, {0.f, 0.f, 0.f});
  MeshRenderer* box = AddBox({0.f, 0.f, 0.f}, Vec3(1.f));
  Light* light = AddLight(glm::normalize(Vec3(1.f, -0.3f, 0.25f)));
  light->shadows = LightShadows::None;
  const Vec3 faces[] = {{-0.5f, 0.f, 0.f}, {0.f, 0.f, -0.5f}, {0.f, 0.5f, 0.f}};
  const auto opaque = box->materials[0];
  auto masked = MakeMaterial(opaque->color());
  masked->alphaMode = AlphaMode::Mask;
  masked->SetFloat("_Cutoff", 0.f);
  box->materials = {masked};
  const RgbImage plain = Render();
  box->materials = {opaque};
  for (const Vec3 scale : {Vec3(-1.f, 1.f, 1.f), Vec3(1.f, -1.f, -1.f), Vec3(-1.f)}) {
    SCOPED_TRACE(::testing::PrintToString(std::vector<float>{scale.x, scale.y, scale.z}));
    box->node()->SetLocalScale(scale);
    const RgbImage mirrored = Render();
    for (const Vec3& face : faces) EXPECT_NEAR(LuminanceAt(mirrored, face), LuminanceAt(plain, face), 0.02f);
  }
}

}  // namespace
}  // namespace platform::testing
