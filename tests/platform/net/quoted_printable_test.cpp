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

namespace {

// A message with a file: multipart/mixed, the text part first and byte for byte as without the
// file, the file whole in base64, and a file name that would break the header refused.
TEST(MimeMultipart, TextFirstUnchangedThenTheFile) {
  platform::MailMessage m;
  m.from = "a@parvel.test";
  m.to = {"b@example.org"};
  m.body = "Product: Lux\nSize (cm): 300x250\n--not a boundary\n= sign";
  const std::string plain = Body(m.body);
  std::string bytes;
  for (int i = 0; i < 1000; ++i) bytes += static_cast<char>(i * 7);
  m.attachments = {{"design.jpg", "image/jpeg", bytes}};
  const std::string mime = platform::ComposeMimeMessage(m);
  const size_t typeAt = mime.find("Content-Type: multipart/mixed; boundary=\"");
  ASSERT_NE(typeAt, std::string::npos);
  const size_t open = mime.find('"', typeAt) + 1;
  const std::string boundary = mime.substr(open, mime.find('"', open) - open);
  const std::string delimiter = "\r\n--" + boundary;
  // The text part holds the same lines as the plain message's body.
  const size_t textAt = mime.find("--" + boundary + "\r\n");
  const size_t textBody = mime.find("\r\n\r\n", textAt) + 4;
  const size_t textEnd = mime.find(delimiter, textBody);
  EXPECT_EQ(mime.substr(textBody, textEnd - textBody), plain);
  EXPECT_EQ(Decode(plain).substr(0, m.body.size()), m.body);
  // The file part decodes to the bytes given.
  const size_t fileAt = mime.find("Content-Disposition: attachment; filename=\"design.jpg\"", textEnd);
  ASSERT_NE(fileAt, std::string::npos);
  const size_t fileBody = mime.find("\r\n\r\n", fileAt) + 4;
  const size_t fileEnd = mime.find(delimiter + "--\r\n", fileBody);
  ASSERT_NE(fileEnd, std::string::npos);
  std::string b64;
  for (char c : mime.substr(fileBody, fileEnd - fileBody))
    if (c != '\r' && c != '\n') b64 += c;
  std::string decoded;
  unsigned acc = 0;
  int bits = 0;
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (char c : b64) {
    if (c == '=') break;
    acc = (acc << 6) | static_cast<unsigned>(alphabet.find(c));
    if ((bits += 6) >= 8) decoded += static_cast<char>((acc >> (bits -= 8)) & 0xFF);
  }
  EXPECT_EQ(decoded, bytes);
  EXPECT_NE(platform::ComposeMimeMessage(m).find("boundary=\"" + boundary + "\""), std::string::npos)
      << "the same message has the same boundary";

  for (const char* name : {"a\"b.jpg", "a\r\nX-Evil: 1.jpg", "", "../x.jpg"}) {
    m.attachments = {{name, "image/jpeg", bytes}};
    EXPECT_THROW(platform::ComposeMimeMessage(m), std::invalid_argument) << name;
  }
}

}  // namespace
