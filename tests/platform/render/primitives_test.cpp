/*
 * Builds meshes from JSON descriptions through MakePrimitiveMesh and checks both outcomes. A table
 * of valid descriptions is compared with expected bounds and index rules, then a list of faulty
 * ones has to raise a ContentError whose text carries the name given to the LoadContext. Each test
 * makes its own database and context, so the two share no state.
 */
#include "platform/render/primitives.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/content/asset_database.h"
#include "platform/content/load_context.h"

namespace {

using platform::Vec3;

// Authored primitives come out with the asked extent, one normal and UV per vertex, and
// triangles that index their own vertices.
TEST(Primitives, AuthoredShapesHaveTheirSize) {
  platform::AssetDatabase db(PARVEL_TEST_FIXTURES);
  platform::LoadContext ctx(db, "test");
  struct Case {
    const char* json;
    Vec3 min, max;
  };
  // Size is the full extent, so 2 spans -1 to 1 around the center, while the cylinder stands on y
  // = 0 and rises to its height. With 64 segments, a multiple of four, vertices can land on both
  // axes and reach the full radius.
  const Case cases[] = {
      {R"({"primitive": "box", "size": [2, 1, 4]})", {-1.f, -0.5f, -2.f}, {1.f, 0.5f, 2.f}},
      {R"({"primitive": "box", "size": [1, 1, 1], "center": [0, 0.5, 0]})",
       {-0.5f, 0.f, -0.5f},
       {0.5f, 1.f, 0.5f}},
      {R"({"primitive": "plane", "size": [8, 12]})", {-4.f, 0.f, -6.f}, {4.f, 0.f, 6.f}},
      {R"({"primitive": "quad", "size": [2, 3]})", {-1.f, -1.5f, 0.f}, {1.f, 1.5f, 0.f}},
      {R"({"primitive": "disc", "radius": 0.2, "segments": 64})", {-0.2f, 0.f, -0.2f}, {0.2f, 0.f, 0.2f}},
      {R"({"primitive": "ring", "radius": 0.2, "innerRadius": 0.1, "segments": 64})",
       {-0.2f, 0.f, -0.2f},
       {0.2f, 0.f, 0.2f}},
      {R"({"primitive": "cylinder", "radius": 0.01, "height": 0.3, "segments": 64})",
       {-0.01f, 0.f, -0.01f},
       {0.01f, 0.3f, 0.01f}},
      {R"({"primitive": "sphere", "radius": 0.05, "segments": 64})",
       {-0.05f, -0.05f, -0.05f},
       {0.05f, 0.05f, 0.05f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    const auto m = platform::MakePrimitiveMesh(nlohmann::json::parse(c.json), ctx);
    ASSERT_FALSE(m->positions.empty());
    EXPECT_EQ(m->normals.size(), m->positions.size());
    EXPECT_EQ(m->uvs.size(), m->positions.size());
    // Fatal on purpose, because the lines below index submeshes[0].
    ASSERT_EQ(m->submeshes.size(), 1u);
    EXPECT_EQ(m->submeshes[0].size() % 3, 0u);
    for (uint32_t i : m->submeshes[0]) ASSERT_LT(i, m->positions.size());
    const platform::Bounds b = m->ComputeBounds();
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(b.min()[k], c.min[k], 1e-3f);
      EXPECT_NEAR(b.max()[k], c.max[k], 1e-3f);
    }
  }
}

TEST(Primitives, MistakesNameTheField) {
  platform::AssetDatabase db(PARVEL_TEST_FIXTURES);
  platform::LoadContext ctx(db, "marker.json");
  // One rule is broken per entry: an unknown shape, an inner radius of 0.2 outside an outer 0.1, a
  // negative radius, two segments where a closed outline needs three, and no primitive key.
  for (const char* bad :
       {R"({"primitive": "torus"})", R"({"primitive": "ring", "radius": 0.1, "innerRadius": 0.2})",
        R"({"primitive": "disc", "radius": -1})", R"({"primitive": "disc", "segments": 2})",
        R"({"size": [1, 1, 1]})"}) {
    SCOPED_TRACE(bad);
    try {
      platform::MakePrimitiveMesh(nlohmann::json::parse(bad), ctx);
      ADD_FAILURE() << "accepted";
    } catch (const platform::ContentError& e) {
      EXPECT_NE(std::string(e.what()).find("marker.json"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
