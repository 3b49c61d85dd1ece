// The price request's message: whatever the fields hold, the text is either refused or a valid
// message: CRLF line ends only, header lines without stray CR or LF, body lines of at most 76
// characters, no line that is a lone "." and a body that decodes back to what was given.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "platform/net/smtp_client.h"

namespace {

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The body as a reader decodes it, line ends as LF.
std::string DecodeQuotedPrintable(std::string_view text) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    size_t end = text.find("\r\n", i);
    if (end == std::string_view::npos) parvel::fuzz::Broken("the body ends with CRLF");
    std::string_view line = text.substr(i, end - i);
    const bool soft = !line.empty() && line.back() == '=';
    if (soft) line.remove_suffix(1);
    for (size_t k = 0; k < line.size(); ++k) {
      if (line[k] != '=') {
        out += line[k];
        continue;
      }
      if (k + 2 >= line.size()) parvel::fuzz::Broken("whole escapes");
      const int hi = Hex(line[k + 1]), lo = Hex(line[k + 2]);
      if (hi < 0 || lo < 0) parvel::fuzz::Broken("escapes are two upper-case hex digits");
      out += static_cast<char>(hi * 16 + lo);
      k += 2;
    }
    if (!soft) out += '\n';
    i = end + 2;
  }
  return out;
}

std::string Canonical(std::string_view body) {
  std::string out;
  for (size_t i = 0; i < body.size(); ++i) {
    if (body[i] == '\r') {
      if (i + 1 < body.size() && body[i + 1] == '\n') ++i;
      out += '\n';
    } else {
      out += body[i];
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto f = parvel::fuzz::Fields(data, size, 5);
  auto field = [&](size_t i) { return i < f.size() ? std::string(f[i]) : std::string(); };
  platform::MailMessage m;
  m.from = "app@example.com";
  m.to = {f.size() > 1 ? field(0) : "shop@example.com"};
  if (f.size() > 2 && !f[1].empty()) m.cc = {field(1)};
  if (f.size() > 3 && !f[2].empty()) m.extraHeaders = {{"X-Note", field(2)}};
  m.subject = f.size() > 4 ? field(3) : "Request";
  m.body = std::string(f.back());
  std::string text;
  try {
    text = platform::ComposeMimeMessage(m);
  } catch (const std::invalid_argument&) {
    return 0;
  }
  const size_t split = text.find("\r\n\r\n");
  if (split == std::string::npos) parvel::fuzz::Broken("a blank line ends the header");
  const std::string_view header(text.data(), split + 2),
      body(text.data() + split + 4, text.size() - split - 4);
  for (size_t i = 0; i < header.size(); ++i) {
    const char c = header[i];
    if (c == '\r' && (i + 1 >= header.size() || header[i + 1] != '\n'))
      parvel::fuzz::Broken("header: bare CR");
    if (c == '\n' && (i == 0 || header[i - 1] != '\r')) parvel::fuzz::Broken("header: bare LF");
    if (c == '\0') parvel::fuzz::Broken("header: NUL");
  }
  size_t start = 0;
  while (start < body.size()) {
    const size_t end = body.find("\r\n", start);
    if (end == std::string_view::npos) parvel::fuzz::Broken("body: ends with CRLF");
    const std::string_view line = body.substr(start, end - start);
    if (line.size() > 76) parvel::fuzz::Broken("body: a line longer than 76 characters");
    if (line == ".") parvel::fuzz::Broken("body: a lone dot");
    for (unsigned char c : line)
      if (c == '\r' || c == '\n' || c > 126 || (c < 32 && c != '\t')) parvel::fuzz::Broken("body: raw byte");
    if (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
      parvel::fuzz::Broken("body: trailing blank");
    start = end + 2;
  }
  std::string decoded = DecodeQuotedPrintable(body);
  std::string want = Canonical(m.body);
  // A body that does not end with a line break decodes without one.
  if (decoded != want) parvel::fuzz::Broken("body: decodes back to the text given");
  return 0;
}
