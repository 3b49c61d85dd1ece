#include <gtest/gtest.h>

#include <memory>

#include "ar_rig.h"
#include "platform/ar/ar_raycast_manager.h"
#include "platform/ar/photo_provider.h"
#include "platform/math/geometry.h"
#include "platform/render/camera.h"
#include "platform/runtime/world.h"
#include "platform/scene/node.h"
#include "support/yard_photo.h"

namespace platform {
namespace {

using parvel::testing::AimedAtWall;
using parvel::testing::YardCamera;

struct PhotoScene {
  YardCamera taken = AimedAtWall({{-1.5f, 1.6f, 2.5f}, 0, 0, 0.f, 55.f, 400, 300, -2.f, 4.f, 2.8f}, 3.f);
  std::array<glm::dvec2, 4> marks = parvel::testing::YardMarks(taken);
  std::unique_ptr<PhotoProvider> provider;

  // A plain photo of 400 x 300 pixels, drawn at `drawn`: grey, a red pixel block in its middle.
  explicit PhotoScene(PhotoTarget drawn = {}) {
    std::vector<uint8_t> rgba(400 * 300 * 4, 128);
    for (int y = 140; y < 160; ++y)
      for (int x = 190; x < 210; ++x) {
        uint8_t* p = rgba.data() + (static_cast<size_t>(y) * 400 + static_cast<size_t>(x)) * 4;
        p[0] = 255, p[1] = 0, p[2] = 0;
      }
    auto photo = std::make_shared<Photo>(PhotoFromPixels(400, 300, std::move(rgba), {}, drawn));
    WallMarks m;
    m.points = marks;
    m.photoWidth = 400;
    m.photoHeight = 300;
    m.wallWidth = taken.wallWidth;
    m.focal35 = Focal35FromPixels(150.0 / std::tan(taken.verticalFov * 0.5 * math::kDeg2Rad), 400, 300);
    provider = std::make_unique<PhotoProvider>(photo, SolveWall(m), taken.wallWidth);
  }
};

// On a phone's screen of another aspect, a tap on a mark as the photo shows it casts a ray that
// meets the wall at the rectangle's corner: the camera, its lens and the fitted photo agree.
TEST(PhotoProviderTest, ATapOnAMarkReachesItsCornerOnTheWall) {
  for (const PhotoTarget drawn : {PhotoTarget{}, PhotoTarget{0, 0, 200}, PhotoTarget{300, 300, 2048}}) {
    PhotoScene s(drawn);
    for (const auto& [w, h] : {std::pair{360, 640}, std::pair{800, 400}}) {
      World world;
      Node* node = world.CreateGroup("AR")->AddChild("Camera");
      auto* camera = node->AddComponent<Camera>();
      camera->pixelWidth = w;
      camera->pixelHeight = h;
      const Pose pose = s.provider->cameraPose();
      node->SetPosition(pose.position);
      node->SetRotation(pose.rotation);
      camera->fieldOfView = *s.provider->VerticalFieldOfView(w, h);
      const float wall = s.taken.wallWidth, top = s.taken.wallHeight;
      const Vec3 corners[4] = {{0, 0, 0}, {wall, 0, 0}, {wall, top, 0}, {0, top, 0}};
      for (size_t i = 0; i < 4; ++i) {
        const Vec2 tap = s.provider->PhotoToScreen(s.marks[i], w, h);
        const glm::dvec2 back = s.provider->ScreenToPhoto(tap, w, h);
        EXPECT_NEAR(back.x, s.marks[i].x, 1e-3);
        EXPECT_NEAR(back.y, s.marks[i].y, 1e-3);
        const Ray ray = camera->ScreenPointToRay(Vec2(tap.x, static_cast<float>(h) - tap.y));
        const float t = -ray.origin.z / ray.direction.z;
        const Vec3 hit = ray.origin + ray.direction * t;
        EXPECT_LT(glm::length(hit - corners[i]), 0.03f) << "corner " << i << " on " << w << " x " << h;
      }
    }
  }
}

// The ground and the wall are there from the first frame, once; a reset finds them again.
TEST(PhotoProviderTest, ReportsTheGroundAndTheWallOnceAndAgainAfterAReset) {
  PhotoScene s;
  PhotoProvider& p = *s.provider;
  p.Update(0.02f, {});
  EXPECT_TRUE(p.TakePlaneChanges().empty());  // not started
  p.Start();
  EXPECT_EQ(p.trackingState(), TrackingState::Tracking);
  p.Update(0.02f, {});
  const PlaneChanges first = p.TakePlaneChanges();
  ASSERT_EQ(first.added.size(), 2u);
  const BoundedPlane& ground = first.added[0];
  const BoundedPlane& wall = first.added[1];
  EXPECT_EQ(ground.alignment, PlaneAlignment::HorizontalUp);
  EXPECT_NEAR(ground.pose.position.y, 0.f, 1e-6f);
  EXPECT_EQ(wall.alignment, PlaneAlignment::Vertical);
  EXPECT_LT(glm::length(wall.pose.up() - Vec3(0, 0, -1)), 1e-5f);  // facing the camera
  EXPECT_NEAR(wall.pose.position.z, 0.f, 1e-6f);
  // Both reach under the camera's view of the marks.
  EXPECT_GE(wall.extents.x * 2.f, s.taken.wallWidth);
  EXPECT_LT(ground.pose.position.z - ground.extents.y, s.provider->cameraPose().position.z);
  p.Update(0.02f, {});
  EXPECT_TRUE(p.TakePlaneChanges().empty());
  p.Reset();
  p.Update(0.02f, {});
  EXPECT_EQ(p.TakePlaneChanges().added.size(), 2u);
}

// The photo fills the screen's width or height in its middle, with black bars beside it.
TEST(PhotoProviderTest, ShowsThePhotoWholeInTheMiddleOfAnyScreen) {
  PhotoScene s;
  World world;
  auto* camera = world.CreateGroup("AR")->AddChild("Camera")->AddComponent<Camera>();
  camera->pixelWidth = 360;
  camera->pixelHeight = 640;
  BackgroundDraw draw;
  s.provider->cameraImage().Fill(*camera, draw);
  ASSERT_TRUE(draw.image);
  ASSERT_EQ(draw.image->width, 360);
  ASSERT_EQ(draw.image->height, 640);
  const auto at = [&](int x, int y) {
    const uint8_t* p = draw.image->rgba.data() + (static_cast<size_t>(y) * 360 + static_cast<size_t>(x)) * 4;
    return glm::ivec3(p[0], p[1], p[2]);
  };
  EXPECT_EQ(at(180, 20), glm::ivec3(0));           // bar above
  EXPECT_EQ(at(180, 620), glm::ivec3(0));          // bar below
  EXPECT_EQ(at(180, 320), glm::ivec3(255, 0, 0));  // the photo's middle
  EXPECT_EQ(at(5, 250), glm::ivec3(128));          // the photo reaches the sides
  const auto first = draw.image;
  s.provider->cameraImage().Fill(*camera, draw);
  EXPECT_EQ(draw.image, first);  // made once for a screen
}

// Behind the AR session the managers need nothing else: the camera stands where the photo was
// taken with the photo's lens for the screen, the planes appear, and a ray cast from where a
// foot mark shows on the screen lands on the ground at that corner.
TEST(PhotoProviderTest, RunsTheSessionAndItsManagersUnchanged) {
  testing_ar::ARRig rig;
  PhotoScene s;
  rig.session->SetProvider(s.provider.get());
  rig.Run(0.2);
  EXPECT_LT(glm::length(rig.camera->node()->position() - s.provider->cameraPose().position), 1e-5f);
  EXPECT_FLOAT_EQ(rig.camera->fieldOfView, *s.provider->VerticalFieldOfView(1080, 1920));
  EXPECT_EQ(rig.planes->trackables().size(), 2u);
  for (size_t i : {0u, 1u}) {
    const Vec2 tap = s.provider->PhotoToScreen(s.marks[i], 1080, 1920);
    std::vector<ARRaycastHit> hits;
    ASSERT_TRUE(rig.raycasts->Raycast(Vec2(tap.x, 1920.f - tap.y), hits, TrackableType::PlaneWithinPolygon));
    const Vec3 corner(i == 0 ? 0.f : s.taken.wallWidth, 0.f, 0.f);
    // The wall and the ground meet there: the nearer hit is at the corner either way.
    EXPECT_LT(glm::length(hits.front().pose.position - corner), 0.05f) << "mark " << i;
  }
}

}  // namespace
}  // namespace platform
