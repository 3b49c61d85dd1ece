/*
 * Checks layer lookup, ray casts and the bounds of box colliders in a small world. The fixture
 * reads the layers from the content folder, AddBox places boxes under one root, and the tests cast
 * rays at them. Boxes added after physics was built, and later changes to them, have to count in
 * the next cast.
 */
#include "platform/physics/physics.h"

#include <gtest/gtest.h>

#include "platform/content/asset_database.h"
#include "platform/physics/box_collider.h"
#include "platform/runtime/world.h"

namespace {

using platform::BoxCollider;
using platform::Ray;
using platform::Vec3;
namespace math = platform::math;

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() : db(PARVEL_CONTENT_DIR), physics(world, &db) {}
  platform::Node* AddBox(const char* name, const char* layer, Vec3 pos, Vec3 scale, float yaw = 0.f) {
    platform::Node* n = root->AddChild(name);
    n->SetLayer(db.LayerIndex(layer));
    n->SetPosition(pos);
    n->SetLocalScale(scale);
    n->SetEulerAngles({0.f, yaw, 0.f});
    n->AddComponent<BoxCollider>();
    return n;
  }
  // The order matters: members are built from top to bottom, and physics takes both the world and
  // the database in its constructor.
  platform::World world;
  platform::AssetDatabase db;
  platform::Physics physics;
  platform::Node* root = world.CreateGroup("AR");
};

TEST_F(PhysicsTest, LayersComeFromTheProjectFile) {
  EXPECT_GE(physics.LayerIndex("Wall"), 0);
  EXPECT_GE(physics.LayerIndex("Product"), 0);
  EXPECT_NE(physics.LayerIndex("Wall"), physics.LayerIndex("Product"));
  EXPECT_EQ(physics.GetMask({"Wall"}), 1u << physics.LayerIndex("Wall"));
  // A misspelt layer throws instead of giving an empty mask that would silently hit nothing.
  EXPECT_THROW(physics.GetMask({"Walls"}), std::invalid_argument);
}

TEST_F(PhysicsTest, CastsHitOnlyTheMaskedLayerNearestFirstWithinDistance) {
  // A wall body as the wall renderer builds it: 1 mm thick, 5 m high, 3 m long, turned 90 degrees.
  AddBox("wall", "Wall", {0.f, 2.5f, 4.f}, {0.001f, 5.f, 3.f}, 90.f);
  AddBox("product", "Product", {0.f, 1.f, 3.f}, {1.f, 1.f, 0.2f});
  AddBox("far wall", "Wall", {0.f, 1.f, 9.f}, {10.f, 5.f, 0.2f});
  const Ray ray{{0.f, 1.f, 0.f}, math::kForward};
  const uint32_t wall = physics.GetMask({"Wall"});

  platform::RaycastHit hit;
  // The product is nearer, its front at 3 - 0.1 = 2.9, but is masked out. The turn by 90 degrees
  // lays the wall's 1 mm side along z, so its front is 0.5 mm before 4.
  ASSERT_TRUE(physics.Raycast(ray, hit, 1000.f, wall));
  EXPECT_EQ(hit.collider->node()->name(), "wall");
  EXPECT_NEAR(hit.point.z, 4.f - 0.0005f, 1e-4f);
  EXPECT_NEAR(hit.distance, 4.f - 0.0005f, 1e-4f);
  EXPECT_NEAR(hit.normal.z, -1.f, 1e-4f);

  const auto all = physics.RaycastAll(ray, 1000.f);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].collider->node()->name(), "product");
  EXPECT_EQ(all[2].collider->node()->name(), "far wall");

  EXPECT_FALSE(physics.Raycast(ray, hit, 3.5f, wall));  // the wall is beyond reach
  // At height 6 the ray passes above the near wall, which ends at 5, and the far one, which ends
  // at 1 + 2.5 = 3.5.
  EXPECT_FALSE(physics.Raycast({{0.f, 6.f, 0.f}, math::kForward}, hit, 1000.f, wall));  // over both walls
}

TEST_F(PhysicsTest, InactiveOrDegenerateCollidersAreHandled) {
  platform::Node* wall = AddBox("wall", "Wall", {0.f, 2.5f, 4.f}, {0.001f, 5.f, 0.f}, 90.f);  // zero length
  const Ray ray{{0.f, 1.f, 0.f}, math::kForward};
  platform::RaycastHit hit;
  // With a zero length either answer is accepted, as long as a reported hit is not NaN or
  // infinite.
  if (physics.Raycast(ray, hit)) {
    EXPECT_TRUE(math::IsFinite(hit.point));
  }
  wall->SetLocalScale({0.001f, 5.f, 3.f});
  EXPECT_TRUE(physics.Raycast(ray, hit));
  wall->SetActive(false);
  EXPECT_FALSE(physics.Raycast(ray, hit));
  wall->SetActive(true);
  wall->GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_FALSE(physics.Raycast(ray, hit));
  // A ray without direction hits nothing.
  wall->GetComponent<BoxCollider>()->SetEnabled(true);
  EXPECT_FALSE(physics.Raycast({{0.f, 1.f, 0.f}, Vec3(0.f)}, hit));
}

TEST_F(PhysicsTest, WorldBoundsFollowCentreSizeAndTransform) {
  platform::Node* n = AddBox("b", "Default", {1.f, 0.f, 0.f}, {2.f, 1.f, 1.f}, 90.f);
  auto* c = n->GetComponent<BoxCollider>();
  c->center = {0.f, 0.f, 1.f};
  c->size = {1.f, 2.f, 4.f};
  // Size times scale is 2 x 2 x 4, so the local half sizes are 1, 1 and 2. The turn swaps x and z,
  // and the centre goes from 1 to 1 + 1 = 2.
  const platform::Bounds b = c->bounds();
  // Local z (4 m) becomes world x after the turn; the centre moves along the turned z.
  EXPECT_NEAR(b.center.x, 2.f, 1e-5f);
  EXPECT_NEAR(b.extents.x, 2.f, 1e-5f);
  EXPECT_NEAR(b.extents.y, 1.f, 1e-5f);
  EXPECT_NEAR(b.extents.z, 1.f, 1e-5f);
}

}  // namespace
