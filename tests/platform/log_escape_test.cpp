// A log line is one line: values that hold line breaks, other control characters or bytes that
// are not UTF-8 (a corrupt file's, a typed address's) are written escaped.
#include <gtest/gtest.h>

#include <string>

#include "platform/log/log.h"

namespace {

TEST(LogEscape, ControlCharactersAndBrokenBytesAreEscaped) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"plain text, 100 %", "plain text, 100 %"},
      {"Copy: x@y.de\r\nBcc: z@w.de", "Copy: x@y.de\\r\\nBcc: z@w.de"},
      {"tab\there", "tab\\there"},
      {std::string("nul\0byte", 8), "nul\\x00byte"},
      {"\x1b[31mred", "\\x1b[31mred"},
      {"del\x7f", "del\\x7f"},
      {"K\xc3\xb6ln \xe2\x82\xac \xf0\x9f\x98\x80", "K\xc3\xb6ln \xe2\x82\xac \xf0\x9f\x98\x80"},
      {"bad \xff\xfe end", "bad \\xff\\xfe end"},
      {"cut \xc3", "cut \\xc3"},
      {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
      {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
      {"c1 \xc2\x85 next", "c1 \\xc2\\x85 next"},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::EscapeLogLine(c.in), c.out) << c.in;
  platform::LogCapture capture;
  platform::LogLine("Stored settings unreadable: {\"a\r\n\x01");
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_EQ(capture.lines()[0], "Stored settings unreadable: {\"a\\r\\n\\x01");
}

}  // namespace
