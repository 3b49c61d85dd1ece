/*
 * Exercises the simulated tracker through the session and managers, as an app would see it. Each
 * test builds a rig, aims the phone at a known part of the yard or terrace, runs simulated time
 * and then reads planes or feature points. Detection takes time in view, so the order of aiming
 * and running matters, and the time limits leave room on both sides. Heights and distances are
 * compared with the known surfaces within small tolerances.
 */
#include "platform/ar/simulated_yard_provider.h"

#include <gtest/gtest.h>

#include "platform/ar/ar_point_cloud.h"
#include "platform/ar/ar_rig.h"
#include "platform/runtime/subscriptions.h"

namespace {

using platform::Vec3;

// Counts plane events and notes when the first plane came. A negative firstAddedAt means none yet;
// world must be set before events arrive, because the handler reads its clock.
struct PlaneLog {
  int added = 0, updated = 0;
  double firstAddedAt = -1.0;
  const platform::World* world = nullptr;
  void OnChanged(const platform::ARPlanesChangedEventArgs& a) {
    if (!a.added.empty() && firstAddedAt < 0) firstAddedAt = world->clock().time;
    added += static_cast<int>(a.added.size());
    updated += static_cast<int>(a.updated.size());
  }
};

const Vec3 kEye(0.f, 1.5f, 0.f);
const Vec3 kGroundSpot(0.f, 0.f, 2.f);

TEST(SimulatedYard, GroundIsFoundAfterAboutASecondSmallThenGrowing) {
  testing_ar::ARRig rig;
  PlaneLog log{.world = &rig.world};
  // Declared after the log and the rig, so it is destroyed before both.
  platform::Subscriptions subs;
  subs += rig.planes->planesChanged.Subscribe(&log, &PlaneLog::OnChanged);
  rig.Aim(kEye, kGroundSpot);
  rig.Run(0.7);
  EXPECT_EQ(log.added, 0);  // not seen long enough
  rig.Run(0.8);
  ASSERT_EQ(log.added, 1);
  EXPECT_GT(log.firstAddedAt, 0.7);
  EXPECT_LT(log.firstAddedAt, 1.3);
  platform::ARPlane* ground = rig.planes->trackables().at(0);
  EXPECT_LT(ground->extents().x, 1.f);  // first reported small
  const float firstError = std::abs(ground->center().y);
  // The camera follows the phone.
  EXPECT_NEAR(glm::length(rig.camera->node()->position() - kEye), 0.f, 1e-5f);

  const int updatesBefore = log.updated;
  rig.Run(5.0);
  // Five seconds are 225 frames, so the count must lie strictly between 20 and 225.
  EXPECT_GT(log.updated - updatesBefore, 20);        // updated every few frames
  EXPECT_LT(log.updated - updatesBefore, 5 * 45);    // but not every frame
  EXPECT_GT(ground->extents().x, 3.f);               // has grown
  EXPECT_LT(std::abs(ground->center().y), 0.0025f);  // the height error has settled
  // The error may not grow, but a first error that was already under 2.5 mm may still wander
  // within that limit.
  EXPECT_LE(std::abs(ground->center().y), std::max(firstError, 0.0025f));
  EXPECT_EQ(ground->alignment(), platform::PlaneAlignment::HorizontalUp);
  EXPECT_EQ(rig.planes->GetPlane(ground->trackableId()), ground);
}

TEST(SimulatedYard, NothingIsFoundInTheSkyOrWhileTheSessionIsOff) {
  testing_ar::ARRig rig;
  rig.Aim(kEye, kEye + Vec3(0.f, 5.f, 1.f));
  rig.Run(3.0);
  EXPECT_TRUE(rig.planes->trackables().empty());
  rig.session->SetEnabled(false);
  // The same aim finds the ground once the session is on again, so here it is the disabled
  // session, not the view, that prevents detection.
  rig.Aim(kEye, kGroundSpot);
  rig.Run(3.0);
  EXPECT_TRUE(rig.planes->trackables().empty());
  rig.session->SetEnabled(true);
  rig.Run(2.0);
  EXPECT_EQ(rig.planes->trackables().size(), 1u);
  // A reset forgets the plane; it is found again, under a new id.
  const platform::TrackableId old = rig.planes->trackables()[0]->trackableId();
  rig.session->Reset();
  // No frame has run since the reset: the planes must be gone as soon as it returns.
  EXPECT_TRUE(rig.planes->trackables().empty());
  rig.Run(2.0);
  ASSERT_EQ(rig.planes->trackables().size(), 1u);
  EXPECT_NE(rig.planes->trackables()[0]->trackableId(), old);
}

TEST(SimulatedYard, ALowerSurfaceFoundLaterLiesBelowTheFirst) {
  testing_ar::ARRig rig("terrace");
  // The terrace lies at 0.45, so the eye is 1.5 above it and 1.95 above the lawn.
  const Vec3 eye(0.f, 1.95f, 0.f);
  rig.Aim(eye, {0.f, 0.45f, 0.8f});  // steeply down at the terrace only
  rig.Run(2.0);
  ASSERT_EQ(rig.planes->trackables().size(), 1u);
  EXPECT_NEAR(rig.planes->trackables()[0]->center().y, 0.45f, 0.03f);
  rig.Aim(eye, {0.f, 0.f, 6.f});  // over the edge at the lawn
  rig.Run(2.0);
  ASSERT_EQ(rig.planes->trackables().size(), 2u);
  // Index 1 is the plane found second; the terrace keeps index 0.
  EXPECT_NEAR(rig.planes->trackables()[1]->center().y, 0.f, 0.03f);
}

TEST(SimulatedYard, FeaturePointsLieOnWhatIsInView) {
  testing_ar::ARRig rig;
  rig.Aim(kEye, {0.f, 0.f, 1.f});  // steeply down: only the lawn in view
  rig.Run(0.5);
  ASSERT_NE(rig.points->pointCloud(), nullptr);
  const auto& pts = rig.points->pointCloud()->positions();
  ASSERT_GT(pts.size(), 10u);
  for (const Vec3& p : pts) {
    EXPECT_NEAR(p.y, 0.f, 1e-3f);  // on the lawn
    // The z of a viewport point is its depth, so a positive value means in front of the camera.
    EXPECT_GT(rig.camera->WorldToViewportPoint(p).z, 0.f);
  }
  // Aimed at the facade, the points lie on its front.
  rig.Aim(kEye, {0.f, 2.f, 7.85f});
  // This is 0.1 * 45 + 0.5, or 5 frames, so the cloud must follow the new aim quickly.
  rig.Run(0.1);
  int onFacade = 0;
  for (const Vec3& p : rig.points->pointCloud()->positions())
    onFacade += std::abs(p.z - 7.85f) < 1e-3f ? 1 : 0;
  // Only a minimum is asked for, since other surfaces may be in view beside the facade.
  EXPECT_GT(onFacade, 10);
}

TEST(SimulatedYard, RunsRepeatExactlyForASeed) {
  // Each call builds its own rig and returns plain values, because the planes and points die with
  // the rig at the end of the call. The two calls in a comparison run one after the other, so
  // their rigs never share the registry.
  auto run = [](uint64_t seed) {
    testing_ar::ARRig rig("yard", [seed](platform::SimulatedTrackingSettings& s) { s.seed = seed; });
    rig.Aim(kEye, kGroundSpot);
    rig.Run(2.5);
    const platform::ARPlane* p = rig.planes->trackables().at(0);
    return std::make_tuple(p->trackableId().subId1, p->trackableId().subId2, p->center().y, p->extents().x,
                           rig.points->pointCloud()->positions().at(0).x);
  };
  EXPECT_EQ(run(7), run(7));
  // Tuples differ as soon as one of the five values does, so not every value has to change with
  // the seed.
  EXPECT_NE(run(7), run(8));
}

TEST(SimulatedYard, FacadeIsReportedAsAVerticalPlaneWhenAsked) {
  // The setting is changed through the rig's hook, before the provider takes the environment.
  testing_ar::ARRig rig("yard", [](platform::SimulatedTrackingSettings& s) { s.detectVertical = true; });
  rig.Aim(kEye, {0.f, 1.5f, 7.85f});
  rig.Run(3.0);
  const platform::ARPlane* wall = nullptr;
  // Level planes may be reported as well, so the wall is picked by its alignment and not by index.
  for (const auto* p : rig.planes->trackables())
    if (p->alignment() == platform::PlaneAlignment::Vertical) wall = p;
  ASSERT_NE(wall, nullptr);
  // The normal points along -z, from the facade back towards the eye at z = 0.
  EXPECT_NEAR(wall->normal().z, -1.f, 1e-4f);
  EXPECT_NEAR(wall->center().z, 7.85f, 0.03f);
}

}  // namespace
