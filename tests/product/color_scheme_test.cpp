// Colour schemes applied to the marked parts of a product: set filter, first couple, occlusion map.
#include <gtest/gtest.h>

#include "product/color_applicant.h"
#include "product/color_identifier.h"
#include "product/color_scheme.h"
#include "product/product.h"
#include "product/product_test_scene.h"

namespace parvel {
namespace {

using platform::Material;
using platform::Node;
using platform::Vec3;

// Checks how a colour scheme reaches the renderers below a product. Each test builds a fresh scene
// with one product, two marked parts and two schemes, then works on a scheme directly or calls
// ApplyColorScheme with a scheme and a set index. That call goes to the applicants of the given
// set; the scheme's first couple for an applicant's identifier supplies the material, which lands
// in the applicant's target slot. When the product has an occlusion texture and the material has
// the slot, a copy carries it, so the shared catalogue material stays as it was.
std::shared_ptr<Material> CatalogueMaterial(const char* name) {
  auto m = std::make_shared<Material>();
  m->name = name;
  m->SetTexture("_OcclusionMap", nullptr);  // the slot exists, empty
  return m;
}

// Members initialise in declaration order: root needs the base's group, and product and the part
// nodes need root. The schemes hold the addresses of frame and fabric, so those must live as long
// as the schemes are used.
struct ColourScene : test::TestScene {
  ColorIdentifier frame, fabric;
  std::shared_ptr<Material> anthracite = CatalogueMaterial("RAL7016");
  std::shared_ptr<Material> white = CatalogueMaterial("RAL9016");
  std::shared_ptr<Material> stripes = CatalogueMaterial("Stripes");
  ColorScheme construction, cloth;
  Node* root = AddBox(group, "Root", Vec3(0.f), Vec3(1.f));
  Product* product = root->AddComponent<Product>();
  Node* frameNode = Add(root, "Frame");
  Node* fabricNode = Add(root, "Fabric");
  std::shared_ptr<Material> authored = std::make_shared<Material>();

  ColourScene() {
    // Two couples share the frame identifier, so a lookup has to choose: anthracite, the first, is
    // expected and white is not.
    construction._colorCouples = {{&frame, anthracite}, {&frame, white}};
    cloth._colorCouples = {{&fabric, stripes}, {&frame, white}};
    product->_colorSchemesSets = {{"COLOR_TITLE_CONSTRUCTION", {&construction}},
                                  {"COLOR_TITLE_FABRIC", {&cloth}}};
    for (Node* n : {frameNode, fabricNode}) {
      auto* r = n->AddComponent<platform::MeshRenderer>();
      r->mesh = test::BoxMesh(Vec3(1.f));
      // Both slots start with the same authored pointer, so comparing pointers shows whether a
      // slot was replaced.
      r->materials = {authored, authored};
    }
    auto* a = frameNode->AddComponent<ColorApplicant>();
    a->_identifier = &frame;
    a->_setIndex = 0;
    a->targetMaterialIndex = 1;
    auto* b = fabricNode->AddComponent<ColorApplicant>();
    b->_identifier = &fabric;
    b->_setIndex = 1;
    product->_AOTexture = std::make_shared<platform::Texture>();
  }
  std::vector<std::shared_ptr<Material>>& Materials(Node* n) {
    return n->GetComponent<platform::Renderer>()->materials;
  }
};

TEST(ColorScheme, FirstCoupleWinsAndUnknownSlotsHaveNone) {
  ColourScene s;
  EXPECT_EQ(s.construction.FindMaterial(&s.frame), s.anthracite);
  EXPECT_EQ(s.construction.FindMaterial(&s.fabric), nullptr);
}

TEST(ColorScheme, ApplicationReplacesTheTargetSlotWithAnOwnCopyCarryingTheOcclusionMap) {
  ColourScene s;
  s.product->ApplyColorScheme(&s.construction, 0);
  auto& m = s.Materials(s.frameNode);
  EXPECT_EQ(m[0], s.authored) << "only the target slot changes";
  ASSERT_NE(m[1], s.anthracite) << "an own copy, the catalogue material stays unchanged";
  EXPECT_EQ(m[1]->name, "RAL7016");
  EXPECT_EQ(m[1]->GetTexture("_OcclusionMap"), s.product->_AOTexture);
  EXPECT_EQ(s.anthracite->GetTexture("_OcclusionMap"), nullptr);
  EXPECT_EQ(s.Materials(s.fabricNode)[0], s.authored) << "the fabric belongs to set 1";

  // Applying it again gives the same result.
  s.product->ApplyColorScheme(&s.construction, 0);
  EXPECT_EQ(s.Materials(s.frameNode)[1]->name, "RAL7016");
  EXPECT_EQ(s.Materials(s.frameNode)[1]->GetTexture("_OcclusionMap"), s.product->_AOTexture);
}

TEST(ColorScheme, ASetsSchemeNeverRecoloursTheOtherSet) {
  ColourScene s;
  // The cloth scheme maps the frame's slot too, but the frame belongs to set 0.
  s.product->ApplyColorScheme(&s.cloth, 1);
  EXPECT_EQ(s.Materials(s.frameNode)[1], s.authored);
  EXPECT_EQ(s.Materials(s.fabricNode)[0]->name, "Stripes");
  // A set-1 scheme on a product whose parts are all set 0 changes nothing.
  s.fabricNode->GetComponent<ColorApplicant>()->_setIndex = 0;
  // The first application left Stripes in this slot; putting authored back makes a second write
  // visible.
  s.Materials(s.fabricNode)[0] = s.authored;
  s.product->ApplyColorScheme(&s.cloth, 1);
  EXPECT_EQ(s.Materials(s.fabricNode)[0], s.authored);
  EXPECT_EQ(s.Materials(s.frameNode)[1], s.authored);
}

TEST(ColorScheme, OcclusionMapIsSkippedWhenIgnoredOrMissing) {
  ColourScene s;
  s.frameNode->GetComponent<ColorApplicant>()->ignoreAO = true;
  s.product->ApplyColorScheme(&s.construction, 0);
  // Without a map to write there is no need for a copy, so the slot holds the catalogue pointer
  // itself.
  EXPECT_EQ(s.Materials(s.frameNode)[1], s.anthracite) << "ignoreAO: the new material, no occlusion map";

  ColourScene t;
  t.product->_AOTexture = nullptr;
  t.product->ApplyColorScheme(&t.cloth, 1);
  EXPECT_EQ(t.Materials(t.fabricNode)[0], t.stripes) << "no product texture: materials change, maps do not";

  ColourScene u;
  auto bare = std::make_shared<Material>();  // no "_OcclusionMap" slot
  u.construction._colorCouples = {{&u.frame, bare}};
  u.product->ApplyColorScheme(&u.construction, 0);
  // Applying must not add the slot to a material that lacks it, even though this product has a
  // texture.
  EXPECT_FALSE(u.Materials(u.frameNode)[1]->textures().count("_OcclusionMap"));
}

TEST(ColorApplicant, NeverWritesOutsideTheMaterialArray) {
  ColourScene s;
  // Valid slots are 0 and 1, so 2 is the first index outside; the call must throw and not grow the
  // array.
  s.frameNode->GetComponent<ColorApplicant>()->targetMaterialIndex = 2;
  EXPECT_THROW(s.product->ApplyColorScheme(&s.construction, 0), std::out_of_range);
  EXPECT_EQ(s.Materials(s.frameNode).size(), 2u);
}

}  // namespace
}  // namespace parvel
