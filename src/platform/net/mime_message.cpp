// The price request as MIME text: addresses, headers and the quoted-printable body.
#include "platform/net/smtp_client.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <random>
#include <stdexcept>

namespace platform {

namespace {

bool IsAtext(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return std::strchr("!#$%&'*+-/=?^_`{|}~", c) != nullptr && c != '\0';
}

bool IsDomain(std::string_view d) {
  if (d.size() >= 2 && d.front() == '[' && d.back() == ']') {
    std::string_view ip = d.substr(1, d.size() - 2);
    int parts = 0;
    size_t start = 0;
    while (true) {
      size_t end = ip.find('.', start);
      std::string_view part =
          ip.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
      if (part.empty() || part.size() > 3 ||
          !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
      if (std::stoi(std::string(part)) > 255) return false;
      ++parts;
      if (end == std::string_view::npos) break;
      start = end + 1;
    }
    return parts == 4;
  }
  if (d.empty() || d.size() > 253) return false;
  size_t start = 0;
  while (true) {
    size_t end = d.find('.', start);
    std::string_view label =
        d.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    for (unsigned char c : label)
      if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'))
        return false;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return true;
}

bool IsHeaderName(std::string_view name) {
  if (name.empty()) return false;
  return std::all_of(name.begin(), name.end(), [](unsigned char c) { return c > 32 && c < 127 && c != ':'; });
}

bool IsPrintableAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c >= 32 && c < 127; });
}

std::string Base64(std::string_view bytes) {
  static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    unsigned v =
        (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8 | (unsigned char)bytes[i + 2];
    out += table[v >> 18];
    out += table[(v >> 12) & 63];
    out += table[(v >> 6) & 63];
    out += table[v & 63];
  }
  if (i < bytes.size()) {
    unsigned v = (unsigned char)bytes[i] << 16;
    if (i + 1 < bytes.size()) v |= (unsigned char)bytes[i + 1] << 8;
    out += table[v >> 18];
    out += table[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? table[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// Length of the UTF-8 sequence that starts with this byte (1 for a stray byte, so it is kept whole).
size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

// RFC 2047 encoded words of at most 75 characters, folded onto continuation lines, never splitting
// a UTF-8 character between words.
std::string EncodeHeaderWords(std::string_view text) {
  constexpr size_t kMaxBytes = 45;  // 60 base64 characters + 12 of framing
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    size_t end = i;
    while (end < text.size()) {
      size_t n = std::min(Utf8Length(static_cast<unsigned char>(text[end])), text.size() - end);
      if (end + n - i > kMaxBytes) break;
      end += n;
    }
    if (!out.empty()) out += "\r\n ";
    out += "=?UTF-8?B?" + Base64(text.substr(i, end - i)) + "?=";
    i = end;
  }
  return out;
}

std::string SubjectField(const std::string& subject) {
  if (IsPrintableAscii(subject) && subject.size() <= 900) return subject;
  return EncodeHeaderWords(subject);
}

// Quoted-printable of the body in canonical form: every line break becomes CRLF, lines of at most
// 76 characters counting a soft break's "=" (RFC 2045), blanks before a line end and a dot that
// would begin a line encoded, so that no line is "." alone even in a file that is never
// dot-stuffed (the outbox).
std::string QuotedPrintable(std::string_view body) {
  static const char* hex = "0123456789ABCDEF";
  constexpr size_t kMaxText = 75;  // and "=" of a soft break
  std::string out;
  std::string line;
  auto encoded = [](unsigned char c) { return std::string("=") + hex[c >> 4] + hex[c & 15]; };
  auto put = [&](unsigned char c, bool literal) {
    std::string token = literal ? std::string(1, static_cast<char>(c)) : encoded(c);
    if (line.size() + token.size() > kMaxText) {
      out += line + "=\r\n";
      line.clear();
    }
    if (token == "." && line.empty()) token = encoded(c);
    line += token;
  };
  for (size_t i = 0; i < body.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(body[i]);
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < body.size() && body[i + 1] == '\n') ++i;
      out += line + "\r\n";
      line.clear();
      continue;
    }
    const bool lineEnds = i + 1 == body.size() || body[i + 1] == '\r' || body[i + 1] == '\n';
    const bool blank = c == ' ' || c == '\t';
    put(c, (c >= 33 && c <= 126 && c != '=') || (blank && !lineEnds));
  }
  // A soft break ends the text so that a body without a final line break decodes without one.
  if (!line.empty()) out += line + "=\r\n";
  return out;
}

std::string DateField(const MailMessage& m) {
  std::time_t when = std::time(nullptr);
  std::string zone = "+0000";
  if (m.dateSeconds) {
    when = static_cast<std::time_t>(*m.dateSeconds);
    zone = m.dateZone;
    const bool zoneOk =
        zone.size() == 5 && (zone[0] == '+' || zone[0] == '-') &&
        std::all_of(zone.begin() + 1, zone.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!zoneOk) throw std::invalid_argument("not a time zone offset: " + zone);
  }
  std::tm utc{};
  if (!gmtime_r(&when, &utc)) throw std::invalid_argument("not a date: " + std::to_string(when));
  static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char buf[80];
  std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d %s", days[utc.tm_wday], utc.tm_mday,
                months[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec, zone.c_str());
  return buf;
}

std::string MessageId(const std::string& from) {
  std::random_device rd;
  std::string id;
  static const char* hex = "0123456789abcdef";
  for (int i = 0; i < 24; ++i) id += hex[rd() & 15];
  return "<" + id + from.substr(from.find('@')) + ">";
}

void RequireAddress(const std::string& address, const char* role) {
  if (!IsPlainMailAddress(address))
    throw std::invalid_argument(std::string("no usable ") + role + " address");
}

const std::array<std::string_view, 10> kReservedHeaders = {
    "from", "to",         "cc",           "bcc",          "subject",
    "date", "message-id", "mime-version", "content-type", "content-transfer-encoding"};

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

bool IsPlainMailAddress(std::string_view address) {
  if (address.size() > 254) return false;
  size_t at = address.rfind('@');
  if (at == std::string_view::npos || at == 0 || at > 64) return false;
  std::string_view local = address.substr(0, at);
  if (local.front() == '.' || local.back() == '.' || local.find("..") != std::string_view::npos) return false;
  for (unsigned char c : local)
    if (!(IsAtext(c) || c == '.')) return false;
  return IsDomain(address.substr(at + 1));
}

std::string ComposeMimeMessage(const MailMessage& m) {
  if (!m.from.empty()) RequireAddress(m.from, "sender");
  if (m.to.empty()) throw std::invalid_argument("no recipient");
  for (const auto& a : m.to) RequireAddress(a, "recipient");
  for (const auto& a : m.cc) RequireAddress(a, "copy");
  auto join = [](const std::vector<std::string>& list) {
    std::string out;
    for (const auto& a : list) out += (out.empty() ? "" : ",\r\n ") + a;
    return out;
  };
  std::string text;
  text += "Date: " + DateField(m) + "\r\n";
  if (!m.from.empty()) text += "From: " + m.from + "\r\n";
  text += "To: " + join(m.to) + "\r\n";
  if (!m.cc.empty()) text += "Cc: " + join(m.cc) + "\r\n";
  text += "Message-ID: " + MessageId(m.from.empty() ? m.to.front() : m.from) + "\r\n";
  text += "Subject: " + SubjectField(m.subject) + "\r\n";
  for (const auto& [name, value] : m.extraHeaders) {
    if (!IsHeaderName(name) || !IsPrintableAscii(value) ||
        std::find(kReservedHeaders.begin(), kReservedHeaders.end(), Lower(name)) != kReservedHeaders.end())
      throw std::invalid_argument("header not allowed: " + name);
    text += name + ": " + value + "\r\n";
  }
  text += "MIME-Version: 1.0\r\n";
  const std::string textPart =
      "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n" +
      QuotedPrintable(m.body);
  if (m.attachments.empty()) return text + textPart;
  for (const auto& a : m.attachments) {
    const bool plainName = !a.fileName.empty() && IsPrintableAscii(a.fileName) &&
                           a.fileName.find_first_of("\"\\/") == std::string::npos;
    const bool plainType = IsPrintableAscii(a.contentType) && a.contentType.find('/') != std::string::npos &&
                           a.contentType.find_first_of(" ;\"") == std::string::npos;
    if (!plainName || !plainType) throw std::invalid_argument("attachment not allowed: " + a.fileName);
  }
  // "=_" appears in no quoted-printable text (it writes "=" as "=3D") nor in base64, so no part
  // holds the boundary; it comes from the content, so the same message gives the same bytes.
  uint64_t hash = 1469598103934665603ull;
  auto mix = [&hash](std::string_view bytes) {
    for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
  };
  mix(m.body);
  for (const auto& a : m.attachments) mix(a.bytes);
  static const char* hexDigits = "0123456789abcdef";
  std::string boundary = "=_parvel_";
  for (int i = 0; i < 16; ++i) boundary += hexDigits[(hash >> (4 * i)) & 15];
  text += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
  text += "--" + boundary + "\r\n" + textPart + "\r\n";
  for (const auto& a : m.attachments) {
    text += "--" + boundary + "\r\n";
    text += "Content-Type: " + a.contentType + "; name=\"" + a.fileName + "\"\r\n";
    text += "Content-Transfer-Encoding: base64\r\n";
    text += "Content-Disposition: attachment; filename=\"" + a.fileName + "\"\r\n\r\n";
    const std::string encoded = Base64(a.bytes);
    for (size_t i = 0; i < encoded.size(); i += 76) text += encoded.substr(i, 76) + "\r\n";
  }
  text += "--" + boundary + "--\r\n";
  return text;
}

}  // namespace platform
