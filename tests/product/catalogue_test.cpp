// The shipped catalogue: families in order, every model loads, starts and survives every size,
// movement and colour scheme; every term it names has English and German texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/content/asset_database.h"
#include "platform/di/registry.h"
#include "platform/log/log.h"
#include "platform/render/mesh.h"
#include "platform/render/renderers.h"
#include "platform/runtime/world.h"
#include "platform/services/localization.h"
#include "product/animation_identifier.h"
#include "product/box_volume.h"
#include "product/color_scheme.h"
#include "product/product.h"
#include "product/product_family.h"
#include "product/product_types.h"
#include "product/repeat_axe_behaviour.h"
#include "product/repeat_axe_fill_behaviour.h"

namespace parvel {
namespace {

using platform::Node;
using platform::Vec3;

// Loads the product content and runs each listed model through its sizes, movements and colour
// schemes. The fixture resets the global registry, registers the product types and loads the
// colour, animation and family files into one asset database, which the tests query for families.
// Listing and translation checks read the products directly from the database. The behavioural
// tests instantiate each prefab in a world of its own, call ManualStart, and only then scale,
// animate and recolour it.
class Catalogue : public ::testing::Test {
 protected:
  void SetUp() override {
    // The registry is global to the process, so it is cleared here as well as in TearDown; a
    // binding left by another test would otherwise carry over.
    platform::Registry::Get().Reset();
    RegisterProductTypes(db);
    for (const char* f : {"colors", "animations", "families"})
      db.LoadAssetFile(std::string(PARVEL_CONTENT_DIR) + "/catalogue/" + f + ".assets.json");
  }
  void TearDown() override { platform::Registry::Get().Reset(); }
  platform::AssetDatabase db{PARVEL_CONTENT_DIR};
};

TEST_F(Catalogue, ListsThreeFamiliesInOrderWithTwoModelsEach) {
  const auto families = db.All<ProductFamily>();
  ASSERT_EQ(families.size(), 3u);
  EXPECT_EQ(families[0]->familyName(), "ExternalBlinds");
  EXPECT_EQ(families[1]->familyName(), "Awnings");
  EXPECT_EQ(families[2]->familyName(), "Pergolas");
  for (const ProductFamily* f : families) {
    EXPECT_GE(f->productsCount(), 2);
    for (int i = 0; i < f->productsCount(); ++i) {
      const Product* p = f->GetProduct(i);
      // Fatal, because the product is dereferenced on the next lines.
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p->node()->layer(), db.LayerIndex("Product")) << "the layer the gestures ray-cast against";
      EXPECT_GE(p->colorSchemesSetsCount(), 1);
      EXPECT_LE(p->colorSchemesSetsCount(), 2);
      EXPECT_FALSE(p->animationIdentifiers().empty());
    }
    // The index equal to the count is the first one out of range, and it must throw rather than
    // return null.
    EXPECT_THROW(f->GetProduct(f->productsCount()), std::out_of_range);
  }
}

TEST_F(Catalogue, EveryTermHasEnglishAndGermanText) {
  // A set, because families and products can share terms, and a missing one should be reported
  // once per language.
  std::set<std::string> terms;
  for (const ProductFamily* f : db.All<ProductFamily>()) {
    terms.insert(f->title());
    for (int i = 0; i < f->productsCount(); ++i) {
      terms.insert(f->GetTitle(i));
      terms.insert(f->GetType(i));
      for (const auto& set : f->GetProduct(i)->colorSchemesSets()) {
        terms.insert(set.title);
        for (const ColorScheme* s : set.colorSchemes) terms.insert(s->schemeName());
      }
      for (const AnimationIdentifier* a : f->GetProduct(i)->animationIdentifiers()) terms.insert(a->title());
    }
  }
  for (const char* lang : {"en", "de"}) {
    platform::Localization loc(std::string(PARVEL_CONTENT_DIR) + "/localization", lang);
    // Makes sure that the requested language is the one in use. If another had been loaded
    // instead, the lookups below would say nothing about this one.
    ASSERT_EQ(loc.language(), lang);
    for (const auto& t : terms) EXPECT_TRUE(loc.Has(t)) << lang << ": " << t;
  }
}

// Walks the whole subtree and names the node by its path when a value is NaN or infinite. A failed
// ASSERT leaves only the current call, so the loop in the parent call still goes on to the
// siblings.
void ExpectFinite(const Node& n) {
  ASSERT_TRUE(platform::math::IsFinite(n.localPosition())) << n.PathFromRoot();
  ASSERT_TRUE(platform::math::IsFinite(n.localScale())) << n.PathFromRoot();
  ASSERT_TRUE(platform::math::IsFinite(n.localRotation())) << n.PathFromRoot();
  if (auto* b = n.GetComponent<BoxVolume>()) {
    ASSERT_TRUE(platform::math::IsFinite(b->size)) << n.PathFromRoot();
    ASSERT_TRUE(platform::math::IsFinite(b->center)) << n.PathFromRoot();
  }
  for (const auto& c : n.children()) ExpectFinite(*c);
}

// The two lists are used with the same index, so a layout pass that updates one without the other
// would leave positions that belong to no copy, or copies without a position.
void ExpectRowsMatchDefaults(const Node& root) {
  for (auto* r : root.GetComponentsInChildren<RepeatAxeBehaviour>())
    ASSERT_EQ(r->Elements().size(), r->ElementsDefaultPositions().size()) << r->node()->PathFromRoot();
  for (auto* f : root.GetComponentsInChildren<RepeatAxeFillBehaviour>())
    ASSERT_EQ(f->elements.size(), f->elementDefaultPositions.size()) << f->node()->PathFromRoot();
}

TEST_F(Catalogue, EveryModelSurvivesItsSizesMovementsAndSchemes) {
  platform::LogCapture quiet;  // the shutter writes a line per slat
  for (const ProductFamily* family : db.All<ProductFamily>()) {
    for (int i = 0; i < family->productsCount(); ++i) {
      SCOPED_TRACE(family->GetTitle(i));
      // A new world for each model keeps the state of one product out of the next.
      platform::World world;
      Node* group = world.CreateGroup("AR");
      Node* node = world.Instantiate(family->GetPrefab(i), group);
      auto* product = node->GetComponent<Product>();
      product->ManualStart();
      ExpectFinite(*node);
      // Read before any scaling, because SetScale takes a factor relative to the authored box.
      // Dividing the wanted size by it gives that factor: 3 m on a 2 m box is 1.5.
      const Vec3 boxSize = node->GetComponent<BoxVolume>()->size;
      // Five sizes from the minimum to the maximum, both included, at quarters of the range.
      for (int step = 0; step <= 4; ++step) {
        const float t = static_cast<float>(step) / 4.f;
        const Vec3 wanted = product->MinSize() + (product->MaxSize() - product->MinSize()) * t;
        product->SetScale(wanted / boxSize);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(product->size()[k], wanted[k], 1e-4f);
        for (const AnimationIdentifier* a : product->animationIdentifiers())
          for (float v : {0.f, 0.25f, 0.5f, 0.75f, 1.f}) {
            product->Animate(a, v);
            // Some animators act only on the frame after Animate, so the pose is checked after a
            // step.
            world.Step();
            ExpectFinite(*node);
            ExpectRowsMatchDefaults(*node);
          }
        // Schemes are applied at each size, once the movements have run, so they meet copies that
        // the resizing may have rebuilt.
        for (int set = 0; set < product->colorSchemesSetsCount(); ++set)
          for (const ColorScheme* scheme : product->GetColorSchemes(set))
            product->ApplyColorScheme(scheme, set);
        ExpectFinite(*node);
        ExpectRowsMatchDefaults(*node);
        // A fatal failure inside a helper returns from that helper only. This stops the test here,
        // before one broken model fills the log with repeats.
        if (HasFatalFailure()) return;
      }
    }
  }
}

// The awning's fabric keeps its authored pitch (15 degrees below the horizontal, from the cassette
// down to the front bar) however far it is out and whatever depth the customer gives it.
TEST_F(Catalogue, AwningFabricKeepsItsPitchOverTheMovementAndTheDepth) {
  // Relies on the family order that the listing test checks, where index 1 is the awnings.
  const ProductFamily* awnings = db.All<ProductFamily>().at(1);
  for (int i = 0; i < awnings->productsCount(); ++i) {
    SCOPED_TRACE(awnings->GetTitle(i));
    platform::World world;
    Node* group = world.CreateGroup("AR");
    Node* node = world.Instantiate(awnings->GetPrefab(i), group);
    auto* product = node->GetComponent<Product>();
    product->ManualStart();
    const Vec3 boxSize = node->GetComponent<BoxVolume>()->size;
    Node* cloth = node->Find("Fabric/Cloth");
    ASSERT_NE(cloth, nullptr);
    auto* fabric = cloth->GetComponent<platform::SkinnedMeshRenderer>();
    ASSERT_NE(fabric, nullptr);
    const platform::Mesh& mesh = *fabric->mesh;
    for (float depth : {product->MinSize().z, product->DefaultDepth(), product->MaxSize().z})
      for (float out : {0.3f, 0.6f, 1.f}) {
        SCOPED_TRACE("depth " + std::to_string(depth) + " m, out " + std::to_string(out));
        // Only the depth changes. The factor is relative to the authored box, and the other two
        // axes stay at 1.
        product->SetScale(Vec3(1.f, 1.f, depth / boxSize.z));
        product->Animate(product->animationIdentifiers().at(0), out);
        world.Step();
        // The fabric's upper face, as drawn: base positions moved by the weighted shapes.
        float nearY = 0.f, nearZ = 1e9f, farY = 0.f, farZ = -1e9f;
        for (size_t v = 0; v < mesh.positions.size(); ++v) {
          // Keeps only vertices whose normal points mostly up in the mesh's own space, which
          // leaves out the underside and the edges.
          if (mesh.normals[v].y < 0.5f) continue;
          Vec3 p = mesh.positions[v];
          // Blend shape weights run from 0 to 100, so a weight of 50 adds half of the shape's
          // offset. The base positions alone would miss the movement.
          for (size_t k = 0; k < mesh.blendShapes.size(); ++k)
            p += mesh.blendShapes[k].deltaPositions[v] * (fabric->GetBlendShapeWeight(k) / 100.f);
          // The angle is measured in world space, so the scale given to the product counts towards
          // it.
          const Vec3 w = cloth->TransformPoint(p);
          // The comma keeps both assignments under the if, so the height always belongs to the
          // vertex that set the limit.
          if (w.z < nearZ) nearZ = w.z, nearY = w.y;
          if (w.z > farZ) farZ = w.z, farY = w.y;
        }
        // Also catches the case where no vertex passed the filter: the starting limits would then
        // give a large negative length. A very short fabric would make the angle unreliable.
        ASSERT_GT(farZ - nearZ, 0.1f);
        // The angle from height difference over horizontal run, in degrees. A drop of 0.268 m over
        // 1 m gives 15 degrees.
        const float pitch = std::atan2(std::abs(farY - nearY), farZ - nearZ) * 180.f / 3.14159265f;
        EXPECT_NEAR(pitch, 15.f, 1.f);
      }
  }
}

}  // namespace
}  // namespace parvel
