// Animation curves as authored: linear keys, Hermite keys with tangents, ends held, bad keys refused.
#include "platform/math/animation_curve.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/content/asset_database.h"

namespace platform {
namespace {

TEST(AnimationCurve, EvaluatesLinearAndHermiteSegmentsAndHoldsTheEnds) {
  // The asset folder need not exist: the curves come from JSON parsed in memory, and "curve.json"
  // is the name that errors quote.
  AssetDatabase db("/nonexistent");
  LoadContext ctx(db, "curve.json");
  const auto data = nlohmann::json::parse(
      R"({"linear": [[0, 0], [0.5, 1], [1, 0]], "ease": [[0, 0, 0, 0], [1, 1, 0, 0]]})");
  const AnimationCurve linear = ctx.Curve(data, "linear");
  // 0.25 lies halfway between the keys (0, 0) and (0.5, 1), which gives 0.5; 0.75 is halfway down
  // again.
  EXPECT_FLOAT_EQ(linear.Evaluate(0.25f), 0.5f);
  EXPECT_FLOAT_EQ(linear.Evaluate(0.75f), 0.5f);
  EXPECT_FLOAT_EQ(linear.Evaluate(-1.f), 0.f);
  EXPECT_FLOAT_EQ(linear.Evaluate(2.f), 0.f);
  const AnimationCurve ease = ctx.Curve(data, "ease");
  EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
  // 3t² − 2t³ at 0.25 is 0.1875 − 0.03125 = 0.15625, where a straight line would give 0.25. The
  // midpoint above cannot tell the two apart.
  EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-6f);  // smoothstep with flat tangents
}

TEST(AnimationCurve, RefusesKeysOutOfOrderOrMalformed) {
  AssetDatabase db("/nonexistent");
  LoadContext ctx(db, "curve.json");
  // In turn: two keys at one time, a key of three numbers, a time that is text, and a curve that
  // is no list.
  for (const char* bad :
       {R"({"c": [[0, 0], [0, 1]]})", R"({"c": [[0, 0, 1]]})", R"({"c": [["a", 0]]})", R"({"c": 3})"}) {
    try {
      ctx.Curve(nlohmann::json::parse(bad), "c");
      ADD_FAILURE() << bad;
    } catch (const ContentError& e) {
      // The quote after c is left open, so a longer field path that begins with c matches too.
      EXPECT_NE(std::string(e.what()).find("curve.json: field 'c"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace platform
