// The message body in quoted-printable: lines within RFC 2045's 76 characters counting the soft
// break, no line that is a lone "." (the outbox file is never dot-stuffed), and a body that
// decodes back to the text given.
#include <gtest/gtest.h>

#include <string>

#include "platform/net/smtp_client.h"

namespace {

std::string Body(const std::string& text) {
  platform::MailMessage m;
  m.from = "a@parvel.test";
  m.to = {"b@example.org"};
  m.body = text;
  const std::string mime = platform::ComposeMimeMessage(m);
  return mime.substr(mime.find("\r\n\r\n") + 4);
}

std::string Decode(const std::string& qp) {
  std::string out;
  size_t i = 0;
  while (i < qp.size()) {
    const size_t end = qp.find("\r\n", i);
    std::string line = qp.substr(i, end - i);
    const bool soft = !line.empty() && line.back() == '=';
    if (soft) line.pop_back();
    for (size_t k = 0; k < line.size(); ++k) {
      if (line[k] == '=') {
        out += static_cast<char>(std::stoi(line.substr(k + 1, 2), nullptr, 16));
        k += 2;
      } else {
        out += line[k];
      }
    }
    if (!soft) out += '\n';
    i = end + 2;
  }
  return out;
}

TEST(QuotedPrintable, LinesFitAndNoLineIsALoneDot) {
  const std::string blanks75 = std::string(74, 'x') + " ";
  const std::string cases[] = {
      blanks75 + "\nnext",                 // a trailing blank at the line's limit
      std::string(74, 'x') + "\t\n",       // a trailing tab
      std::string(75, 'x') + ".",          // a dot after the soft break
      std::string(75, 'x') + ".\nend",     // and as a whole line after it
      std::string(73, 'x') + "\xC3\xA4.",  // an escape filling the line, then the dot
      ".\n..\n. \n",                       // dots at line starts
      std::string(300, '.'),               // a run of dots across soft breaks
      std::string(200, ' ') + "\n",        // blanks only
      std::string(160, '='),               // escapes only
      "Grüße\r\naus Köln\r\n",
  };
  for (const auto& text : cases) {
    SCOPED_TRACE(text);
    const std::string body = Body(text);
    size_t start = 0;
    while (start < body.size()) {
      const size_t end = body.find("\r\n", start);
      ASSERT_NE(end, std::string::npos);
      const std::string line = body.substr(start, end - start);
      EXPECT_LE(line.size(), 76u) << line;
      EXPECT_NE(line, ".");
      if (!line.empty()) {
        EXPECT_TRUE(line.back() != ' ' && line.back() != '\t') << line;
      }
      start = end + 2;
    }
    std::string canonical;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
      canonical += text[i];
    }
    EXPECT_EQ(Decode(body), canonical);
  }
}

}  // namespace
