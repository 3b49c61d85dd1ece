// The animators: clamping, parts glued to a face of the product's box, ranges, the shutter's slat
// package and the delayed trigger.
#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/ui/animator.h"
#include "product/animation_identifier.h"
#include "product/motion_animators.h"
#include "product/product_test_scene.h"
#include "product/renderer_reference.h"
#include "product/repeat_axe_fill_behaviour.h"
#include "product/scale_animator.h"
#include "product/shutter_animator.h"
#include "product/trigger_animator.h"

namespace parvel {
namespace {

using platform::Node;
using platform::Vec3;

// Root box 4 wide > Arms > Arm (box 1 wide at x = 1): gaps 0.5 at the max face, 2.5 at the min face.
struct ArmScene : test::TestScene {
  // Members are initialised in declaration order, so each parent must stay declared above its
  // children and the arm above its animator.
  Node* root = AddBox(group, "Root", Vec3(0.f), Vec3(4.f, 1.f, 1.f));
  Node* arms = Add(root, "Arms");
  Node* arm = AddBox(arms, "Arm", Vec3(1.f, 0.f, 0.f), Vec3(1.f, 0.1f, 0.1f));
  ScaleAnimator* animator = arm->AddComponent<ScaleAnimator>();
  ArmScene() {
    animator->_minValue = 0.5f;
    // Runs while the root still has its authored scale. The root spans -2 to 2 and the arm 0.5 to
    // 1.5, which gives the distances 0.5 and 2.5 that the first test reads back.
    animator->ManualStart();
  }
  // World x of the arm's upper end: the node's position plus half the box length in world units.
  // As authored that is 1 + 1 * 1 * 0.5 = 1.5. It presumes an unrotated arm with its box centred
  // on the node.
  float MaxFace() const {
    return arm->position().x + animator->_boxCollider->size.x * arm->lossyScale().x * 0.5f;
  }
  float MinFace() const {
    return arm->position().x - animator->_boxCollider->size.x * arm->lossyScale().x * 0.5f;
  }
};

TEST(ScaleAnimator, StaysGluedToItsFaceAfterASizeChange) {
  ArmScene s;
  EXPECT_NEAR(s.animator->_snapedMaxDistance, 0.5f, 1e-6f);
  EXPECT_NEAR(s.animator->_snapedMinDistance, 2.5f, 1e-6f);
  // The scene is not rebuilt between passes, so each size starts from the pose left by the one
  // before, and an error that accumulates would show.
  for (float rootScale : {1.f, 2.f, 0.75f}) {
    s.root->SetLocalScale(Vec3(rootScale, 1.f, 1.f));
    // Half the root's world width. At scale 2 it is 4, so v = 1 must span -1.5 to 3.5. At 0.75 it
    // is 1.5 and both faces are expected at 1.0: the two gaps use up the whole 3 units, so the
    // length at v = 1 is 0, less than the 0.5 at v = 0.
    const float half = 2.f * rootScale;
    s.animator->Animate(1.f);
    EXPECT_NEAR(s.MaxFace(), half - 0.5f, 1e-5f) << rootScale;
    EXPECT_NEAR(s.MinFace(), -half + 2.5f, 1e-5f) << "v = 1 fills from the min gap to the max gap";
    s.animator->Animate(0.f);
    EXPECT_NEAR(s.MaxFace(), half - 0.5f, 1e-5f);
    EXPECT_NEAR(s.MaxFace() - s.MinFace(), 0.5f, 1e-5f) << "v = 0 is the authored minimum length";
  }
}

TEST(ScaleAnimator, SnappedToMinKeepsTheMinFace) {
  ArmScene s;
  // The side is switched after ManualStart has already run, so it has to take effect when Animate
  // is called. The root is then 3 to each side, which puts the lower face at -0.5 whatever length
  // 0.3 gives.
  s.animator->_snapTo = ScaleAnimator::SnapTo::Min;
  s.root->SetLocalScale(Vec3(1.5f, 1.f, 1.f));
  s.animator->Animate(0.3f);
  EXPECT_NEAR(s.MinFace(), -3.f + 2.5f, 1e-5f);
}

// Values outside [0, 1] act as 0 and 1, for every kind.
TEST(ProceduralAnimator, ClampsValues) {
  ArmScene s;
  s.animator->Animate(1.f);
  const Vec3 atOne = s.arm->localScale();
  s.animator->Animate(7.f);
  // An exact comparison is right here, because a clamped 7 goes through the same arithmetic as 1.
  EXPECT_EQ(s.arm->localScale(), atOne);

  Node* lid = s.Add(s.arms, "Lid");
  auto* rot = lid->AddComponent<RotationAnimator>();
  rot->_minValue = 10.f;
  rot->_maxValue = 80.f;
  // Without the clamp, a linear run from 10 to 80 would give 10 - 3 * 70 = -200 here and 220 at
  // value 3.
  rot->Animate(-3.f);
  EXPECT_NEAR(lid->localEulerAngles().x, 10.f, 1e-3f);
  rot->Animate(3.f);
  EXPECT_NEAR(lid->localEulerAngles().x, 80.f, 1e-3f);
}

// One direction of travel: at0 and at1 are the local x positions expected at values 0 and 1 while
// the root is unscaled. The label ends up in the test's name, so it may hold only letters, digits
// and underscores.
struct RangeCase {
  const char* label;
  bool reverse;
  float at0, at1;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RangeCase. Failures then show the label instead of the raw bytes of the struct.
void PrintTo(const RangeCase& c, std::ostream* os) {
  *os << c.label;
}

class Translation : public ::testing::TestWithParam<RangeCase> {};

TEST_P(Translation, RunsBetweenItsEndsAtUnitScale) {
  const RangeCase& c = GetParam();
  test::TestScene s;
  Node* root = s.AddBox(s.group, "Root", Vec3(0.f), Vec3(2.f, 1.f, 1.f));
  Node* screen = s.Add(s.Add(root, "Rail"), "Screen");
  auto* t = screen->AddComponent<TranslationAnimator>();
  t->_minValue = -0.5f;
  t->_maxValue = 0.5f;
  t->_reverse = c.reverse;
  t->ManualStart();
  t->Animate(0.f);
  EXPECT_NEAR(screen->localPosition().x, c.at0, 1e-6f);
  t->Animate(1.f);
  EXPECT_NEAR(screen->localPosition().x, c.at1, 1e-6f);
  // When the box grows each end keeps its distance to the nearer face.
  root->SetLocalScale(Vec3(2.f, 1.f, 1.f));
  t->Animate(1.f);
  // Half the box grows from 1 to 2, so an end moves outwards by 1 on its own side: 0.5 becomes 1.5
  // going forward and -0.5 becomes -1.5 in reverse. The sign of at1 picks the side.
  EXPECT_NEAR(screen->localPosition().x, c.at1 + (c.at1 > 0 ? 1.f : -1.f), 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Cases, Translation,
                         ::testing::Values(RangeCase{"forward", false, -0.5f, 0.5f},
                                           RangeCase{"reverse", true, 0.5f, -0.5f}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(RotationAnimator, InvertedShowsMaxAtZero) {
  test::TestScene s;
  Node* lamella = s.Add(s.group, "Lamella");
  auto* r = lamella->AddComponent<RotationAnimator>();
  r->_axe = ProceduralAnimator::Axe::Z;
  r->_minValue = 0.f;
  r->_maxValue = 90.f;
  r->_invertValue = true;
  // Inversion swaps the ends of the range: value 0 gives the 90 of _maxValue and value 1 the 0 of
  // _minValue.
  r->Animate(0.f);
  EXPECT_NEAR(lamella->localEulerAngles().z, 90.f, 1e-3f);
  r->Animate(1.f);
  EXPECT_NEAR(lamella->localEulerAngles().z, 0.f, 1e-3f);
}

TEST(SimpleTranslationAnimator, FollowsItsCurveClamped) {
  test::TestScene s;
  Node* bar = s.Add(s.group, "Bar", Vec3(0.f, 0.7f, 0.f));
  auto* a = bar->AddComponent<SimpleTranslationAnimator>();
  a->_minValue = 1.f;
  a->_maxValue = 3.f;
  // The keys run from 0 at time 0 to 1.5 at time 0.5, deliberately above 1, so the curve's output
  // needs a clamp as well as the input value.
  a->_animationCurve = platform::AnimationCurve({{0.f, 0.f, 0.f, 0.f, true}, {0.5f, 1.5f, 0.f, 0.f, true}});
  // The curve's 0.75 is the share of the range from 1 to 3, hence 1 + 0.75 * 2 = 2.5.
  a->Animate(0.25f);
  EXPECT_NEAR(bar->localPosition().x, 2.5f, 1e-6f);  // curve 0.75
  a->Animate(0.6f);
  EXPECT_NEAR(bar->localPosition().x, 3.f, 1e-6f) << "the curve's 1.5 is clamped to 1";
  EXPECT_FLOAT_EQ(bar->localPosition().y, 0.7f);
  // Reverse mirrors the result: the curve gives 0 at value 0, and the bar stands at the maximum,
  // 3, instead of the minimum, 1.
  a->_reverse = true;
  a->Animate(0.f);
  EXPECT_NEAR(bar->localPosition().x, 3.f, 1e-6f);
}

TEST(SnapTranslationAnimator, FollowsOnTheNextFrameOnly) {
  test::TestScene s;
  Node* leader = s.Add(s.group, "Leader", Vec3(0.f, 0.f, 2.f));
  Node* holder = s.Add(s.group, "Holder", Vec3(0.f, 0.f, 0.5f));
  Node* follower = s.Add(holder, "Follower");
  auto* a = follower->AddComponent<SnapTranslationAnimator>();
  a->_axe = ProceduralAnimator::Axe::Z;
  a->snapTo = leader;
  a->offsetCorrection = -0.1f;
  // A frame without a previous Animate call must leave the follower alone, even though its target
  // is already set.
  s.world.Step();
  EXPECT_FLOAT_EQ(follower->localPosition().z, 0.f) << "nothing before a value change";
  a->Animate(0.4f);
  EXPECT_FLOAT_EQ(follower->localPosition().z, 0.f) << "nothing at once";
  s.world.Step();
  // The leader's z of 2 is turned into the holder's space and corrected: 2 - 0.5 - 0.1 = 1.4.
  EXPECT_NEAR(follower->localPosition().z, 1.4f, 1e-5f);
  // Had the animator still been following, this move would have brought the follower to 3 - 0.5 -
  // 0.1 = 2.4.
  leader->SetLocalPosition(Vec3(0.f, 0.f, 3.f));
  s.world.Step();
  EXPECT_NEAR(follower->localPosition().z, 1.4f, 1e-5f) << "the flag was cleared";
}

// A blind: fill of 4 slats along Y, 0.25 m each, slide distance 0.25.
struct BlindScene : test::TestScene {
  Node* root = AddBox(group, "Root", Vec3(0.f), Vec3(1.f, 1.f, 0.2f));
  Node* hanging = Add(root, "Hanging");
  Node* slats = AddBox(hanging, "Slats", Vec3(0.f), Vec3(0.1f, 1.f, 0.1f));
  Node* slat = Add(slats, "Slat");
  RepeatAxeFillBehaviour* fill = slats->AddComponent<RepeatAxeFillBehaviour>();
  ShutterAnimator* shutter = slats->AddComponent<ShutterAnimator>();
  explicit BlindScene(AxeBehaviour::Axe axis = AxeBehaviour::Axe::Y) {
    // The slat is the template for the copies, so its skinned renderer and the reference to it
    // must be in place before the fill starts.
    auto* skinned = slat->AddComponent<platform::SkinnedMeshRenderer>();
    skinned->mesh = test::BoxMesh(Vec3(1.f, 0.25f, 0.05f));
    skinned->materials.push_back(std::make_shared<platform::Material>());
    slat->AddComponent<RendererReference>()->renderer = skinned;
    fill->_axe = axis;
    // Makes the box 1 long on Z as well as on Y, so either axis gives 1 / 0.25 = 4 slats.
    slats->GetComponent<BoxVolume>()->size = Vec3(0.1f, 1.f, 1.f);
    fill->_elementMeshRenderer = slat;
    fill->_rendererSize = 0.25f;
    // The fill starts before the shutter, which works on the copies and default positions that the
    // fill creates.
    fill->ManualStart(root);
    // The cast holds only while both Axe enums give the same axis the same number.
    shutter->_axe = static_cast<ProceduralAnimator::Axe>(axis);
    shutter->_repeatAxeBehaviour = fill;
    shutter->slideDistance = 0.25f;
    shutter->ManualStart();
  }
  // Reads blend shape 0 of copy i through that copy's own RendererReference. The index is not
  // checked, so callers first assert how many elements there are.
  float WeightOf(size_t i) const {
    return fill->elements[i]->GetComponent<RendererReference>()->Renderer()->GetBlendShapeWeight(0);
  }
};

TEST(ShutterAnimator, OpenLeavesSlatsOnDefaultsClosedStacksThem) {
  BlindScene s;
  // Must exist before the first Animate call, because the test counts the lines of both calls: 4 +
  // 4 = 8.
  platform::LogCapture log;
  const auto& d = s.fill->elementDefaultPositions;
  ASSERT_EQ(s.fill->elements.size(), 4u);
  s.shutter->Animate(1.f);
  for (size_t i = 0; i < 4; ++i) {
    // The order is reversed: the defaults run down from 0.5 to -0.25, element 0 takes the lowest
    // and element 3 the highest.
    EXPECT_NEAR(s.fill->elements[i]->localPosition().y, d[3 - i].y, 1e-6f) << i;
    EXPECT_FLOAT_EQ(s.WeightOf(i), 100.f);
  }
  s.shutter->Animate(0.f);
  for (size_t i = 0; i < 4; ++i) {
    // Element i drops by i + 1 spacings from its open place. Element 0 goes from -0.25 to -0.5 and
    // element 3 from 0.5 by four times 0.25, also to -0.5, which is why the slats end up stacked.
    EXPECT_NEAR(s.fill->elements[i]->localPosition().y, d[3 - i].y - 0.25f * static_cast<float>(i + 1),
                1e-6f);
    // Every slat lands one spacing beyond the lowest default position: the package.
    EXPECT_NEAR(s.fill->elements[i]->localPosition().y, -0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(s.WeightOf(i), 0.f);
  }
  // One line per slat, last slat first.
  ASSERT_EQ(log.lines().size(), 8u);
  // The first line comes from the opening call and the last from the closing one. Both report the
  // stacked position -0.5 as the target, while the current value is where the slat stands: 0.5 for
  // the opened slat 3, -0.5 for the stacked slat 0.
  EXPECT_EQ(log.lines()[0], "3 target: -0.5 current:0.5");
  EXPECT_EQ(log.lines()[7], "0 target: -0.5 current:-0.5");
}

// The slat tilt turns the lowered slats open, to 45 degrees and shut, at once; lowering again
// keeps the tilt chosen, and raising opens them to stack.
TEST(SlatTiltAnimator, TurnsTheLoweredSlatsAndLoweringKeepsTheTilt) {
  BlindScene s;
  auto* tilt = s.root->AddComponent<SlatTiltAnimator>();
  tilt->_shutter = s.shutter;
  // Lowers the blind first, since the tilt is checked on lowered slats.
  s.shutter->Animate(1.f);
  for (const auto& [value, weight] : {std::pair{0.f, 0.f}, std::pair{0.5f, 50.f}, std::pair{1.f, 100.f}}) {
    // The weight is read straight after the call with no world step between, so the tilt must be
    // applied immediately. The weight is the value times 100.
    tilt->Animate(value);
    for (size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(s.WeightOf(i), weight) << value;
  }
  tilt->Animate(0.5f);
  s.shutter->Animate(0.f);
  s.shutter->Animate(1.f);
  // Lowering without a chosen tilt gives 100, as the test above shows. Here the 0.5 set before the
  // raise has to survive the round trip.
  EXPECT_FLOAT_EQ(s.WeightOf(0), 50.f);
  s.shutter->Animate(0.f);
  EXPECT_FLOAT_EQ(s.WeightOf(0), 0.f);
}

// Along Z, the usual blind: the same numbers on the Z components.
TEST(ShutterAnimator, ZRowMovesByItsZScale) {
  BlindScene s(AxeBehaviour::Axe::Z);
  platform::LogCapture log;
  const auto& d = s.fill->elementDefaultPositions;
  ASSERT_EQ(s.fill->elements.size(), 4u);
  // Scaling the copies after the start shortens the spacing: each step becomes 0.25 * 0.5 = 0.125,
  // so element 0 moves by 0.125 and element 3 by 0.5. The default positions were recorded earlier
  // and remain the reference.
  for (Node* e : s.fill->elements) e->SetLocalScale(Vec3(1.f, 1.f, 0.5f));
  s.shutter->Animate(0.f);
  for (size_t i = 0; i < 4; ++i)
    EXPECT_NEAR(s.fill->elements[i]->localPosition().z, d[3 - i].z - 0.25f * 0.5f * static_cast<float>(i + 1),
                1e-6f);
}

// Two animators of one movement on different parts move together from one value.
TEST(ProceduralAnimator, OneIdentifierMovesAllItsParts) {
  test::TestScene s;
  AnimationIdentifier open;
  Node* a = s.Add(s.group, "A");
  Node* b = s.Add(s.group, "B");
  for (Node* n : {a, b}) {
    auto* r = n->AddComponent<RotationAnimator>();
    r->_identifier = &open;
    r->_maxValue = 40.f;
  }
  // Parts are matched by the address of the identifier, not by a title, so both animators have to
  // point to the same object. Half of the way from 0 to 40 is the 20 expected on each part.
  for (auto* r : s.group->GetComponentsInChildren<ProceduralAnimator>())
    if (r->identifier() == &open) r->Animate(0.5f);
  EXPECT_NEAR(a->localEulerAngles().x, 20.f, 1e-3f);
  EXPECT_NEAR(b->localEulerAngles().x, 20.f, 1e-3f);
}

TEST(TriggerAnimator, FiresOnceAfterTheLastActivation) {
  test::TestScene s;
  platform::AnimatorController bell;
  bell.defaultState = "Idle";
  bell.states.resize(2);
  bell.states[0].name = "Idle";
  bell.states[1].name = "Ringing";
  bell.transitions.push_back({});
  bell.transitions[0].from = "Idle";
  bell.transitions[0].to = "Ringing";
  bell.transitions[0].trigger = "play";
  s.world.Step();
  Node* n = s.group->AddChild("Bell");
  auto made = std::make_unique<platform::Animator>();
  // The controller is set before the component is attached, so the animator already has its states
  // when it joins the node.
  made->controller = &bell;
  auto* player = static_cast<platform::Animator*>(n->AddComponent(std::move(made)));
  auto* trigger = n->AddComponent<TriggerAnimator>();
  trigger->triggerName = "play";
  // triggerTime 0: the frame after activation, with the player already known.
  EXPECT_EQ(trigger->firedCount, 0);
  s.world.Step();
  EXPECT_EQ(trigger->firedCount, 1);
  EXPECT_EQ(trigger->_animator, player);
  EXPECT_EQ(player->currentState(), "Ringing");

  // Off and on again before the delay: one trigger, the delay after the last activation.
  trigger->triggerTime = 0.1f;
  n->SetActive(false);
  n->SetActive(true);
  s.world.Step();
  // The step before this did not reach the 0.1 s delay, so a trigger is still pending. The ten
  // frames that follow with the node inactive must not deliver it.
  n->SetActive(false);
  s.world.RunFrames(10);
  EXPECT_EQ(trigger->firedCount, 1) << "a deactivation drops the pending trigger";
  n->SetActive(true);
  // Taken at the last activation, because the delay counts from there and not from the earlier
  // ones.
  const double start = s.world.clock().time;
  s.world.RunFrames(3);
  EXPECT_EQ(trigger->firedCount, 1) << "not before 0.1 s";
  // The two runs bracket the delay: three frames must stay short of 0.1 s and eight must reach it.
  // A change to the world's frame length can break this test without any change in the trigger.
  s.world.RunFrames(5);
  EXPECT_EQ(trigger->firedCount, 2);
  EXPECT_GE(s.world.clock().time, start + 0.1);
}

}  // namespace
}  // namespace parvel
