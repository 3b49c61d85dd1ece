// The shipped catalogue: families in order, every model loads, starts and survives every size,
// movement and colour scheme; every term it names has English and German texts.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/content/asset_database.h"
#include "platform/di/registry.h"
#include "platform/log/log.h"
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

class Catalogue : public ::testing::Test {
 protected:
  void SetUp() override {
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
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p->node()->layer(), db.LayerIndex("Product")) << "the layer the gestures ray-cast against";
      EXPECT_GE(p->colorSchemesSetsCount(), 1);
      EXPECT_LE(p->colorSchemesSetsCount(), 2);
      EXPECT_FALSE(p->animationIdentifiers().empty());
    }
    EXPECT_THROW(f->GetProduct(f->productsCount()), std::out_of_range);
  }
}

TEST_F(Catalogue, EveryTermHasEnglishAndGermanText) {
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
    ASSERT_EQ(loc.language(), lang);
    for (const auto& t : terms) EXPECT_TRUE(loc.Has(t)) << lang << ": " << t;
  }
}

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
      platform::World world;
      Node* group = world.CreateGroup("AR");
      Node* node = world.Instantiate(family->GetPrefab(i), group);
      auto* product = node->GetComponent<Product>();
      product->ManualStart();
      ExpectFinite(*node);
      const Vec3 boxSize = node->GetComponent<BoxVolume>()->size;
      for (int step = 0; step <= 4; ++step) {
        const float t = static_cast<float>(step) / 4.f;
        const Vec3 wanted = product->MinSize() + (product->MaxSize() - product->MinSize()) * t;
        product->SetScale(wanted / boxSize);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(product->size()[k], wanted[k], 1e-4f);
        for (const AnimationIdentifier* a : product->animationIdentifiers())
          for (float v : {0.f, 0.25f, 0.5f, 0.75f, 1.f}) {
            product->Animate(a, v);
            world.Step();
            ExpectFinite(*node);
            ExpectRowsMatchDefaults(*node);
          }
        for (int set = 0; set < product->colorSchemesSetsCount(); ++set)
          for (const ColorScheme* scheme : product->GetColorSchemes(set))
            product->ApplyColorScheme(scheme, set);
        ExpectFinite(*node);
        ExpectRowsMatchDefaults(*node);
        if (HasFatalFailure()) return;
      }
    }
  }
}

}  // namespace
}  // namespace parvel
