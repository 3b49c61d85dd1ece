// However long a text is in a table, a content file, a list or a call, what is kept and drawn
// stays bounded: cut at a character boundary, with a warning naming where it came from.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/content/content_limits.h"
#include "platform/content/load_context.h"
#include "platform/log/log.h"
#include "platform/render/glyph_atlas.h"
#include "platform/scene/node.h"
#include "platform/services/localization.h"
#include "platform/text/unicode.h"
#include "platform/ui/graphic.h"
#include "test_support.h"

namespace {

using platform::kMaxTextBytes;
using platform::kMaxTextGlyphs;

// Whether the text is whole UTF-8 (a cut never splits a character).
bool WholeUtf8(const std::string& s) {
  return platform::SanitizeUtf8(s) == s;
}

TEST(TextBounds, CutKeepsWholeCharacters) {
  struct Case {
    std::string text;
    size_t limit;
    std::string kept;
  };
  const Case cases[] = {
      {"short", 10, "short"},
      {"abcdef", 3, "abc"},
      {"a\xc3\xa4", 2, "a"},        // ä would be split
      {"ab\xe2\x82\xac", 4, "ab"},  // € would be split
      {"\xf0\x9f\x98\x80\xf0\x9f\x98\x80", 7, "\xf0\x9f\x98\x80"},
  };
  for (const auto& c : cases) {
    std::string t = c.text;
    EXPECT_EQ(platform::CutText(t, c.limit), c.text.size() > c.limit) << c.text;
    EXPECT_EQ(t, c.kept);
  }
  // Bytes that are not UTF-8 cost no search back for a character's start.
  std::string junk(100'000, '\x80');
  EXPECT_TRUE(platform::CutText(junk, 50'000));
  EXPECT_GE(junk.size(), 50'000u - 3);
}

// A table of the size that took gigabytes to draw (10 MB in one text): the text is cut, the
// warning names the file and the key, and the other texts are whole.
TEST(TextBounds, LocalizationTableTextsAreCutNamingFileAndKey) {
  parvel::testing::TempFolder dir;
  std::string huge;
  huge.reserve(10'000'000);
  while (huge.size() < 10'000'000) huge += "Sonnenschutz f\xc3\xbcr jedes Haus ";
  const std::string longKey(300, 'K');
  nlohmann::json table = {{"BIG", huge}, {"SMALL", "Hallo"}, {longKey, "x"}};
  std::ofstream(dir.path() / "en.json") << table.dump();
  platform::LogCapture log;
  platform::Localization loc(dir.path(), "en");
  const std::string big = loc.Translate("BIG");
  EXPECT_LE(big.size(), kMaxTextBytes);
  EXPECT_GT(big.size(), kMaxTextBytes - 4);
  EXPECT_TRUE(WholeUtf8(big));
  EXPECT_EQ(loc.Translate("SMALL"), "Hallo");
  EXPECT_FALSE(loc.Has(longKey));
  const std::string file = (dir.path() / "en.json").string();
  EXPECT_GE(log.IndexOf(file + ": BIG: a text of"), 0);
  EXPECT_GE(log.IndexOf(file + ": a key of 300 bytes, left out"), 0);
  EXPECT_EQ(log.IndexOf("SMALL"), -1);
}

// A text field of a template and a label set while the app runs.
TEST(TextBounds, ContentFieldsAndLabelsAreCut) {
  const std::string huge(1'000'000, 'x');
  platform::LogCapture log;
  {
    auto db = parvel::testing::LoadPackagedContent();
    platform::LoadContext ctx(*db, "ui/Sample.json");
    ctx.SetWhere("children[1].components[0]");
    EXPECT_EQ(ctx.OptionalText(nlohmann::json{{"text", huge}}, "text", "").size(), kMaxTextBytes);
    EXPECT_GE(log.IndexOf("ui/Sample.json: children[1].components[0].text: a text of 1000000 bytes"), 0);
  }
  {
    platform::Node node("Title");
    auto* label = node.AddComponent<platform::Text>();
    label->SetText(huge);
    EXPECT_EQ(label->text().size(), kMaxTextBytes);
    EXPECT_GE(log.IndexOf("Text of 'Title': a text of 1000000 bytes"), 0);
  }
}

// What reaches the drawing, whatever built it, lays out at most kMaxTextGlyphs glyphs.
TEST(TextBounds, ABlockDrawsAtMostTheGlyphLimit) {
  platform::GlyphAtlas atlas;
  platform::TextBlock block;
  block.runs = {{std::string(40'000, 'a'), false}, {std::string(40'000, 'b'), true}};
  block.fontSize = 12.f;
  block.max = platform::Vec2(1000.f, 1000.f);
  EXPECT_EQ(platform::LayoutTextBlock(atlas, block).size(), kMaxTextGlyphs);
  block.runs = {{"a few words", false}};
  EXPECT_EQ(platform::LayoutTextBlock(atlas, block).size(), 9u);
}

}  // namespace
