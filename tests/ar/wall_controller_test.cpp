#include "ar/wall_controller.h"

#include <gtest/gtest.h>

#include "ar/wall_scene.h"
#include "platform/runtime/subscriptions.h"

namespace {

using platform::BoundedPlane;
using platform::PlaneChanges;
using platform::TrackableId;
using platform::Vec2;
using platform::Vec3;
namespace math = platform::math;

BoundedPlane Floor(TrackableId id, Vec3 center, Vec2 extents) {
  return {id, {center, math::Identity()}, extents, platform::PlaneAlignment::HorizontalUp};
}

class WallControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene.rig.session->SetEnabled(false);  // planes and the camera are set by the test
    Add(Floor(kGround, {0.f, 0.f, 3.f}, {1.f, 1.f}));
    subs += scene.wall->didChangeWallPoints.Subscribe([this](Vec3, Vec3) { ++changes; });
  }
  void Add(const BoundedPlane& p) {
    PlaneChanges c;
    c.added = {p};
    scene.rig.planes->ApplyChanges(c);
  }
  void Remove(TrackableId id) {
    PlaneChanges c;
    c.removed = {id};
    scene.rig.planes->ApplyChanges(c);
  }
  void Aim(Vec3 from, Vec3 at) {
    scene.camNode()->SetPosition(from);
    scene.camNode()->SetRotation(math::LookRotation(at - from));
  }
  void Frame(int n = 1) { scene.rig.world.RunFrames(n); }
  Vec3 first() { return scene.wall->firstPointPosition(); }
  Vec3 second() { return scene.wall->secondPointPosition(); }
  static void Near(Vec3 a, Vec3 b, float tol = 1e-4f) {
    EXPECT_LT(glm::distance(a, b), tol) << a.x << "," << a.y << "," << a.z;
  }

  const TrackableId kGround{1, 1};
  const Vec3 kEye{0.f, 1.5f, 0.f};
  testing_ar::WallScene scene;
  int changes = 0;
  platform::Subscriptions subs;  // last: goes first
};

TEST_F(WallControllerTest, FirstPointFollowsHitsThenTheGroundsInfinitePlane) {
  scene.State(scene.states.placeFirst);
  Aim(kEye, {0.3f, 0.f, 3.f});
  Frame();
  Near(first(), {0.3f, 0.f, 3.f});
  Aim(kEye, {0.f, 0.f, 6.f});  // off the tracked rectangle: onto its unbounded plane
  Frame();
  Near(first(), {0.f, 0.f, 6.f});
  // With the ground no longer tracked and no plane hit since entering the state, nothing moves.
  scene.State(scene.states.placeFirst);
  Remove(kGround);
  Aim(kEye, {2.f, 0.f, 5.f});
  Frame();
  Near(first(), {0.f, 0.f, 6.f});
  EXPECT_TRUE(math::IsFinite(first()));
}

TEST_F(WallControllerTest, AFarHitMovesNothingButCarriesTheSecondPoint) {
  const TrackableId far{2, 2};
  Add(Floor(far, {0.f, 0.5f, 25.f}, {5.f, 5.f}));
  scene.State(scene.states.placeFirst);
  Aim(kEye, {0.f, 0.f, 3.f});
  Frame();
  Near(first(), {0.f, 0.f, 3.f});
  Aim(kEye, {0.f, 0.5f, 25.f});  // 25 m away: the point stays, the plane is remembered
  Frame();
  Near(first(), {0.f, 0.f, 3.f});

  scene.State(scene.states.placeSecond);
  Aim(kEye, {2.f, 0.f, 4.f});  // the second point lies on the far plane's height
  Frame();
  EXPECT_NEAR(second().y, 0.5f, 1e-4f);
  Near(first(), {0.f, 0.5f, 3.f});  // brought to that height; x and z unchanged
  EXPECT_TRUE(scene.renderer().wall()->activeSelf());
  EXPECT_NEAR(scene.renderer().wall()->localScale().z, glm::distance(first(), second()), 1e-4f);
  // Once the far plane is no longer tracked the ground's plane carries the point again.
  Remove(far);
  Frame();
  EXPECT_NEAR(second().y, 0.f, 1e-4f);
  // Aiming at the sky: the ray misses the plane, nothing moves.
  const Vec3 before = second();
  Aim(kEye, kEye + Vec3(0.f, 1.f, 1.f));
  Frame();
  Near(second(), before);
}

TEST_F(WallControllerTest, ViewTestsMeasureTheDistanceToTheFirstPoint) {
  auto& r = scene.renderer();
  struct Case {
    const char* what;
    Vec3 eye, look, firstAt, secondAt;
    bool first, second;
  };
  const std::vector<Case> cases = {
      {"both in view", kEye, {1.f, 0.f, 4.f}, {0.f, 0.f, 4.f}, {2.f, 0.f, 4.f}, true, true},
      {"looking away", kEye, {0.f, 0.f, -4.f}, {0.f, 0.f, 4.f}, {2.f, 0.f, 4.f}, false, false},
      {"first 35 m away, second near",
       kEye,
       {0.f, 0.f, 4.f},
       {0.f, 0.f, 35.f},
       {0.f, 0.f, 4.f},
       false,
       false},
      {"first 0.5 m away",
       {0.f, 0.5f, 3.5f},
       {0.f, 0.f, 4.f},
       {0.f, 0.f, 4.f},
       {0.2f, 0.f, 4.5f},
       false,
       false},
  };
  for (const auto& c : cases) {
    Aim(c.eye, c.look);
    r.firstPoint()->SetPosition(c.firstAt);
    r.secondPoint()->SetPosition(c.secondAt);
    EXPECT_EQ(scene.wall->isFirstPointInView(), c.first) << c.what;
    EXPECT_EQ(scene.wall->isSecondPointInView(), c.second) << c.what;
  }
}

TEST_F(WallControllerTest, DraggingAPointInItsEditState) {
  auto& r = scene.renderer();
  r.firstPoint()->SetPosition({-1.f, 0.f, 3.f});
  r.secondPoint()->SetPosition({1.f, 0.f, 3.f});
  Aim(kEye, {0.f, 0.f, 3.f});
  scene.State(scene.states.editSecond);
  scene.touch.Press(1, {540.f, 960.f});
  Frame();
  scene.touch.Press(2, {200.f, 400.f});  // two fingers: nothing
  Frame();
  scene.touch.Move(1, {640.f, 960.f});
  Frame();
  EXPECT_EQ(changes, 0);
  Near(second(), {1.f, 0.f, 3.f});
  scene.touch.Release(2);
  Frame();
  Frame();  // one finger that has not moved: nothing
  EXPECT_EQ(changes, 0);
  scene.touch.Move(1, {740.f, 960.f});
  Frame();
  EXPECT_EQ(changes, 1);
  EXPECT_GT(second().x, 1.1f);  // 100 px right
  EXPECT_NEAR(second().y, 0.f, 1e-4f);
  Near(first(), {-1.f, 0.f, 3.f});
  EXPECT_NEAR(r.wall()->localScale().z, glm::distance(first(), second()), 1e-4f);
  // Called directly with a still finger it changes nothing either.
  Frame();
  scene.wall->ChangeWallPointByGestures(r.firstPoint());
  EXPECT_EQ(changes, 1);
}

TEST_F(WallControllerTest, VisibilityFollowsNonTransitionStates) {
  auto& s = scene.states;
  platform::Node* wallRoot = scene.renderer().node();
  platform::Node* shadowRoot = scene.wall->shadowInstance()->node();
  platform::Node* shadowWall = scene.wall->shadowInstance()->Wall();
  scene.State(s.placeFirst);
  EXPECT_TRUE(wallRoot->activeSelf());
  EXPECT_FALSE(shadowRoot->activeSelf());
  scene.State(s.transition);  // keeps the look
  EXPECT_TRUE(wallRoot->activeSelf());
  struct Case {
    int family;
    bool wallShadow;
  };
  for (const Case c : {Case{0, true}, Case{1, true}, Case{2, true}}) {
    scene.products.family = c.family;
    scene.State(s.idle);
    EXPECT_TRUE(shadowRoot->activeSelf());
    EXPECT_EQ(shadowWall->activeSelf(), c.wallShadow) << c.family;
  }
  scene.State(s.findGround);
  EXPECT_FALSE(wallRoot->activeSelf());
  EXPECT_FALSE(shadowRoot->activeSelf());
  scene.State(s.transition);
  EXPECT_FALSE(wallRoot->activeSelf());
}

TEST_F(WallControllerTest, HeightIsMeasuredOnTheWallBody) {
  auto& r = scene.renderer();
  scene.State(scene.states.placeSecond);  // shows the wall body
  r.firstPoint()->SetPosition({-1.5f, 0.f, 4.f});
  r.secondPoint()->SetPosition({1.5f, 0.f, 4.f});
  r.UpdateWall();
  scene.State(scene.states.height);
  Aim(kEye, {0.3f, 1.7f, 4.f});
  Frame();
  EXPECT_NEAR(scene.wall->GetHeight(), 1.7f, 1e-3f);
  Aim(kEye, {4.f, 1.f, 4.f});  // past the wall's end: unchanged
  Frame();
  EXPECT_NEAR(scene.wall->GetHeight(), 1.7f, 1e-3f);
  // The shadow follows the wall body, at the first point's height.
  EXPECT_NEAR(scene.wall->shadowInstance()->node()->position().y, 0.f, 1e-5f);
  EXPECT_NEAR(scene.wall->shadowInstance()->node()->position().z, 4.f, 1e-5f);
  scene.wall->Reset();
  EXPECT_EQ(scene.wall->GetHeight(), 0.f);
}

}  // namespace
