/*
 * Feeds hand-made plane reports to the plane manager of an AR rig and checks which planes it
 * keeps, what it announces and which of them a ray hits. A test fills a PlaneChanges, passes it to
 * ApplyChanges and reads the result back through GetPlane, the trackables, the recorded events or
 * a raycast. The fixture switches the session off first, so that its own reports do not mix with
 * these.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ar/ar_point_cloud.h"
#include "platform/ar/ar_rig.h"
#include "platform/log/log.h"
#include "platform/runtime/subscriptions.h"

namespace {

using platform::BoundedPlane;
using platform::PlaneChanges;
using platform::TrackableId;
using platform::TrackableType;
using platform::Vec2;
using platform::Vec3;
namespace math = platform::math;

// The identity rotation leaves the plane lying flat at the height of center.y.
BoundedPlane Horizontal(TrackableId id, Vec3 center, Vec2 extents) {
  return {id, {center, math::Identity()}, extents, platform::PlaneAlignment::HorizontalUp};
}

// Notes each event as "added/updated/removed" counts, so the length of the log also tells how many
// events were sent.
struct Recorder {
  std::vector<std::string> log;
  void OnChanged(const platform::ARPlanesChangedEventArgs& a) {
    log.push_back(std::to_string(a.added.size()) + "/" + std::to_string(a.updated.size()) + "/" +
                  std::to_string(a.removed.size()));
  }
};

class ARManagersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rig.session->SetEnabled(false);  // the tests feed reports themselves
    subs += rig.planes->planesChanged.Subscribe(&rec, &Recorder::OnChanged);
  }
  testing_ar::ARRig rig;
  Recorder rec;
  // The subscription ties rec to an event inside rig. Members are destroyed in reverse order of
  // declaration, so it ends while both still exist.
  platform::Subscriptions subs;  // last: goes first
};

TEST(TrackableIdTest, EqualOnlyWhenBothHalvesAre) {
  EXPECT_EQ((TrackableId{1, 2}), (TrackableId{1, 2}));
  EXPECT_NE((TrackableId{1, 2}), (TrackableId{1, 3}));
  EXPECT_NE((TrackableId{1, 2}), (TrackableId{2, 2}));
  EXPECT_TRUE(TrackableId{}.IsZero());
  // Each half is printed as 16 upper-case hex digits with leading zeros.
  EXPECT_EQ((TrackableId{0xAB, 1}).ToString(), "00000000000000AB-0000000000000001");
}

TEST_F(ARManagersTest, PlanesAreAddedUpdatedAndRemovedById) {
  const TrackableId a{1, 1}, b{1, 2};
  PlaneChanges c;
  c.added = {Horizontal(a, {0, 0.2f, 1}, {1, 1}), Horizontal(b, {0, -1.3f, 1}, {2, 2})};
  rig.planes->ApplyChanges(c);
  ASSERT_NE(rig.planes->GetPlane(a), nullptr);
  EXPECT_FLOAT_EQ(rig.planes->GetPlane(b)->center().y, -1.3f);

  // Cleared between reports; otherwise the planes added before would be reported again.
  c = {};
  // An update for an unknown id neither creates a plane nor counts in the event, which is logged
  // as "0/1/0".
  c.updated = {Horizontal(a, {0, 0.5f, 1}, {1.5f, 1}), Horizontal({9, 9}, {0, 0, 0}, {1, 1})};  // 9-9 unknown
  rig.planes->ApplyChanges(c);
  EXPECT_FLOAT_EQ(rig.planes->GetPlane(a)->center().y, 0.5f);
  EXPECT_EQ(rig.planes->GetPlane({9, 9}), nullptr);

  c = {};
  // The unknown 7-7 is passed over, so the event counts one removal.
  c.removed = {b, {7, 7}};
  rig.planes->ApplyChanges(c);
  EXPECT_EQ(rig.planes->GetPlane(b), nullptr);  // at once, though its node goes at the end of the frame
  EXPECT_EQ(rig.planes->trackables().size(), 1u);

  // A report with a broken pose never reaches a node.
  c = {};
  c.updated = {Horizontal(a, {NAN, 0, 0}, {1, 1})};
  rig.planes->ApplyChanges(c);
  EXPECT_TRUE(math::IsFinite(rig.planes->GetPlane(a)->center()));

  rig.session->Reset();
  EXPECT_TRUE(rig.planes->trackables().empty());
  // Five calls give four events: the report with the NaN centre sends none, and the last "0/0/1"
  // is Reset removing plane a.
  EXPECT_EQ(rec.log, (std::vector<std::string>{"2/0/0", "0/1/0", "0/0/1", "0/0/1"}));
  rig.world.Step();  // released plane nodes are destroyed without trouble
}

TEST_F(ARManagersTest, RaycastsCountBoundsAndSortNearestFirst) {
  PlaneChanges c;
  // A floor at height 0, a step at 0.5 in front of it and a wall at z = 8. The wall's rotation
  // turns its up axis back towards the viewer, so that it stands upright.
  c.added = {Horizontal({1, 1}, {0, 0, 4}, {1, 1}),
             Horizontal({1, 2}, {0, 0.5f, 2}, {0.5f, 0.5f}),
             {{1, 3},
              {{0, 1.5f, 8}, math::LookRotation(math::kUp, -math::kForward)},
              {2, 1.5f},
              platform::PlaneAlignment::Vertical}};
  rig.planes->ApplyChanges(c);
  std::vector<platform::ARRaycastHit> hits;

  struct Case {
    const char* what;
    platform::Ray ray;
    TrackableType types;
    std::vector<TrackableId> expected;
  };
  const Vec3 eye(0, 1.5f, 0);
  // The ray aimed at z = 6 shows the order: from height 1.5 it crosses the step's level at z = 4,
  // the floor's at z = 6 and the wall at z = 8. Each crossing lies outside its plane's bounds, so
  // the bounded search finds nothing.
  const std::vector<Case> cases = {
      {"down onto the far floor",
       {eye, glm::normalize(Vec3(0, -1.5f, 4))},
       TrackableType::PlaneWithinBounds,
       {{1, 1}}},
      {"past the floor's edge",
       {eye, glm::normalize(Vec3(0, -1.5f, 6))},
       TrackableType::PlaneWithinBounds,
       {}},
      {"past the edge, unbounded",
       {eye, glm::normalize(Vec3(0, -1.5f, 6))},
       TrackableType::PlaneWithinInfinity,
       {{1, 2}, {1, 1}, {1, 3}}},
      {"onto the step above the floor",
       {eye, glm::normalize(Vec3(0, -1.f, 1.8f))},
       TrackableType::PlaneWithinBounds,
       {{1, 2}}},
      {"straight ahead at the wall", {eye, math::kForward}, TrackableType::PlaneWithinBounds, {{1, 3}}},
      {"up into the sky", {eye, math::kUp}, TrackableType::Planes, {}},
      {"without direction", {eye, Vec3(0)}, TrackableType::Planes, {}},
  };
  for (const auto& k : cases) {
    // hits is reused from case to case, so an expected empty result also shows that older hits are
    // cleared.
    rig.raycasts->Raycast(k.ray, hits, k.types);
    std::vector<TrackableId> got;
    for (const auto& h : hits) got.push_back(h.trackableId);
    EXPECT_EQ(got, k.expected) << k.what;
    for (size_t i = 1; i < hits.size(); ++i) EXPECT_LE(hits[i - 1].distance, hits[i].distance) << k.what;
  }
  ASSERT_TRUE(rig.raycasts->Raycast(platform::Ray{eye, glm::normalize(Vec3(0, -1.5f, 4))}, hits));
  EXPECT_NEAR(hits[0].pose.position.z, 4.f, 1e-4f);
  EXPECT_NEAR(hits[0].pose.position.y, 0.f, 1e-5f);
  // The two fives cancel out, leaving the straight distance from eye to floor: the root of 1.5² +
  // 4², about 4.272.
  EXPECT_NEAR(hits[0].distance, 5.f * std::sqrt(1.5f * 1.5f + 16.f) / 5.f, 1e-4f);
  // Through the screen centre of the AR camera.
  rig.camera->node()->SetPosition(eye);
  rig.camera->node()->SetRotation(math::LookRotation(Vec3(0, -1.5f, 4)));
  // With the camera at the eye and turned towards the floor's centre, the middle of a 1080 x 1920
  // screen gives the same ray as above.
  ASSERT_TRUE(rig.raycasts->Raycast(Vec2(540, 960), hits));
  EXPECT_EQ(hits[0].trackableId, (TrackableId{1, 1}));
}

}  // namespace
