#include "ar/ar_point_cloud_renderer.h"

#include <gtest/gtest.h>

#include "ar/wall_scene.h"
#include "platform/ar/ar_point_cloud.h"
#include "platform/render/renderers.h"

namespace {

// The particle display of the packaged point-cloud template is shown only in its states.
TEST(ARPointCloudRenderer, ShowsThePointsOnlyInItsStates) {
  testing_ar::WallScene scene;
  scene.rig.points->pointCloudPrefab = &scene.db.Template("ar/PointCloud");
  // The scene's first frame made a bare cloud already: let it go so the template is used.
  if (auto* bare = scene.rig.points->pointCloud()) scene.rig.world.Release(bare->node());
  scene.rig.Aim({0.f, 1.5f, 0.f}, {0.f, 0.f, 2.f});
  scene.rig.Run(0.2);
  ASSERT_NE(scene.rig.points->pointCloud(), nullptr);
  platform::Node* cloud = scene.rig.points->pointCloud()->node();
  auto* renderer = cloud->GetComponent<parvel::ARPointCloudRenderer>();
  auto* display = cloud->GetComponent<platform::ARPointCloudParticleVisualizer>();
  ASSERT_TRUE(renderer && display);
  renderer->_activeInState = {&scene.states.findGround};
  EXPECT_TRUE(display->enabled());  // nothing happens before the first change
  EXPECT_FALSE(display->particles.empty());
  // Each point is drawn as a small dot by the node's mesh renderer, where the point is.
  auto* dots = cloud->GetComponent<platform::MeshRenderer>();
  ASSERT_TRUE(dots && dots->mesh);
  EXPECT_EQ(dots->mesh->positions.size(), display->particles.size() * 6);
  const platform::Bounds b = dots->WorldBounds();
  EXPECT_LT(glm::length(b.center - display->particles.front()), glm::length(b.extents) + 0.02f);

  scene.State(scene.states.placeFirst);
  EXPECT_FALSE(display->enabled());
  scene.rig.Run(0.1);
  EXPECT_TRUE(display->particles.empty());
  EXPECT_TRUE(dots->mesh->positions.empty());
  scene.State(scene.states.transition);  // like any other unlisted state
  EXPECT_FALSE(display->enabled());
  scene.State(scene.states.findGround);
  EXPECT_TRUE(display->enabled());
  scene.rig.Run(0.1);
  EXPECT_FALSE(display->particles.empty());

  // Released with its node, it no longer listens.
  scene.rig.world.Release(cloud);
  scene.rig.world.Step();
  scene.State(scene.states.placeFirst);
}

}  // namespace
