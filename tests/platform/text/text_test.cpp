#include <gtest/gtest.h>

#include "platform/text/numbers.h"
#include "platform/text/regex.h"
#include "platform/text/unicode.h"

namespace {

TEST(FoldForSearch, LowersAndDropsOnlyNonSpacingMarks) {
  struct Case {
    const char* text;
    const char* folded;
  };
  const Case cases[] = {
      {"Ärzte", "arzte"},
      {"MÜNCHEN Straße", "munchen strasse"},  // "ß" as the "ss" people type for it
      {"Große Bleichen", "grosse bleichen"},
      {"GROẞE", "grosse"},  // the capital sharp s
      {"Crème Brûlée", "creme brulee"},
      {"Łódź", "łodz"},                                // the stroke is part of the letter, not a mark
      {"\u212B", "a"},                                 // angstrom sign decomposes to A + ring
      {"\u0915\u093E", "\u0915\u093E"},                // a spacing mark (Mc) stays
      {"1\u20DD", "1\u20DD"},                          // an enclosing mark (Me) stays
      {"\uFB01", "\uFB01"},                            // no compatibility folding
      {"e\u0301", "e"},                                // a combining accent typed apart
      {"ZU\u0308RICH-Gene\u0300ve", "zurich-geneve"},  // marks between ASCII letters
      {"x\u1100\u1161y", "x\uAC00y"},                  // jamo still compose between ASCII
      // the two spacing marks left when the mark between them is dropped come back in canonical order
      {"x\u302E\u034F\U0001D165", "x\U0001D165\u302E"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::FoldForSearch(c.text), c.folded) << c.text;
}

TEST(LowerCase, LowersEveryLetterAndNothingElse) {
  EXPECT_EQ(platform::LowerCase("Kunde.MÜLLER@Example.COM"), "kunde.müller@example.com");
  EXPECT_EQ(platform::LowerCase("Straße 1"), "straße 1");
  EXPECT_EQ(platform::LowerCase("A\xFF"), "a\uFFFD");
}

TEST(FoldForSearch, InvalidUtf8BecomesReplacementCharacters) {
  EXPECT_EQ(platform::FoldForSearch("A\xFF"
                                    "B\xC3"),
            "a\uFFFDb\uFFFD");
  EXPECT_EQ(platform::SanitizeUtf8("ok\xE2\x82"), "ok\uFFFD\uFFFD");
  EXPECT_EQ(platform::CodePointCount("é\xFF"), 2u);
}

TEST(ParseInvariantFloat, AcceptsOnlyTheInvariantForm) {
  struct Case {
    const char* text;
    std::optional<float> value;
  };
  const Case cases[] = {
      {"50.9375", 50.9375f}, {"  -6.96 ", -6.96f},      {"+1e2", 100.0f},          {".5", 0.5f},
      {"7.", 7.0f},          {"50,9375", std::nullopt}, {"1,000.5", std::nullopt}, {"", std::nullopt},
      {"  ", std::nullopt},  {"inf", std::nullopt},     {"NaN", std::nullopt},     {"0x10", std::nullopt},
      {"--1", std::nullopt}, {"1e99", std::nullopt},    {"12 3", std::nullopt},    {"N50", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::ParseInvariantFloat(c.text), c.value) << c.text;
}

TEST(Numbers, RoundsHalvesToEvenAndFormatsWithAPoint) {
  EXPECT_EQ(platform::RoundHalfToEven(62.5), 62.0);
  EXPECT_EQ(platform::RoundHalfToEven(63.5), 64.0);
  EXPECT_EQ(platform::RoundHalfToEven(62.51), 63.0);
  EXPECT_EQ(platform::RoundHalfToEven(-0.5), 0.0);
  EXPECT_EQ(platform::FormatFixed(12.345, 1), "12.3");
  EXPECT_EQ(platform::FormatFixed(0.0, 1), "0.0");
}

TEST(Regex, UnicodeClassesConditionalsAndEndOnlyDollar) {
  platform::Regex word("^\\w+$");
  EXPECT_TRUE(word.Search("Größe"));
  EXPECT_TRUE(word.Search("line\n"));  // PCRE's default "$" allows a final line feed
  platform::Regex strict("^\\w+$", platform::Regex::kDollarEndOnly);
  EXPECT_FALSE(strict.Search("line\n"));
  EXPECT_TRUE(platform::Regex("^(?(?=\")\"a\"|b)$").Search("\"a\""));
  EXPECT_TRUE(platform::Regex("(?<=x)y").Search("xy"));
  EXPECT_FALSE(platform::Regex("(?<=x)y").Search("zy"));
  // Invalid UTF-8 does not fail the search where the rest is fine.
  EXPECT_TRUE(platform::Regex("[0-9]{3}")
                  .Search("\xFF"
                          "123"));
  EXPECT_THROW(platform::Regex("(?(\")x)"), std::invalid_argument);
}

}  // namespace
