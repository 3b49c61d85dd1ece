// The product object: size limits, placement, start-up, searches over active parts and the view test.
#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/runtime/subscriptions.h"
#include "product/animation_identifier.h"
#include "product/color_applicant.h"
#include "product/color_identifier.h"
#include "product/color_scheme.h"
#include "product/motion_animators.h"
#include "product/product.h"
#include "product/product_component.h"
#include "product/product_test_scene.h"
#include "product/scale_axe_behaviour.h"

namespace parvel {
namespace {

using platform::Node;
using platform::Vec3;

// A product on a 2 x 1 x 0.5 box with its limits set but not started, so each test picks its own
// moment for ManualStart. The base is built first, so root can hang below its group.
struct ProductScene : test::TestScene {
  Node* root = AddBox(group, "Root", Vec3(0.f), Vec3(2.f, 1.f, 0.5f));
  Product* product = root->AddComponent<Product>();
  ProductScene() {
    product->_minSize = Vec3(1.f, 0.5f, 0.25f);
    product->_maxSize = Vec3(4.f, 3.f, 1.f);
  }
};

TEST(Product, ScaleWriteClampsToTheSizeLimits) {
  ProductScene s;
  s.product->ManualStart();
  // ManualStart turns the size limits into scale limits by dividing by the box size: 1 / 2, 0.5 /
  // 1 and 0.25 / 0.5 give 0.5 each, and 4 / 2, 3 / 1 and 1 / 0.5 give 2, 3 and 2.
  EXPECT_EQ(s.product->_minScale, Vec3(0.5f, 0.5f, 0.5f));
  EXPECT_EQ(s.product->_maxScale, Vec3(2.f, 3.f, 2.f));
  s.product->SetScale(Vec3(10.f, 0.1f, 1.f));
  EXPECT_EQ(s.product->scale(), Vec3(2.f, 0.5f, 1.f));
  EXPECT_EQ(s.product->size(), Vec3(4.f, 0.5f, 0.5f));
  // A minimum above the maximum yields the maximum.
  s.product->_minScale.x = 3.f;
  s.product->SetScale(Vec3(1.f));
  EXPECT_FLOAT_EQ(s.product->scale().x, 2.f);
}

TEST(Product, ScaleWriteUpdatesEveryPart) {
  ProductScene s;
  Node* part = s.AddBox(s.root, "HeadBox", Vec3(0.f), Vec3(1.8f, 0.2f, 0.2f));
  part->AddComponent<ProductComponent>();
  part->AddComponent<ScaleAxeBehaviour>();
  s.product->ManualStart();
  ASSERT_EQ(s.product->_components.size(), 1u);
  s.product->SetScale(Vec3(1.5f, 1.f, 1.f));
  // The box is 0.2 narrower than the root. At 1.5 the root is 3 wide, so the part has to be 2.8
  // wide; dividing by 1.5 cancels the scale it inherits. No update is called in between, so
  // SetScale itself has to reach the part.
  EXPECT_NEAR(part->localScale().x, (2.8f / 1.8f) / 1.5f, 1e-6f);
}

TEST(Product, NestedPartsRunAnInnerBehaviourTwice) {
  ProductScene s;
  Node* outer = s.Add(s.root, "Outer");
  outer->AddComponent<ProductComponent>();
  Node* inner = s.Add(outer, "Inner");
  inner->AddComponent<ProductComponent>();
  inner->AddComponent<ScaleAxeSimpleBehaviour>();
  s.product->ManualStart();
  ASSERT_EQ(s.product->_components.size(), 2u);
  // Outer carries no behaviour of its own, so the one in its list is Inner's, found through the
  // nested part. Inner's list holds it too, so going through both parts runs it twice.
  EXPECT_EQ(s.product->_components[0]->axeBehaviours().size(), 1u);
  EXPECT_EQ(s.product->_components[1]->axeBehaviours().size(), 1u);
}

TEST(Product, PivotFromTopLowersByHalfTheScaledHeight) {
  test::TestScene s;
  Node* root = s.AddBox(s.group, "Root", Vec3(0.f), Vec3(1.f, 2.f, 1.f));
  auto* p = root->AddComponent<Product>();
  p->_pivotFromTop = true;
  root->SetLocalScale(Vec3(1.f, 1.5f, 1.f));
  p->SetPosition(Vec3(0.f, 3.f, 0.f));
  // The box is 2 high and scaled by 1.5, so 3 high; half of that, 1.5, comes off the requested 3.
  EXPECT_FLOAT_EQ(p->position().y, 1.5f);
}

TEST(Product, RotatedMinIgnoresTheRotation) {
  ProductScene s;
  s.root->GetComponent<BoxVolume>()->center = Vec3(0.f, 0.5f, 0.f);
  s.root->SetLocalPosition(Vec3(1.f, 0.f, 2.f));
  s.root->SetLocalEulerAngles(Vec3(0.f, 90.f, 0.f));
  s.root->SetLocalScale(Vec3(2.f, 1.f, 1.f));
  const Vec3 m = s.product->rotatedMin();
  // The centre is (1, 0.5, 2) and the half extents are 2, 0.5 and 0.25 after scaling. Had the
  // quarter turn counted, the x and z extents would change places and give x = 0.75 and z = 0.
  EXPECT_NEAR(m.x, 1.f - 2.f, 1e-6f);
  EXPECT_NEAR(m.y, 0.5f - 0.5f, 1e-6f);
  EXPECT_NEAR(m.z, 2.f - 0.25f, 1e-6f);
}

TEST(Product, StartAnimatesEachMovementToHalf) {
  ProductScene s;
  AnimationIdentifier open, tilt;
  Node* holder = s.Add(s.root, "Holder");
  Node* lid = s.Add(holder, "Lid");
  auto* rot = lid->AddComponent<RotationAnimator>();
  rot->_identifier = &open;
  rot->_maxValue = 90.f;
  Node* slat = s.Add(holder, "Slat");
  auto* rot2 = slat->AddComponent<RotationAnimator>();
  rot2->_identifier = &tilt;
  rot2->_maxValue = 60.f;

  s.product->ManualStart();
  EXPECT_NEAR(lid->localEulerAngles().x, 0.f, 1e-4f) << "no identifiers: nothing animated";

  ProductScene t;
  Node* lid2 = t.Add(t.Add(t.root, "Holder"), "Lid");
  lid2->AddComponent<RotationAnimator>()->_identifier = &open;
  lid2->GetComponent<RotationAnimator>()->_maxValue = 90.f;
  Node* slat2 = t.Add(t.root->child(0), "Slat");
  slat2->AddComponent<RotationAnimator>()->_identifier = &tilt;
  slat2->GetComponent<RotationAnimator>()->_maxValue = 60.f;
  // The start goes by this list, and animators are matched by the address of their identifier, so
  // the same objects have to stand in both places. Half of 90 is 45, half of 60 is 30.
  t.product->_animationIdentifiers = {&open, &tilt};
  t.product->ManualStart();
  EXPECT_NEAR(lid2->localEulerAngles().x, 45.f, 1e-3f);
  EXPECT_NEAR(slat2->localEulerAngles().x, 30.f, 1e-3f);
}

// Parts below an inactive node, and every part of an inactive product, are not reached.
TEST(Product, SearchesSkipInactiveParts) {
  ProductScene s;
  AnimationIdentifier open;
  ColorIdentifier frame;
  auto red = std::make_shared<platform::Material>();
  ColorScheme scheme;
  scheme._colorCouples = {{&frame, red}};
  s.product->_colorSchemesSets = {{"COLOR_TITLE_CONSTRUCTION", {&scheme}}};

  Node* visible = s.Add(s.Add(s.root, "Shown"), "Lid");
  Node* hiddenParent = s.Add(s.root, "Hidden");
  Node* hidden = s.Add(hiddenParent, "Lid");
  for (Node* n : {visible, hidden}) {
    auto* r = n->AddComponent<RotationAnimator>();
    r->_identifier = &open;
    r->_maxValue = 90.f;
    // AddMesh gives the node a material of its own, so materials[0] differs from red until a
    // scheme is applied.
    s.AddMesh(n, Vec3(1.f));
    n->AddComponent<ColorApplicant>()->_identifier = &frame;
  }
  // The parent is switched off, not the Lid itself: the searches have to heed inactive ancestors.
  hiddenParent->SetActive(false);
  s.product->ManualStart();
  s.product->Animate(&open, 1.f);
  s.product->ApplyColorScheme(&scheme, 0);
  EXPECT_NEAR(visible->localEulerAngles().x, 90.f, 1e-3f);
  EXPECT_EQ(visible->GetComponent<platform::MeshRenderer>()->materials[0], red);
  EXPECT_NEAR(hidden->localEulerAngles().x, 0.f, 1e-3f);
  EXPECT_NE(hidden->GetComponent<platform::MeshRenderer>()->materials[0], red);

  s.root->SetActive(false);
  // A search that still reached the Lid would turn it back to 0, so an angle left at 90 shows that
  // it was passed over.
  s.product->Animate(&open, 0.f);
  EXPECT_NEAR(visible->localEulerAngles().x, 90.f, 1e-3f) << "an inactive product reaches no part";
}

TEST(Product, RaisesVisibilityEveryFrame) {
  ProductScene s;
  Node* camNode = s.Add(s.group, "Camera", Vec3(0.f, 0.f, -5.f));
  auto* cam = camNode->AddComponent<platform::Camera>();
  s.product->SetSessionCamera(cam);
  int visible = 0, invisible = 0;
  platform::Subscriptions subs;
  subs += s.product->didBecameVisible.Subscribe([&] { ++visible; });
  subs += s.product->didBecameInvisible.Subscribe([&] { ++invisible; });
  s.world.RunFrames(3);
  EXPECT_EQ(visible + invisible, 0) << "no test before the product has started";
  s.product->ManualStart();
  s.world.RunFrames(3);
  // One event per frame, not one per change: three frames in view give 3.
  EXPECT_EQ(visible, 3);
  EXPECT_TRUE(s.product->isInFrustum());
  // Half a turn about y points the camera away from the product at the origin, which it faced from
  // z = -5.
  camNode->SetLocalEulerAngles(Vec3(0.f, 180.f, 0.f));
  s.world.RunFrames(2);
  EXPECT_EQ(invisible, 2);
  EXPECT_FALSE(s.product->isInFrustum());
  s.root->SetActive(false);
  s.world.RunFrames(2);
  EXPECT_EQ(visible + invisible, 5) << "an inactive product raises neither";
}

}  // namespace
}  // namespace parvel
