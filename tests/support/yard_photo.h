#pragma once
// Photos the project takes of its own yard from a known camera, with the exact marks of a
// rectangle on the facade: the inputs of the photo solve's tests and benchmark.
#include <array>
#include <cmath>
#include <memory>

#include "platform/ar/environment.h"
#include "platform/math/math.h"
#include "platform/render/camera.h"
#include "platform/render/image.h"
#include "platform/render/render_backend.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"
#include "platform/ar/synthetic_environment_image.h"
#include "platform/runtime/world.h"
#include "platform/scene/node.h"

namespace parvel::testing {

// Where the camera stands in the yard and how it looks; the rectangle on the facade's front
// (z = 7.85, the ground y = 0) runs from x0 for width metres and is height metres tall.
struct YardCamera {
  platform::Vec3 position{0.f, 1.6f, 0.f};
  float pitch = 8.f;  // degrees, positive looking up
  float yaw = 0.f;
  float roll = 0.f;
  float verticalFov = 60.f;
  int width = 320;
  int height = 240;
  float x0 = -1.5f, wallWidth = 3.f, wallHeight = 2.5f;
};

inline constexpr float kFacadeFront = 7.85f;

struct YardPhoto {
  platform::RgbImage image;
  std::array<glm::dvec2, 4> marks;  // foot left, foot right, top right, top left; pixels from the top left
};

// Turns the camera to the rectangle's middle, then up by `above` degrees.
inline YardCamera AimedAtWall(YardCamera c, float above = 2.f) {
  const float dx = c.x0 + c.wallWidth * 0.5f - c.position.x, dy = c.wallHeight * 0.5f - c.position.y;
  const float dz = kFacadeFront - c.position.z;
  c.yaw = std::atan2(dx, dz) * platform::math::kRad2Deg;
  c.pitch = std::atan2(dy, std::hypot(dx, dz)) * platform::math::kRad2Deg + above;
  return c;
}

// The camera of a YardCamera on a node of `world`.
inline platform::Camera* PlaceYardCamera(platform::World& world, const YardCamera& c) {
  platform::Node* node = world.CreateGroup("Photo")->AddChild("Camera");
  node->SetPosition(c.position);
  node->SetRotation(platform::math::FromEuler(-c.pitch, c.yaw, c.roll));
  auto* camera = node->AddComponent<platform::Camera>();
  camera->fieldOfView = c.verticalFov;
  camera->pixelWidth = c.width;
  camera->pixelHeight = c.height;
  return camera;
}

inline std::array<glm::dvec2, 4> YardMarks(const platform::Camera& camera, const YardCamera& c) {
  const platform::Vec3 corners[4] = {{c.x0, 0.f, kFacadeFront},
                                     {c.x0 + c.wallWidth, 0.f, kFacadeFront},
                                     {c.x0 + c.wallWidth, c.wallHeight, kFacadeFront},
                                     {c.x0, c.wallHeight, kFacadeFront}};
  std::array<glm::dvec2, 4> marks;
  for (size_t i = 0; i < 4; ++i) {
    const platform::Vec3 s = camera.WorldToScreenPoint(corners[i]);
    marks[i] = glm::dvec2(s.x, static_cast<double>(c.height) - s.y);
  }
  return marks;
}

// The marks alone, without drawing.
inline std::array<glm::dvec2, 4> YardMarks(const YardCamera& c) {
  platform::World world;
  return YardMarks(*PlaceYardCamera(world, c), c);
}

inline YardPhoto ShootYard(platform::RenderBackend& backend, const YardCamera& c) {
  const platform::Environment yard =
      platform::Environment::Load(PARVEL_CONTENT_DIR "/environments/yard.json");
  platform::World world;
  platform::Camera* camera = PlaceYardCamera(world, c);
  platform::RenderSettings settings;
  platform::SyntheticEnvironmentImage image(platform::SyntheticEnvironment::FromYard(yard));
  platform::RenderSystem system(world, backend, settings);
  system.SetCamera(camera);
  system.SetCameraImage(&image);
  world.Step();
  system.RenderNow();
  return {system.Capture(), YardMarks(*camera, c)};
}

}  // namespace parvel::testing
