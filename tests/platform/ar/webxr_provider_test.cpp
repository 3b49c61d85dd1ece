#include "platform/ar/webxr_provider.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/ar/ar_rig.h"
#include "platform/runtime/subscriptions.h"

namespace {

using platform::Vec2;
using platform::Vec3;
using platform::WebXrPose;

// A WebXR pose at (x, y, z), turned by angle degrees about a right-handed axis.
WebXrPose XrPose(Vec3 at, float degrees = 0.f, Vec3 axis = {0.f, 1.f, 0.f}) {
  const glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  WebXrPose p;
  p.position[0] = at.x;
  p.position[1] = at.y;
  p.position[2] = at.z;
  p.orientation[0] = q.x;
  p.orientation[1] = q.y;
  p.orientation[2] = q.z;
  p.orientation[3] = q.w;
  return p;
}

Vec3 Mirror(Vec3 v) {
  return {v.x, v.y, -v.z};
}

void ExpectNear(Vec3 a, Vec3 b, float tolerance = 1e-5f) {
  EXPECT_LT(glm::length(a - b), tolerance)
      << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
}

// A rotation read in the scene's frame turns a vector as the WebXR rotation turns its mirror.
TEST(WebXrPoseConversion, MirrorsPositionAndRotationAcrossZ) {
  struct Case {
    Vec3 at;
    float degrees;
    Vec3 axis;
  } cases[] = {
      {{0.f, 0.f, 0.f}, 0.f, {0.f, 1.f, 0.f}},
      {{1.f, 1.6f, -2.f}, 90.f, {0.f, 1.f, 0.f}},
      {{-0.5f, 1.2f, 3.f}, -35.f, {1.f, 0.f, 0.f}},
      {{0.2f, 0.f, 0.f}, 120.f, {0.3f, -0.8f, 0.5f}},
  };
  for (const Case& c : cases) {
    const WebXrPose xr = XrPose(c.at, c.degrees, c.axis);
    const glm::quat r = glm::angleAxis(glm::radians(c.degrees), glm::normalize(c.axis));
    const platform::Pose pose = platform::FromWebXr(xr);
    ExpectNear(pose.position, Mirror(c.at));
    for (Vec3 v : {Vec3(1.f, 0.f, 0.f), Vec3(0.f, 1.f, 0.f), Vec3(0.f, 0.f, 1.f)})
      ExpectNear(pose.rotation * v, Mirror(r * Mirror(v)));
    // The viewer looks along WebXR's -z: the scene camera's forward.
    ExpectNear(pose.forward(), Mirror(r * Vec3(0.f, 0.f, -1.f)));
  }
  WebXrPose broken;
  broken.orientation[3] = 0.f;
  EXPECT_EQ(platform::FromWebXr(broken).rotation, platform::math::Identity());
}

// A hit at a point whose pose turns up onto the normal (never straight down here).
platform::Pose SceneHit(Vec3 at, Vec3 normal) {
  const Vec3 up(0.f, 1.f, 0.f), n = glm::normalize(normal);
  const Vec3 axis = glm::cross(up, n);
  return {at, glm::normalize(glm::quat(1.f + glm::dot(up, n), axis.x, axis.y, axis.z))};
}

TEST(HitTestPlanes, GroupsHitsIntoLevelAndUprightPlanesThatGrow) {
  platform::HitTestPlanes planes;
  platform::PlaneChanges changes;
  const auto floor = planes.Add(SceneHit({0.f, 0.f, 2.f}, {0.f, 1.f, 0.f}), changes);
  ASSERT_FALSE(floor.IsZero());
  // A little off, on the same floor: the floor grows to take it in; the change stays an addition.
  EXPECT_EQ(planes.Add(SceneHit({3.f, 0.04f, 4.f}, {0.05f, 1.f, 0.f}), changes), floor);
  ASSERT_EQ(changes.added.size(), 1u);
  EXPECT_TRUE(changes.updated.empty());
  const platform::BoundedPlane& f = changes.added[0];
  EXPECT_EQ(f.alignment, platform::PlaneAlignment::HorizontalUp);
  ExpectNear(f.pose.up(), {0.f, 1.f, 0.f});
  EXPECT_NEAR(f.pose.position.x, 1.5f, 1e-5f);
  EXPECT_NEAR(f.pose.position.z, 3.f, 1e-5f);
  EXPECT_NEAR(f.extents.x, 1.5f + 0.5f, 1e-5f);
  EXPECT_NEAR(f.extents.y, 1.f + 0.5f, 1e-5f);

  changes = {};
  // A step 30 cm up is another level plane; a wall (normal slightly tilted) an upright one.
  const auto step = planes.Add(SceneHit({0.f, 0.3f, 1.f}, {0.f, 1.f, 0.f}), changes);
  const auto wall = planes.Add(SceneHit({0.f, 1.f, 5.f}, {0.1f, 0.1f, -1.f}), changes);
  EXPECT_NE(step, floor);
  ASSERT_EQ(changes.added.size(), 2u);
  const platform::BoundedPlane& w = changes.added[1];
  EXPECT_EQ(w.trackableId, wall);
  EXPECT_EQ(w.alignment, platform::PlaneAlignment::Vertical);
  ExpectNear(w.pose.up(), glm::normalize(Vec3(0.1f, 0.f, -1.f)));
  EXPECT_NEAR((w.pose.rotation * Vec3(1.f, 0.f, 0.f)).y, 0.f, 1e-5f);  // its x runs level
  // Further along the wall: the wall grows along its level x and upward z.
  EXPECT_EQ(planes.Add(SceneHit({1.f, 2.f, 5.1f}, {0.1f, 0.f, -1.f}), changes), wall);
  EXPECT_EQ(changes.added.size(), 2u);
  EXPECT_GT(changes.added[1].extents.x, 0.9f);
  EXPECT_GT(changes.added[1].extents.y, 0.9f);

  changes = {};
  EXPECT_EQ(planes.Add(SceneHit({0.f, 0.f, -1.f}, {0.f, 1.f, 0.f}), changes), floor);
  ASSERT_EQ(changes.updated.size(), 1u);
  EXPECT_TRUE(changes.added.empty());
  // A roof's slope and a broken hit join nothing.
  EXPECT_TRUE(planes.Add(SceneHit({0.f, 3.f, 5.f}, {0.f, 1.f, -1.f}), changes).IsZero());
  EXPECT_TRUE(planes.Add(SceneHit({NAN, 0.f, 0.f}, {0.f, 1.f, 0.f}), changes).IsZero());
  EXPECT_EQ(planes.planes().size(), 3u);

  // Clutter at ever new heights makes no more planes than the cap; the known ones still grow.
  platform::HitTestPlanes capped({.maxPlanes = 2});
  EXPECT_FALSE(capped.Add(SceneHit({0.f, 0.f, 0.f}, {0.f, 1.f, 0.f}), changes).IsZero());
  EXPECT_FALSE(capped.Add(SceneHit({0.f, 0.5f, 0.f}, {0.f, 1.f, 0.f}), changes).IsZero());
  EXPECT_TRUE(capped.Add(SceneHit({0.f, 1.f, 0.f}, {0.f, 1.f, 0.f}), changes).IsZero());
  EXPECT_FALSE(capped.Add(SceneHit({4.f, 0.f, 0.f}, {0.f, 1.f, 0.f}), changes).IsZero());
}

// The browser's frames through the AR session, its managers and the app's screen-centre cast.
struct WebXrRig {
  WebXrRig() { rig.session->SetProvider(&provider); }
  // The phone 1.5 m up, tilted down 30 degrees, WebXR's frame; hits where the view meets y = 0.
  platform::WebXrFrame Looking(Vec3 eye, float yaw) const {
    platform::WebXrFrame f;
    const glm::quat r = glm::angleAxis(glm::radians(yaw), Vec3(0.f, 1.f, 0.f)) *
                        glm::angleAxis(glm::radians(-30.f), Vec3(1.f, 0.f, 0.f));
    f.viewer = XrPose(eye);
    f.viewer->orientation[0] = r.x;
    f.viewer->orientation[1] = r.y;
    f.viewer->orientation[2] = r.z;
    f.viewer->orientation[3] = r.w;
    const Vec3 dir = r * Vec3(0.f, 0.f, -1.f);
    f.hits.push_back(XrPose(eye + dir * (eye.y / -dir.y)));
    return f;
  }
  void Frame(platform::WebXrFrame f) {
    provider.SubmitFrame(std::move(f));
    rig.world.RunFrames(1);
  }
  std::vector<platform::ARRaycastHit> CentreCast() {
    std::vector<platform::ARRaycastHit> hits;
    rig.raycasts->Raycast(Vec2(540.f, 960.f), hits);
    return hits;
  }
  platform::WebXrProvider provider;  // outlives the session that holds it
  testing_ar::ARRig rig;
};

TEST(WebXrProvider, HitTestsMakeTheGroundThatTheScreenCentreCastHits) {
  WebXrRig x;
  EXPECT_TRUE(x.provider.running());
  EXPECT_FALSE(x.rig.provider->running());
  x.Frame(x.Looking({0.f, 1.5f, 0.f}, 0.f));
  ASSERT_EQ(x.rig.planes->trackables().size(), 1u);
  EXPECT_EQ(x.rig.planes->trackables()[0]->trackableId(), x.provider.lastHitPlane());
  EXPECT_EQ(x.rig.session->trackingState(), platform::TrackingState::Tracking);
  ExpectNear(x.rig.camera->node()->position(), {0.f, 1.5f, 0.f});
  // The WebXR point (0, 0, -2.6) is (0, 0, 2.6) in the scene, straight ahead of the camera.
  auto hits = x.CentreCast();
  ASSERT_FALSE(hits.empty());
  ExpectNear(hits[0].pose.position, {0.f, 0.f, 1.5f / std::tan(glm::radians(30.f))}, 1e-3f);

  // Turning and walking: the same ground grows under the new centre, nothing new is added.
  for (int i = 1; i <= 10; ++i) x.Frame(x.Looking({0.2f * i, 1.5f, -0.1f * i}, 9.f * i));
  ASSERT_EQ(x.rig.planes->trackables().size(), 1u);
  hits = x.CentreCast();
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits[0].trackableId, x.provider.lastHitPlane());
  EXPECT_NEAR(hits[0].pose.position.y, 0.f, 1e-4f);

  // Tracking lost: the camera stays where it was; orientation only is Limited.
  platform::WebXrFrame lost;
  x.Frame(lost);
  EXPECT_EQ(x.rig.session->trackingState(), platform::TrackingState::None);
  auto guessed = x.Looking({5.f, 1.5f, 0.f}, 0.f);
  guessed.emulatedPosition = true;
  x.Frame(guessed);
  EXPECT_EQ(x.rig.session->trackingState(), platform::TrackingState::Limited);

  // A reset forgets the ground; the next hit finds it again under a new id.
  const platform::TrackableId before = x.provider.lastHitPlane();
  x.rig.session->Reset();
  EXPECT_TRUE(x.rig.planes->trackables().empty());
  x.Frame(x.Looking({0.f, 1.5f, 0.f}, 0.f));
  ASSERT_EQ(x.rig.planes->trackables().size(), 1u);
  EXPECT_NE(x.provider.lastHitPlane(), before);
}

platform::WebXrPlane Detected(uint32_t id, Vec3 at, float degrees, Vec3 axis, std::vector<Vec2> polygon,
                              bool vertical = false) {
  return {id, XrPose(at, degrees, axis), std::move(polygon), vertical};
}

TEST(WebXrProvider, DetectedPlanesAreAddedUpdatedAndRemovedAndHitsAreIgnored) {
  WebXrRig x;
  const std::vector<Vec2> square{{1.f, 1.f}, {3.f, 1.f}, {3.f, 2.f}, {1.f, 2.f}};
  auto frame = x.Looking({0.f, 1.5f, 0.f}, 0.f);
  frame.planes = std::vector<platform::WebXrPlane>{
      Detected(7, {0.f, 0.f, 0.f}, 0.f, {0.f, 1.f, 0.f}, square),
      // A wall 4 m ahead facing the viewer: its space's y points along WebXR's +z.
      Detected(9, {0.f, 1.f, -4.f}, 90.f, {1.f, 0.f, 0.f}, {{-2.f, -1.f}, {2.f, 1.f}}, true),
  };
  x.Frame(frame);
  ASSERT_EQ(x.rig.planes->trackables().size(), 2u);  // the detected ones, not the hit
  EXPECT_TRUE(x.provider.lastHitPlane().IsZero());
  const platform::ARPlane* floor = x.rig.planes->trackables()[0];
  const platform::ARPlane* wall = x.rig.planes->trackables()[1];
  // The outline's rectangle: centre (2, 1.5) of the plane's space, z mirrored.
  ExpectNear(floor->center(), {2.f, 0.f, -1.5f});
  EXPECT_NEAR(floor->extents().x, 1.f, 1e-5f);
  EXPECT_NEAR(floor->extents().y, 0.5f, 1e-5f);
  EXPECT_EQ(floor->alignment(), platform::PlaneAlignment::HorizontalUp);
  EXPECT_EQ(wall->alignment(), platform::PlaneAlignment::Vertical);
  ExpectNear(wall->center(), {0.f, 1.f, 4.f});
  ExpectNear(wall->pose().up(), {0.f, 0.f, -1.f});

  struct Log {
    size_t added = 0, updated = 0, removed = 0;
    void On(const platform::ARPlanesChangedEventArgs& a) {
      added += a.added.size();
      updated += a.updated.size();
      removed += a.removed.size();
    }
  } log;
  platform::Subscriptions subs;
  subs += x.rig.planes->planesChanged.Subscribe(&log, &Log::On);
  x.Frame(frame);  // unchanged: nothing to tell
  EXPECT_EQ(log.updated, 0u);
  (*frame.planes)[0].polygon.push_back({5.f, 5.f});
  frame.planes->erase(frame.planes->begin() + 1);
  x.Frame(frame);
  EXPECT_EQ(log.updated, 1u);
  EXPECT_EQ(log.removed, 1u);
  EXPECT_EQ(log.added, 0u);
  ASSERT_EQ(x.rig.planes->trackables().size(), 1u);
  EXPECT_NEAR(x.rig.planes->trackables()[0]->extents().x, 2.f, 1e-5f);
  subs.Clear();
}

TEST(WebXrProvider, APlaneSeenAndGoneBeforeTheChangesAreTakenIsNeverAdded) {
  platform::WebXrProvider provider;
  provider.Start();
  platform::WebXrFrame f;
  f.viewer = XrPose({0.f, 1.5f, 0.f});
  f.planes =
      std::vector<platform::WebXrPlane>{Detected(1, {0.f, 0.f, 0.f}, 0.f, {0.f, 1.f, 0.f}, {{0.f, 0.f}})};
  provider.SubmitFrame(f);
  provider.Update(0.02f, {});
  f.planes->clear();
  provider.SubmitFrame(f);
  provider.Update(0.02f, {});
  const platform::PlaneChanges& c = provider.TakePlaneChanges();
  EXPECT_TRUE(c.added.empty());
  // The removal still goes out: harmless for an id nobody holds.
  EXPECT_EQ(c.removed.size(), 1u);
  EXPECT_TRUE(provider.TakePlaneChanges().empty());
}

TEST(ARSession, AnotherTrackerTakesOverFromTheRunningOne) {
  platform::WebXrProvider web;
  testing_ar::ARRig rig;
  rig.Aim({0.f, 1.5f, 0.f}, {0.f, 0.f, 2.f});
  rig.Run(3.0);
  ASSERT_FALSE(rig.planes->trackables().empty());
  rig.session->SetProvider(&web);
  EXPECT_FALSE(rig.provider->running());
  EXPECT_TRUE(web.running());
  EXPECT_TRUE(rig.planes->trackables().empty());  // what the old tracker found is gone
  rig.session->SetEnabled(false);
  EXPECT_FALSE(web.running());
  rig.session->SetProvider(rig.provider.get());
  EXPECT_FALSE(rig.provider->running());  // a disabled session starts nothing
}

}  // namespace

namespace {

TEST(WebXrFrameText, ReadsWhatThePageWritesAndLeavesOutWhatIsBroken) {
  const auto f = platform::ParseWebXrFrame(R"({
    "viewer": {"p": [0, 1.5, 0], "q": [0, 0, 0, 1]}, "emulated": true, "fov": 55,
    "hits": [{"p": [0, 0, -2], "q": [0, 0, 0, 1]}, {"p": [0, "x", 0], "q": [0, 0, 0, 1]}, {"p": [1, 2]}],
    "planes": [{"id": 3, "p": [0, 0, 0], "q": [0, 0, 0, 1], "vertical": true, "polygon": [[0, 0], [1, 1]]},
               {"id": -1, "p": [0, 0, 0], "q": [0, 0, 0, 1], "polygon": []},
               {"id": 4, "p": [0, 0, 0], "q": [0, 0, 0, 1], "polygon": [[0]]}]})");
  ASSERT_TRUE(f);
  ASSERT_TRUE(f->viewer);
  EXPECT_FLOAT_EQ(f->viewer->position[1], 1.5f);
  EXPECT_TRUE(f->emulatedPosition);
  EXPECT_EQ(f->verticalFieldOfView, 55.f);
  ASSERT_EQ(f->hits.size(), 1u);
  EXPECT_FLOAT_EQ(f->hits[0].position[2], -2.f);
  ASSERT_TRUE(f->planes);
  ASSERT_EQ(f->planes->size(), 1u);
  EXPECT_EQ((*f->planes)[0].id, 3u);
  EXPECT_TRUE((*f->planes)[0].vertical);
  EXPECT_EQ((*f->planes)[0].polygon.size(), 2u);

  // No planes key: the browser has no plane detection (hits make the planes). No viewer: lost.
  const auto bare = platform::ParseWebXrFrame(R"({"hits": [], "fov": 1e9})");
  ASSERT_TRUE(bare);
  EXPECT_FALSE(bare->planes);
  EXPECT_FALSE(bare->viewer);
  EXPECT_FALSE(bare->verticalFieldOfView);
  for (const char* bad : {"", "[]", "{", "null"}) EXPECT_FALSE(platform::ParseWebXrFrame(bad)) << bad;

  std::string many = R"({"hits": [)";
  for (int i = 0; i < 40; ++i) many += std::string(i ? "," : "") + R"({"p": [0, 0, 0], "q": [0, 0, 0, 1]})";
  EXPECT_EQ(platform::ParseWebXrFrame(many + "]}")->hits.size(), platform::kMaxHits);
}

}  // namespace
