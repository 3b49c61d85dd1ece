// `parvel catalogue` as a user runs it: three families in order, each with at least two models.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "support/run_parvel.h"

namespace {

using parvel::testing::RunParvel;

TEST(CatalogueCommand, ListsThreeFamiliesOfAtLeastTwoModels) {
  int status = -1;
  const std::string out = RunParvel("catalogue", status);
  ASSERT_EQ(status, 0) << out;
  const size_t blinds = out.find("0. External blinds"), awnings = out.find("1. Awnings"),
               pergolas = out.find("2. Pergolas");
  // These stop the test at a missing heading, because the positions are used below as substr
  // offsets and npos would throw there.
  ASSERT_NE(blinds, std::string::npos) << out;
  ASSERT_NE(awnings, std::string::npos) << out;
  ASSERT_NE(pergolas, std::string::npos) << out;
  EXPECT_LT(blinds, awnings);
  EXPECT_LT(awnings, pergolas);
  // Each section runs from its heading up to the next one, the last to the end of the output, so a
  // model counts only towards the family it is listed under.
  const std::string sections[] = {out.substr(blinds, awnings - blinds),
                                  out.substr(awnings, pergolas - awnings), out.substr(pergolas)};
  for (const auto& s : sections) {
    int models = 0;
    // The line break in the pattern ties a match to the start of a line; resuming at at + 1 keeps
    // the same entry from being counted twice.
    for (size_t at = s.find("\n   - "); at != std::string::npos; at = s.find("\n   - ", at + 1)) ++models;
    EXPECT_GE(models, 2) << s;
  }
  EXPECT_NE(out.find("width 200 cm to 700 cm"), std::string::npos) << "the awning's size limits";
  EXPECT_NE(out.find("Fabric: Sand, Ecru"), std::string::npos);
  EXPECT_NE(out.find("Movements: Open the roof lamellas, Lower the side screen"), std::string::npos);
}

TEST(CatalogueCommand, SpeaksGermanAndFailsClearlyWithoutContent) {
  int status = -1;
  const std::string de = RunParvel("catalogue --lang de", status);
  ASSERT_EQ(status, 0);
  EXPECT_NE(de.find("0. Raffstoren"), std::string::npos) << de;
  EXPECT_NE(de.find("Breite 60 cm bis 450 cm"), std::string::npos) << de;
  // status still holds 0 from the German run, so the check below passes only if this run stores a
  // failure in it.
  const std::string missing = RunParvel("catalogue --content /nonexistent/parvel", status);
  EXPECT_NE(status, 0);
  EXPECT_NE(missing.find("parvel catalogue:"), std::string::npos) << missing;
}

}  // namespace
