// Worked numbers of the snap behaviours: parts held at a face, bones, followers and arms.
#include <gtest/gtest.h>

#include "product/product_test_scene.h"
#include "product/snap_behaviours.h"

namespace parvel {
namespace {

using platform::Node;
using platform::Vec3;

struct SnapCase {
  SnapAxeBehaviour::SnapTo snapTo;
  SnapAxeBehaviour::SnapSide side;
  float centerDistance;
  float positionAfter;  // local, root scaled to 1.5
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it the
// raw bytes would be shown.
void PrintTo(const SnapCase& c, std::ostream* os) {
  *os << "snap to " << static_cast<int>(c.snapTo);
}

std::string SnapName(const ::testing::TestParamInfo<SnapCase>& info) {
  // Indexed by the enum's value, so the order has to match SnapTo; the entries become part of the
  // test names, which take no spaces.
  static const char* const kNames[] = {"nearest", "farest", "center"};
  return kNames[static_cast<int>(info.param.snapTo)];
}

class SnapAxe : public ::testing::TestWithParam<SnapCase> {};

// Root box 2 wide, node at local 0.8; the root is then scaled to 1.5 (3 m wide).
TEST_P(SnapAxe, HoldsItsDistanceToTheChosenFace) {
  const SnapCase& c = GetParam();
  test::TestScene s;
  Node* root = s.AddBox(s.group, "Root", Vec3(0.f), Vec3(2.f, 1.f, 1.f));
  Node* post = s.Add(root, "Post", Vec3(0.8f, 0.f, 0.f));
  auto* b = post->AddComponent<SnapAxeBehaviour>();
  b->_snapTo = c.snapTo;
  // The start picks the side and records the distance, so _snapTo has to be set before it and the
  // root still has to be unscaled: a node at 0.8 is 0.2 from the face at 1 and 1.8 from the one at
  // -1.
  b->ManualStart(root);
  EXPECT_EQ(b->_snapSide, c.side);
  EXPECT_NEAR(b->_centerDistance, c.centerDistance, 1e-6f);
  root->SetLocalScale(Vec3(1.5f, 1.f, 1.f));
  b->ManualUpdate();
  // Scaled, the faces lie at 1.5 and -1.5. Nearest holds 1.5 - 0.2 = 1.3, Farest -1.5 + 1.8 = 0.3,
  // and dividing by 1.5 gives the local values 0.867 and 0.2.
  EXPECT_NEAR(post->localPosition().x, c.positionAfter, 1e-5f);
  // Cancels the root's scale, so that the part keeps its own width.
  EXPECT_NEAR(post->localScale().x, 1.f / 1.5f, 1e-6f);
  // Updates without a size change leave it where it is.
  b->ManualUpdate();
  b->ManualUpdate();
  EXPECT_NEAR(post->localPosition().x, c.positionAfter, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SnapAxe,
    ::testing::Values(
        SnapCase{SnapAxeBehaviour::SnapTo::Nearest, SnapAxeBehaviour::SnapSide::Max, 0.2f, 1.3f / 1.5f},
        SnapCase{SnapAxeBehaviour::SnapTo::Farest, SnapAxeBehaviour::SnapSide::Min, 1.8f, 0.2f},
        // A centred part keeps its position instead of drifting on every update.
        SnapCase{SnapAxeBehaviour::SnapTo::center, SnapAxeBehaviour::SnapSide::Center, 0.2f, 0.8f}),
    SnapName);

TEST(SnapAxeBehaviour, NodeAtTheCentreChoosesMinForNearestAndFarest) {
  for (auto to : {SnapAxeBehaviour::SnapTo::Nearest, SnapAxeBehaviour::SnapTo::Farest}) {
    test::TestScene s;
    Node* root = s.AddBox(s.group, "Root", Vec3(0.f), Vec3(2.f, 1.f, 1.f));
    auto* b = s.Add(root, "Mid")->AddComponent<SnapAxeBehaviour>();
    b->_snapTo = to;
    b->ManualStart(root);
    // Both faces are 1 away, and the tie goes to Min in either mode.
    EXPECT_EQ(b->_snapSide, SnapAxeBehaviour::SnapSide::Min);
  }
}

struct BoneCase {
  const char* label;
  bool perserveScale, perservePosition, overrideToZ;
  Vec3 position, scale;
};

void PrintTo(const BoneCase& c, std::ostream* os) {
  *os << c.label;
}

class EdgeBone : public ::testing::TestWithParam<BoneCase> {};

// Axis X, node at (0.4, 0.1, 0.2), the root scaled to 2 on X.
TEST_P(EdgeBone, RepositionsOrCounterScales) {
  const BoneCase& c = GetParam();
  test::TestScene s;
  Node* root = s.AddBox(s.group, "Root", Vec3(0.f), Vec3(2.f, 1.f, 1.f));
  Node* bone = s.Add(root, "Bone", Vec3(0.4f, 0.1f, 0.2f));
  auto* b = bone->AddComponent<SnapEdgeBoneBehaviour>();
  b->perserveScale = c.perserveScale;
  b->perservePosition = c.perservePosition;
  // The axis stays X; the override redirects the counter scale of 1 / 2 to z.
  b->axeOverrideAxe = c.overrideToZ;
  b->overrideToAxe = AxeBehaviour::Axe::Z;
  b->ManualStart(root);
  root->SetLocalScale(Vec3(2.f, 1.f, 1.f));
  b->ManualUpdate();
  // Doubling and halving are exact in floating point, so plain equality holds here.
  EXPECT_EQ(bone->localPosition(), c.position);
  EXPECT_EQ(bone->localScale(), c.scale);
}

// The root's scale of 2 gives 0.4 * 2 = 0.8 where the scale is kept, and 1 / 2 = 0.5 on the axis
// where it is countered.
INSTANTIATE_TEST_SUITE_P(
    Cases, EdgeBone,
    ::testing::Values(
        BoneCase{"keep_scale", true, false, false, Vec3(0.8f, 0.1f, 0.2f), Vec3(1.f)},
        BoneCase{"counter_scale", false, false, false, Vec3(0.4f, 0.1f, 0.2f), Vec3(0.5f, 1.f, 1.f)},
        BoneCase{"override_to_z", false, false, true, Vec3(0.4f, 0.1f, 0.2f), Vec3(1.f, 1.f, 0.5f)},
        // Position from the own (counter) scale: 0.5 * 0.4.
        BoneCase{"keep_position", false, true, false, Vec3(0.2f, 0.1f, 0.2f), Vec3(0.5f, 1.f, 1.f)},
        // Both: the second step overrides the first; own scale stays 1.
        BoneCase{"both", true, true, false, Vec3(0.4f, 0.1f, 0.2f), Vec3(1.f)}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(SnapToPointBehaviour, FollowsTheTargetInItsParentsFrame) {
  test::TestScene s;
  Node* root = s.AddBox(s.group, "Root", Vec3(0.f), Vec3(2.f, 1.f, 1.f));
  Node* target = s.Add(root, "Target", Vec3(0.f, 0.f, 1.2f));
  Node* holder = s.Add(root, "Holder", Vec3(0.f, 0.f, 0.5f));
  Node* part = s.Add(holder, "Part", Vec3(0.3f, 0.f, 0.f));
  auto* b = part->AddComponent<SnapToPointBehaviour>();
  b->_axe = AxeBehaviour::Axe::Z;
  b->_snapTo = target;
  b->ManualStart(root);
  b->ManualUpdate();
  EXPECT_FLOAT_EQ(part->localPosition().x, 0.3f);
  // With the target at 1.2 and Holder at 0.5, the target is at 0.7 seen from Holder. x is not on
  // the chosen axis and keeps 0.3.
  EXPECT_NEAR(part->localPosition().z, 0.7f, 1e-5f);
  b->_invert = true;
  b->ManualUpdate();
  // Inverting mirrors the result about Holder's origin.
  EXPECT_NEAR(part->localPosition().z, -0.7f, 1e-5f);
}

TEST(StretchArmsToPointBehaviour, PutsBothArmsHalfwayToTheTarget) {
  test::TestScene s;
  Node* root = s.AddBox(s.group, "Root", Vec3(0.f), Vec3(2.f, 1.f, 1.f));
  Node* joint = s.Add(root, "Joint", Vec3(0.f, 0.5f, 0.f));
  joint->SetLocalEulerAngles(Vec3(0.f, 90.f, 0.f));  // its x points along the root's -z
  Node* target = s.Add(root, "FrontBar", Vec3(0.f, 0.5f, -3.f));
  Node* arm1 = s.Add(joint, "Arm1", Vec3(0.f, 0.1f, 0.2f));
  Node* arm2 = s.Add(joint, "Arm2", Vec3(0.f, 0.1f, -0.2f));
  auto* b = joint->AddComponent<StretchArmsToPointBehaviour>();
  b->_snapTo = target;
  b->_arm1 = arm1;
  b->_arm2 = arm2;
  // The start places the arms by itself: no ManualUpdate follows before the checks.
  b->ManualStart(root);
  // The target is 3 away along the root's -z, which is the joint's x, so it lies at x = 3 there
  // and half of that is 1.5; the arms' offsets to either side stay as they were.
  EXPECT_NEAR(arm1->localPosition().x, 1.5f, 1e-5f);
  EXPECT_NEAR(arm2->localPosition().x, 1.5f, 1e-5f);
  EXPECT_FLOAT_EQ(arm1->localPosition().z, 0.2f);
  EXPECT_FLOAT_EQ(arm2->localPosition().z, -0.2f);
}

}  // namespace
}  // namespace parvel
