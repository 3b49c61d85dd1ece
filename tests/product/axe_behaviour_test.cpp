// Worked numbers of the axis behaviours: rows, fills and stretched parts.
#include <gtest/gtest.h>

#include <vector>

#include "product/product_test_scene.h"
#include "product/repeat_axe_behaviour.h"
#include "product/repeat_axe_fill_behaviour.h"
#include "product/scale_axe_behaviour.h"

namespace parvel {
namespace {

using platform::Node;
using platform::Vec3;

// Checks the positions, counts and scales that the axis behaviours give to repeated and stretched
// parts when a product's root changes size. Each test builds a small tree under a boxed root, sets
// the behaviour's fields and calls ManualStart(root) at the authored size, which fixes the
// reference for later updates. Tests of resizing then change the root's scale and call
// ManualUpdate, which must follow that change because nothing here steps the world. Rows and fills
// run over parameter tables, while the other tests use a single worked case.
struct RepeatCase {
  const char* label;
  float boxSize;
  bool border;
  std::vector<float> expected;
};

// Names the case in failure output. Without it GoogleTest would print the raw bytes of the struct.
void PrintTo(const RepeatCase& c, std::ostream* os) {
  *os << c.label;
}

class RepeatRow : public ::testing::TestWithParam<RepeatCase> {};

// Root (box 2 wide) > Frame > Row (box along X) > Element (renderer 0.2 wide, so its half size is 0.1).
TEST_P(RepeatRow, LaysOutCopiesOverItsBox) {
  const RepeatCase& c = GetParam();
  test::TestScene s;
  Node* root = s.AddBox(s.group, "Root", Vec3(0.f), Vec3(2.f, 1.f, 1.f));
  Node* frame = s.Add(root, "Frame");
  Node* row = s.AddBox(frame, "Row", Vec3(0.f), Vec3(c.boxSize, 0.1f, 0.1f));
  Node* element = s.Add(row, "Element", Vec3(0.f, 0.3f, 0.f));
  auto* behaviour = row->AddComponent<RepeatAxeBehaviour>();
  behaviour->_element = element;
  behaviour->_elementMeshRenderer = s.AddMesh(element, Vec3(0.2f, 0.05f, 0.05f));
  behaviour->_elementDistance = 0.25f;
  behaviour->_hasBorderElements = c.border;
  // The start lays out the row at once, so the template, its renderer, the distance and the border
  // flag are set before it.
  behaviour->ManualStart(root);

  EXPECT_FLOAT_EQ(behaviour->_rendererSize, 0.1f);
  // The size checks are fatal because the loop indexes both the elements and the expected list.
  ASSERT_EQ(behaviour->Elements().size(), c.expected.size());
  ASSERT_EQ(behaviour->ElementsDefaultPositions().size(), c.expected.size());
  for (size_t i = 0; i < c.expected.size(); ++i) {
    EXPECT_NEAR(behaviour->Elements()[i]->localPosition().x, c.expected[i], 1e-5f) << i;
    EXPECT_FLOAT_EQ(behaviour->Elements()[i]->localPosition().y, 0.3f) << "other axes come from the template";
    EXPECT_TRUE(behaviour->Elements()[i]->activeSelf());
  }
  EXPECT_FALSE(element->activeSelf()) << "the template is hidden after the layout";
}

// The border layout has seven copies and so six gaps over the 1.9 between the end positions, each
// shortened by 0.001. The last copy lands at -0.95 + 1.9 - 0.006 = 0.944.
const float kBorderStep = 1.9f / 6.f - 0.001f;
INSTANTIATE_TEST_SUITE_P(
    Cases, RepeatRow,
    ::testing::Values(
        RepeatCase{"spacing", 2.f, false, {-0.95f, -0.70f, -0.45f, -0.20f, 0.05f, 0.30f, 0.55f, 0.80f}},
        RepeatCase{"border",
                   2.f,
                   true,
                   {-0.95f, -0.95f + kBorderStep, -0.95f + 2 * kBorderStep, -0.95f + 3 * kBorderStep,
                    -0.95f + 4 * kBorderStep, -0.95f + 5 * kBorderStep, 0.944f}},
        RepeatCase{"short_span_border", 0.4f, true, {-0.15f, 0.149f}},
        RepeatCase{"narrower_than_element", 0.05f, false, {}}),
    [](const auto& info) { return std::string(info.param.label); });

// A scale write keeps both margins of the row to the root's box, and new copies keep the turn
// that an animation gave the previous ones.
TEST(RepeatAxeBehaviour, UpdateKeepsMarginsAndCopiesRotation) {
  test::TestScene s;
  Node* root = s.AddBox(s.group, "Root", Vec3(0.f), Vec3(2.f, 1.f, 1.f));
  Node* frame = s.Add(root, "Frame");
  Node* row = s.AddBox(frame, "Row", Vec3(0.f), Vec3(1.8f, 0.1f, 0.1f));
  Node* element = s.Add(row, "Element");
  auto* b = row->AddComponent<RepeatAxeBehaviour>();
  b->_element = element;
  b->_elementMeshRenderer = s.AddMesh(element, Vec3(0.2f, 0.05f, 0.05f));
  b->_elementDistance = 0.2f;
  b->ManualStart(root);
  // The root reaches 1 to each side and the row 0.9, which leaves a margin of 0.1 at both ends.
  EXPECT_NEAR(b->_minSideDistance, 0.1f, 1e-6f);
  EXPECT_NEAR(b->_maxSideDistance, 0.1f, 1e-6f);
  // Turns the copies, not the template, so the later check can pass only if the angle is carried
  // over from the old copies.
  for (Node* e : b->Elements()) e->SetLocalEulerAngles(Vec3(30.f, 0.f, 0.f));

  root->SetLocalScale(Vec3(2.f, 1.f, 1.f));
  b->ManualUpdate();
  // The row cancels the root's scale of 2, which keeps its copies from being stretched. The extra
  // length goes into the box instead, which grows to 4 - 2 * 0.1 = 3.8.
  EXPECT_FLOAT_EQ(row->localScale().x, 0.5f);
  // World width of the row: box 3.8 at lossy 1, so 0.1 m margins on a 4 m root.
  EXPECT_NEAR(b->_boxCollider->size.x * row->lossyScale().x, 3.8f, 1e-5f);
  // Keeps the rotation loop from passing merely because there is nothing to loop over.
  ASSERT_FALSE(b->Elements().empty());
  for (Node* e : b->Elements()) EXPECT_NEAR(e->localEulerAngles().x, 30.f, 1e-3f);
  EXPECT_EQ(b->Elements().size(), b->ElementsDefaultPositions().size());
}

// A box length with the number of copies and the scale expected on each. With no copies the
// stretch is not compared, so those cases give 0.
struct FillCase {
  float width;
  int count;
  float stretch;
};

void PrintTo(const FillCase& c, std::ostream* os) {
  *os << "width " << c.width;
}

class FillRow : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillRow, FillsWithAWholeNumberOfStretchedCopies) {
  const FillCase& c = GetParam();
  test::TestScene s;
  Node* root = s.AddBox(s.group, "Root", Vec3(0.f), Vec3(1.f, 4.f, 1.f));
  Node* part = s.Add(root, "Part");
  Node* fill = s.AddBox(part, "Slats", Vec3(0.f), Vec3(0.1f, c.width, 0.1f));
  Node* slat = s.Add(fill, "Slat");
  auto* b = fill->AddComponent<RepeatAxeFillBehaviour>();
  b->_axe = AxeBehaviour::Axe::Y;
  b->_elementMeshRenderer = slat;
  // Here the size is the full length of a slat and is set by hand, unlike the repeat row, which
  // derives half of its renderer's width.
  b->_rendererSize = 1.f;
  b->ManualStart(root);

  ASSERT_EQ(static_cast<int>(b->elements.size()), c.count);
  ASSERT_EQ(b->elementDefaultPositions.size(), b->elements.size());
  // The first copy sits at the upper end of the box, and each further one is a stretched length
  // lower. For 2.5 that gives 1.25 and then 0.
  float p = c.width * 0.5f;
  for (size_t i = 0; i < b->elements.size(); ++i) {
    EXPECT_NEAR(b->elements[i]->localScale().y, c.stretch, 1e-6f);
    EXPECT_NEAR(b->elements[i]->localPosition().y, p, 1e-5f);
    EXPECT_EQ(b->elementDefaultPositions[i], b->elements[i]->localPosition());
    p -= c.stretch;
  }
  EXPECT_FALSE(slat->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Cases, FillRow,
                         ::testing::Values(FillCase{2.5f, 2, 1.25f}, FillCase{3.5f, 4, 0.875f},
                                           FillCase{3.f, 3, 1.f}, FillCase{0.5f, 0, 0.f},
                                           FillCase{0.3f, 0, 0.f}),
                         [](const auto& info) {
                           // Test names may not contain a dot, so the width is given in tenths:
                           // 2.5 becomes width_25 and 0.3 becomes width_3. Widths that differ only
                           // beyond the first decimal would collide.
                           return "width_" + std::to_string(static_cast<int>(info.param.width * 10));
                         });

// A scale write that leaves the width unchanged repositions the copies but keeps the same nodes.
TEST(RepeatAxeFillBehaviour, SameCountKeepsCopiesAndRepositionsThem) {
  test::TestScene s;
  Node* root = s.AddBox(s.group, "Root", Vec3(0.f), Vec3(1.f, 3.f, 1.f));
  Node* part = s.Add(root, "Part");
  Node* fill = s.AddBox(part, "Slats", Vec3(0.f), Vec3(0.1f, 3.f, 0.1f));
  Node* slat = s.Add(fill, "Slat");
  auto* b = fill->AddComponent<RepeatAxeFillBehaviour>();
  b->_axe = AxeBehaviour::Axe::Y;
  b->_elementMeshRenderer = slat;
  b->_rendererSize = 0.5f;
  b->ManualStart(root);
  // Copies the list of pointers, so the comparison after the update is about node identity, not
  // just the count of 3 / 0.5 = 6.
  const std::vector<Node*> before = b->elements;
  ASSERT_EQ(before.size(), 6u);
  // Pushes one copy far off its place, so the update has something to put right even though the
  // size stays the same.
  b->elements[2]->SetLocalPosition(Vec3(9.f));
  b->ManualUpdate();
  EXPECT_EQ(b->elements, before);
  EXPECT_EQ(b->elements[2]->localPosition(), b->elementDefaultPositions[2]);
  EXPECT_EQ(b->elementDefaultPositions.size(), 6u);
}

TEST(ScaleAxeBehaviour, KeepsMarginsWhenTheRootGrows) {
  test::TestScene s;
  Node* root = s.AddBox(s.group, "Root", Vec3(0.f), Vec3(2.f, 1.f, 1.f));
  Node* part = s.AddBox(root, "HeadBox", Vec3(0.f), Vec3(1.8f, 0.2f, 0.2f));
  auto* b = part->AddComponent<ScaleAxeBehaviour>();
  b->ManualStart(root);
  root->SetLocalScale(Vec3(1.5f, 1.f, 1.f));
  b->ManualUpdate();
  // The root becomes 3 wide, and margins of 0.1 leave 2.8 for a part authored at 1.8. Its world
  // scale is therefore 2.8 / 1.8, and dividing by the root's 1.5 gives a local scale of about
  // 1.037.
  const float k = 2.8f / 1.8f;
  EXPECT_NEAR(part->localScale().x, k / 1.5f, 1e-6f);
  // World width 2.8: still 0.1 m from each face of the 3 m root.
  EXPECT_NEAR(b->_boxCollider->size.x * part->lossyScale().x, 2.8f, 1e-5f);
}

TEST(ScaleAxeSimpleBehaviour, ScalesAndMovesWithTheRoot) {
  test::TestScene s;
  Node* root = s.AddBox(s.group, "Root", Vec3(0.f), Vec3(2.f, 1.f, 1.f));
  Node* part = s.Add(root, "Bar", Vec3(0.3f, 0.2f, 0.1f));
  auto* b = part->AddComponent<ScaleAxeSimpleBehaviour>();
  b->ManualStart(root);
  root->SetLocalScale(Vec3(2.f, 1.f, 1.f));
  b->ManualUpdate();
  EXPECT_FLOAT_EQ(part->localScale().x, 2.f);
  // This variant copies the root's scale into the part's local scale and multiplies the local x by
  // it, 0.3 * 2 = 0.6. The y and z positions stay as authored.
  EXPECT_EQ(part->localPosition(), Vec3(0.6f, 0.2f, 0.1f));
}

}  // namespace
}  // namespace parvel
