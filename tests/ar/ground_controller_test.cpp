#include "ar/ground_controller.h"

#include <gtest/gtest.h>

#include "ar/wall_scene.h"
#include "platform/runtime/subscriptions.h"
#include "platform/ui/animator.h"

namespace {

using platform::BoundedPlane;
using platform::PlaneChanges;
using platform::TrackableId;
using platform::Vec3;

BoundedPlane At(TrackableId id, float y) {
  return {
      id, {{5.f, y, 5.f}, platform::math::Identity()}, {1.f, 1.f}, platform::PlaneAlignment::HorizontalUp};
}

class GroundControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene.rig.session->SetEnabled(false);  // plane lists are fed by the test
    scene.camNode()->SetPosition({1.f, 1.5f, 2.f});
    subs += scene.ground->didFindGround.Subscribe([this] { seen.push_back(scene.ground->position().y); });
  }
  void Feed(std::vector<BoundedPlane> added, std::vector<BoundedPlane> updated = {}) {
    PlaneChanges c;
    c.added = std::move(added);
    c.updated = std::move(updated);
    scene.rig.planes->ApplyChanges(c);
  }
  testing_ar::WallScene scene;
  std::vector<float> seen;       // marker height as seen by each didFindGround
  platform::Subscriptions subs;  // last: goes first
};

TEST_F(GroundControllerTest, TakesTheLowestPlaneAndFollowsTheGroundPlane) {
  const TrackableId a{1, 1}, b{1, 2}, c{1, 3};
  Feed({At(a, 0.2f), At(b, -1.3f)});
  EXPECT_FLOAT_EQ(scene.ground->position().y, -1.3f);
  EXPECT_EQ(scene.ground->GroundInstanceTrackableId(), b);
  // Raised twice; each subscriber sees the marker before it moves (the template's place first).
  EXPECT_EQ(seen, (std::vector<float>{0.f, 0.2f}));
  // x and z are the camera's when the plane was taken.
  EXPECT_FLOAT_EQ(scene.ground->position().x, 1.f);
  EXPECT_FLOAT_EQ(scene.ground->position().z, 2.f);

  scene.camNode()->SetPosition({3.f, 1.5f, 4.f});
  Feed({}, {At(a, 0.5f)});  // another, higher plane: ignored
  Feed({At(c, -1.3f)});     // same height, not the ground: ignored (strict)
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(scene.ground->GroundInstanceTrackableId(), b);
  EXPECT_FLOAT_EQ(scene.ground->position().x, 1.f);

  Feed({}, {At(b, -1.f)});  // the ground plane itself moves up
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_FLOAT_EQ(scene.ground->position().y, -1.f);
  EXPECT_FLOAT_EQ(scene.ground->position().x, 3.f);

  PlaneChanges removed;
  removed.removed = {b};
  scene.rig.planes->ApplyChanges(removed);  // removal is ignored
  EXPECT_FLOAT_EQ(scene.ground->position().y, -1.f);
}

TEST_F(GroundControllerTest, ResetForgetsTheMarkerButNotTheId) {
  const TrackableId a{2, 1}, b{2, 2};
  Feed({At(a, -0.5f)});
  ASSERT_NE(scene.ground->groundInstance(), nullptr);
  scene.ground->Reset();
  EXPECT_EQ(scene.ground->position(), Vec3(0.f));
  EXPECT_EQ(scene.ground->GroundInstanceTrackableId(), a);
  scene.rig.world.Step();
  Feed({At(b, 3.f)});  // any height becomes the ground again
  EXPECT_FLOAT_EQ(scene.ground->position().y, 3.f);
  EXPECT_EQ(scene.ground->GroundInstanceTrackableId(), b);
}

TEST_F(GroundControllerTest, MarkerIsHiddenOutsideItsStates) {
  auto& s = scene.states;
  scene.ground->_showGroundStates = {&s.findGround};
  scene.State(s.placeFirst);  // no marker yet: nothing to do
  Feed({At({3, 1}, 0.f)});
  auto* animator = scene.ground->groundInstance()->GetComponentInChildren<platform::Animator>(true);
  ASSERT_NE(animator, nullptr);
  EXPECT_FALSE(animator->GetBool("isHidden"));  // the template's value until the next change
  scene.State(s.placeFirst);
  EXPECT_TRUE(animator->GetBool("isHidden"));
  scene.State(s.findGround);
  EXPECT_FALSE(animator->GetBool("isHidden"));
  scene.rig.world.Step();
  EXPECT_EQ(animator->currentState(), "Shown");

  // What is seen of the marker lies on the found ground where the screen's centre points.
  platform::Node* reticle = scene.ground->groundInstance()->Find("Look/Reticle");
  ASSERT_NE(reticle, nullptr);
  scene.camNode()->SetPosition({1.f, 1.5f, 2.f});
  scene.camNode()->SetRotation(platform::math::LookRotation(Vec3(0.f, -1.5f, 3.f)));
  scene.rig.world.Step();
  EXPECT_TRUE(reticle->activeInHierarchy());
  EXPECT_NEAR(glm::distance(reticle->position(), Vec3(1.f, 0.f, 5.f)), 0.f, 0.01f);
  scene.State(s.placeFirst);
  scene.rig.world.RunFrames(2);
  EXPECT_FALSE(reticle->activeInHierarchy());
}

}  // namespace
