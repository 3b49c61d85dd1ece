/*
 * Checks how the wall renderer turns two points, a height and an application state into label
 * text, the wall body's transform and the set of visible parts. The label, body and height tests
 * place the points by hand and ask for an update, so no frame has to run. The pulse and fade test
 * changes the application state instead and lets frames pass, because the animator needs time. The
 * last test hands states straight to the renderer, so the wall controller's own show and hide
 * rules play no part in it.
 */
#include "ar/wall_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ar/wall_scene.h"
#include "platform/render/renderers.h"
#include "platform/ui/animator.h"

namespace {

using platform::Vec3;

class WallRendererTest : public ::testing::Test {
 protected:
  void SetUp() override { scene.rig.session->SetEnabled(false); }
  parvel::WallRenderer& r() { return scene.renderer(); }
  std::string Label() { return r()._quataText->text; }
  // Moving the nodes refreshes nothing by itself while no frame runs, so both updates are called
  // before a test reads the line, the label or the body.
  void Points(Vec3 a, Vec3 b) {
    r().firstPoint()->SetPosition(a);
    r().secondPoint()->SetPosition(b);
    r().UpdateLine();
    r().UpdateWall();
  }
  testing_ar::WallScene scene;
};

TEST_F(WallRendererTest, WidthLabelInWholeCentimetres) {
  struct Case {
    float distance;
    const char* text;
  };
  // Metres become centimetres rounded to the nearest whole: 3.456 m is 345.6 and shows 346, 0.006
  // m is 0.6 and shows 1, while 12.3449 m is 1234.49 and stays 1234.
  for (const Case c :
       {Case{3.456f, "Width: 346 cm"}, Case{2.5f, "Width: 250 cm"}, Case{0.006f, "Width: 1 cm"},
        Case{0.004f, "Width: 0 cm"}, Case{12.3449f, "Width: 1234 cm"}}) {
    // The segment starts away from the origin, so a width taken from the second point's position
    // alone would not match.
    Points({1.f, 0.f, 2.f}, {1.f + c.distance, 0.f, 2.f});
    EXPECT_EQ(Label(), c.text);
  }
  scene.localization.SetLanguage("de");
  Points({0.f, 0.f, 0.f}, {0.f, 0.f, 2.5f});
  EXPECT_EQ(Label(), "Breite: 250 cm");
}

TEST_F(WallRendererTest, WallBodyStandsOnTheSegment) {
  // The offsets 3 and 4 give a length of exactly 5, with both ends 0.2 above zero so that the foot
  // height counts too.
  Points({0.f, 0.2f, 0.f}, {3.f, 0.2f, 4.f});
  platform::Node* wall = r().wall();
  EXPECT_NEAR(wall->localScale().z, 5.f, 1e-5f);
  EXPECT_FLOAT_EQ(wall->localScale().y, r()._wallHeight);
  // The body is placed by its centre: x and z are the segment's midpoint, and y is the foot at 0.2
  // plus half of a 5 m wall.
  EXPECT_NEAR(glm::length(wall->position() - Vec3(1.5f, 0.2f + 2.5f, 2.f)), 0.f, 1e-5f);
  // Its length runs along the segment.
  EXPECT_NEAR(std::abs(glm::dot(wall->forward(), glm::normalize(Vec3(3.f, 0.f, 4.f)))), 1.f, 1e-5f);
  EXPECT_EQ(r().lineRenderer()->positions, (std::vector<Vec3>{{0.f, 0.2f, 0.f}, {3.f, 0.2f, 4.f}}));
  // The label stands above the second point, clear of the foot line, turned across the wall.
  EXPECT_NEAR(r().label()->position().y, 0.2f + parvel::WallRenderer::kLabelLift, 1e-5f);
  // The absolute value accepts a label facing either side of the wall.
  EXPECT_NEAR(std::abs(glm::dot(r().label()->forward(), wall->right())), 1.f, 1e-4f);

  // Coinciding points: zero length and no turn, nothing undefined.
  Points({1.f, 0.f, 1.f}, {1.f, 0.f, 1.f});
  EXPECT_EQ(wall->localScale().z, 0.f);
  // A quaternion and its negative are the same rotation, so a w of 1 or -1 both mean no turn.
  EXPECT_NEAR(std::abs(wall->rotation().w), 1.f, 1e-6f);
  EXPECT_TRUE(platform::math::IsFinite(r().label()->position()));
  EXPECT_EQ(Label(), "Width: 0 cm");
}

TEST_F(WallRendererTest, HeightIsClampedAndShown) {
  Points({0.f, 0.f, 0.f}, {2.f, 0.f, 0.f});
  struct Case {
    float y;
    float stored;
    const char* text;
    float highlight;
  };
  // The height is held between 0 and 5 m and the highlight's scale is its share of those 5 m, so
  // 1.234 gives 0.2468. That case stands last because the check after the loop expects its height
  // to remain.
  for (const Case c : {Case{-0.3f, 0.f, "Height: 0 cm", 0.f}, Case{7.f, 5.f, "Height: 500 cm", 1.f},
                       Case{1.234f, 1.234f, "Height: 123 cm", 1.234f / 5.f}}) {
    r().UpdateHeight(c.y);
    EXPECT_FLOAT_EQ(r().height(), c.stored);
    EXPECT_EQ(Label(), c.text);
    EXPECT_FLOAT_EQ(r()._heightHighlight->localScale().y, c.highlight);
  }
  // Comparisons with NaN are false, so a plain range clamp cannot be relied on to stop it.
  r().UpdateHeight(NAN);  // ignored
  EXPECT_FLOAT_EQ(r().height(), 1.234f);
}

// The authored look: the marker being placed pulses, and the wall panel fades out while the
// product is edited (then nothing of it is drawn, so it hides nothing behind it).
TEST_F(WallRendererTest, MarkerPulsesWhilePlacedAndPanelFadesWhileEditing) {
  auto& s = scene.states;
  r()._editProductState = &s.editProduct;
  // The scene leaves this state out of the list, and the controller would hide the whole wall on
  // entering it, leaving no fade to observe.
  scene.wall->_showWallStates.push_back(&s.editProduct);
  platform::Node* ring = r().firstPoint()->Find("Marker/Ring");
  ASSERT_NE(ring, nullptr);
  ASSERT_NE(r().firstPoint()->GetComponentInChildren<platform::MeshRenderer>(true)->mesh, nullptr);
  scene.State(s.placeFirst);
  float widest = 0.f;
  // The pulse may be at any phase on a given frame, so the widest ring over 45 frames is what
  // counts.
  for (int i = 0; i < 45; ++i) {
    scene.rig.world.Step();
    widest = std::max(widest, ring->localScale().x);
  }
  EXPECT_GT(widest, 1.2f);
  scene.State(s.placeSecond);
  scene.rig.Run(0.2);
  auto* panel = r().wall()->GetComponent<platform::MeshRenderer>();
  ASSERT_TRUE(panel && panel->mesh && !panel->materials.empty());
  EXPECT_GT(panel->materials[0]->color().w, 0.1f);
  scene.State(s.editProduct);
  scene.rig.Run(0.5);
  EXPECT_EQ(panel->materials[0]->color().w, 0.f);
  EXPECT_FALSE(r().wall()->Find("Outline")->activeSelf());
}

TEST_F(WallRendererTest, LookFollowsTheState) {
  auto& s = scene.states;
  r()._editProductState = &s.editProduct;
  struct Case {
    const parvel::AppState* state;
    bool first, second, label, highlight;
  };
  const std::vector<Case> cases = {
      {&s.placeFirst, true, false, false, false},
      {&s.editFirst, true, false, false, false},
      {&s.placeSecond, true, true, true, false},
      {&s.editSecond, true, true, true, false},
      {&s.editProduct, false, false, false, false},
      {&s.idle, true, true, true, true},
      {nullptr, true, true, true, true},
  };
  // One renderer goes through all the cases in turn, so idle after product editing also proves
  // that hidden parts come back.
  for (const auto& c : cases) {
    r().updateWallRendererState(c.state);
    // Idle and null must be tested before the second point's flag: they show that point as well,
    // but expect 0 and not 2.
    EXPECT_EQ(r()._wallAnimator->GetInteger(parvel::WallRenderer::WALL_ANIM_STATE_NAME),
              c.state == &s.editProduct        ? 3
              : c.state == &s.idle || !c.state ? 0
              : c.second                       ? 2
                                               : 1);
    EXPECT_EQ(r().firstPoint()->activeSelf(), c.first);
    EXPECT_EQ(r().secondPoint()->activeSelf(), c.second);
    EXPECT_EQ(r().label()->activeSelf(), c.label);
    EXPECT_EQ(r()._heightHighlight->activeSelf(), c.highlight);
  }
  // HideAll hides points, line and body, zeroes the height, and leaves the label as it was.
  r().UpdateHeight(2.f);
  // The null case just before left everything visible and the height was set to 2, so the values
  // below can only come from this call.
  r().HideAll();
  EXPECT_FALSE(r().firstPoint()->activeSelf());
  EXPECT_FALSE(r().wall()->activeSelf());
  EXPECT_FALSE(r().lineRenderer()->enabled());
  EXPECT_TRUE(r().label()->activeSelf());
  EXPECT_EQ(r().height(), 0.f);
}

}  // namespace
