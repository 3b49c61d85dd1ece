/*
 * Turns a Design into JSON and back, and packs the same document into a short link text. Writing
 * goes through ToJson, with the picture fields for a file and without them for a link. Reading
 * ends in ReadDesignJson for both, so a link meets the same checks as a file. The small readers at
 * the top throw DesignError with the key at fault, and a failed read hands out no half-filled
 * design.
 */
#include "designs/design.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace parvel {

namespace {

using nlohmann::json;

// Bounds on reading: entries in one list, and bytes, not characters, in one text.
constexpr size_t kMaxItems = 64;
constexpr size_t kMaxText = 512;

json Vec(const platform::Vec3& v) {
  return json::array({v.x, v.y, v.z});
}

// The reference points into `j`, so it must not be kept longer than the document.
const json& Field(const json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end()) throw DesignError(std::string("the design has no \"") + key + "\"");
  return *it;
}

float Number(const json& j, const char* what) {
  if (!j.is_number()) throw DesignError(std::string("\"") + what + "\" is not a number");
  // The range is tested on the double, before narrowing: 1e39 does not fit a float, while a
  // million either way does.
  const double v = j.get<double>();
  if (!std::isfinite(v) || std::fabs(v) > 1e6)
    throw DesignError(std::string("\"") + what + "\" is out of range");
  return static_cast<float>(v);
}

// Only a missing key may pass as empty: an optional key that is present with another type, null
// included, is refused.
std::string Text(const json& j, const char* key, bool required = true) {
  auto it = j.find(key);
  if (it == j.end()) {
    if (required) throw DesignError(std::string("the design has no \"") + key + "\"");
    return {};
  }
  if (!it->is_string()) throw DesignError(std::string("\"") + key + "\" is not a text");
  std::string s = it->get<std::string>();
  if (s.size() > kMaxText) throw DesignError(std::string("\"") + key + "\" is too long");
  return s;
}

platform::Vec3 ReadVec3(const json& j, const char* key) {
  const json& a = Field(j, key);
  if (!a.is_array() || a.size() != 3) throw DesignError(std::string("\"") + key + "\" is not three numbers");
  return {Number(a[0], key), Number(a[1], key), Number(a[2], key)};
}

const json& List(const json& j, const char* key) {
  // Static, because a reference to it is returned when the key is missing.
  static const json empty = json::array();
  auto it = j.find(key);
  if (it == j.end()) return empty;
  if (!it->is_array()) throw DesignError(std::string("\"") + key + "\" is not a list");
  if (it->size() > kMaxItems) throw DesignError(std::string("\"") + key + "\" has too many entries");
  return *it;
}

// Every file a design names lies beside it: a bare name, no folder, no way up.
std::string FileName(const json& j, const char* key) {
  // A missing key gives an empty name, which passes and means no file. Both slashes are refused on
  // every platform, and so is a NUL, where a C path would end early.
  std::string name = Text(j, key, false);
  if (name.find_first_of("/\\") != std::string::npos || name == "." || name == ".." ||
      name.find('\0') != std::string::npos)
    throw DesignError(std::string("\"") + key + "\" is not a file name");
  return name;
}

// Three bytes become four characters of six bits each. One byte left over gives two characters and
// two bytes give three, with no "=" after them: "M" is 77, whose bits split into 19 and 16, so it
// becomes "TQ".
std::string Base64Url(std::string_view bytes) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string out;
  // Room for the padded length, which is never too little: four bytes reserve 8 characters and use
  // 6.
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    // Through unsigned char, since plain char may be signed and a byte such as 0xE9 would then
    // spread its sign over the other bits.
    const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                       (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
    for (int s = 18; s >= 0; s -= 6) out += kAlphabet[(v >> s) & 63];
  }
  if (i + 1 == bytes.size()) {
    const unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
  } else if (i + 2 == bytes.size()) {
    const unsigned v =
        (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
  }
  return out;
}

std::string FromBase64Url(std::string_view text) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
  };
  // Two or three characters after the last group of four carry one or two bytes. A single one
  // holds six bits, less than a byte, so no whole text has such a length.
  if (text.size() % 4 == 1) throw DesignError("the link is cut short");
  std::string out;
  unsigned acc = 0;
  int bits = 0;
  for (char c : text) {
    const int v = value(c);
    if (v < 0) throw DesignError("the link holds a character no design link has");
    // The accumulator is never cleared: bits already used shift out at the top, which is well
    // defined for unsigned, and no more than the low 12 are needed at a time.
    acc = (acc << 6) | static_cast<unsigned>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      // For "TQ" the accumulator holds 19 * 64 + 16 = 1232 in 12 bits; shifted down by 4 that is
      // 77, "M" again. The 4 bits left at the end are filling and are dropped.
      out += static_cast<char>((acc >> bits) & 0xFF);
    }
  }
  return out;
}

// The id is left out, as the file's stem carries it. Without `withFiles` the link names no
// pictures, which its reader would not have.
json ToJson(const Design& d, bool withFiles) {
  json colors = json::array();
  for (const auto& c : d.colors) colors.push_back({{"set", c.set}, {"scheme", c.scheme}});
  json movements = json::array();
  for (const auto& m : d.movements) movements.push_back({{"animation", m.animation}, {"value", m.value}});
  // The JSON type sorts an object's keys by name, so the order written here does not show in the
  // document.
  json j = {{"version", Design::kVersion},
            {"name", d.name},
            {"family", d.family},
            {"model", d.model},
            {"size", Vec(d.size)},
            {"sizeTyped", json::array({d.sizeTyped[0], d.sizeTyped[1], d.sizeTyped[2]})},
            {"colors", colors},
            {"movements", movements},
            {"sunDateTime", d.sunDateTime},
            {"position", Vec(d.position)},
            {"facing", d.facingDegrees},
            {"wallPoints", json::array({Vec(d.wallFirst), Vec(d.wallSecond)})},
            {"made", d.made}};
  if (withFiles) {
    j["photo"] = d.photo;
    json marks = json::array();
    for (const auto& m : d.photoMarks) marks.push_back(json::array({m.x, m.y}));
    j["photoMarks"] = marks;
    // Without a photo these two keys are absent, and the reader then keeps the defaults of Design.
    if (!d.photo.empty()) {
      j["photoWallWidth"] = d.photoWallWidth;
      j["photoFacing"] = d.photoFacing;
    }
    j["screenshot"] = d.screenshot;
  }
  return j;
}

}  // namespace

std::string WriteDesignJson(const Design& design) {
  return ToJson(design, true).dump(1) + "\n";
}

Design ReadDesignJson(std::string_view text) {
  if (text.size() > kMaxDesignBytes) throw DesignError("the design is too large");
  // No callback and no exceptions: malformed or empty text comes back as a discarded value, which
  // the next line turns into a DesignError.
  const json j = json::parse(text, nullptr, false);
  if (j.is_discarded()) throw DesignError("the design is not whole JSON");
  if (!j.is_object()) throw DesignError("the design is not a JSON object");
  const json& version = Field(j, "version");
  // Compared as long long, since narrowing first would turn 4294967296 into an int 0 and let it
  // through. A version written as 1.0 is not an integer to the parser and is refused.
  if (!version.is_number_integer() || version.get<long long>() < 0)
    throw DesignError("the design's version is not a whole number");
  if (version.get<long long>() > Design::kVersion)
    throw DesignError("the design was made by a newer version of the app (version " +
                      std::to_string(version.get<long long>()) + ")");
  Design d;
  d.name = Text(j, "name", false);
  const json& family = Field(j, "family");
  if (!family.is_number_integer() || family.get<long long>() < 0 || family.get<long long>() > 16)
    throw DesignError("\"family\" is not a product family");
  d.family = family.get<int>();
  d.model = Text(j, "model");
  d.size = ReadVec3(j, "size");
  // Version 0 knew only measured sizes.
  if (auto it = j.find("sizeTyped"); it != j.end()) {
    if (!it->is_array() || it->size() != 3) throw DesignError("\"sizeTyped\" is not three flags");
    for (int i = 0; i < 3; ++i) {
      if (!(*it)[i].is_boolean()) throw DesignError("\"sizeTyped\" is not three flags");
      d.sizeTyped[i] = (*it)[i].get<bool>();
    }
  }
  // Only the form is checked here; whether the product still has such a set or scheme shows when
  // ApplyDesign looks it up.
  for (const json& c : List(j, "colors")) {
    if (!c.is_object()) throw DesignError("a colour is not an object");
    d.colors.push_back({Text(c, "set"), Text(c, "scheme")});
  }
  for (const json& m : List(j, "movements")) {
    if (!m.is_object()) throw DesignError("a movement is not an object");
    d.movements.push_back({Text(m, "animation"), Number(Field(m, "value"), "value")});
  }
  d.sunDateTime = Text(j, "sunDateTime", false);
  d.position = ReadVec3(j, "position");
  if (auto it = j.find("facing"); it != j.end()) d.facingDegrees = Number(*it, "facing");
  const json& wall = List(j, "wallPoints");
  // A missing or empty list leaves both points at zero; one point, or three, is an error.
  if (wall.size() == 2) {
    // ReadVec3 looks its value up by key, so the two points are put in an object for it; an error
    // in them names "a" or "b".
    const json pair = {{"a", wall[0]}, {"b", wall[1]}};
    d.wallFirst = ReadVec3(pair, "a");
    d.wallSecond = ReadVec3(pair, "b");
  } else if (!wall.empty()) {
    throw DesignError("\"wallPoints\" is not two points");
  }
  d.photo = FileName(j, "photo");
  for (const json& m : List(j, "photoMarks")) {
    if (!m.is_array() || m.size() != 2) throw DesignError("a photo mark is not two numbers");
    d.photoMarks.push_back({Number(m[0], "photoMarks"), Number(m[1], "photoMarks")});
  }
  if (auto it = j.find("photoWallWidth"); it != j.end()) d.photoWallWidth = Number(*it, "photoWallWidth");
  if (auto it = j.find("photoFacing"); it != j.end()) d.photoFacing = Number(*it, "photoFacing");
  d.screenshot = FileName(j, "screenshot");
  d.made = Text(j, "made", false);
  return d;
}

std::string EncodeDesignLink(const Design& design) {
  // Dumped without indentation to save room. Of the 2000 characters "1." takes 2, and the other
  // 1998 hold 1498 bytes of JSON (499 groups of three and one byte more).
  std::string link = std::to_string(Design::kVersion) + "." + Base64Url(ToJson(design, false).dump());
  if (link.size() > kMaxDesignLinkChars) throw DesignError("the design is too large for a link");
  return link;
}

Design DecodeDesignLink(std::string_view value) {
  if (value.size() > kMaxDesignLinkChars) throw DesignError("the link is too long");
  const size_t dot = value.find('.');
  // At most four digits before the dot, so the sum below stays within 9999 and cannot overflow an
  // int.
  if (dot == std::string_view::npos || dot == 0 || dot > 4)
    throw DesignError("the link has no design version");
  int version = 0;
  for (char c : value.substr(0, dot)) {
    if (c < '0' || c > '9') throw DesignError("the link has no design version");
    version = version * 10 + (c - '0');
  }
  // Tested before decoding, so a newer link gets this message even if the rest of it could not be
  // read. The version inside the document is checked again by ReadDesignJson.
  if (version > Design::kVersion) throw DesignError("the link was made by a newer version of the app");
  Design d = ReadDesignJson(FromBase64Url(value.substr(dot + 1)));
  // A link carries no files: whatever it names stays unread.
  d.photo.clear();
  // The values set here are the defaults of Design, so the result equals a design that never had a
  // photo. Keep them in step with the struct.
  d.photoMarks.clear();
  d.photoWallWidth = 0.f;
  d.photoFacing = 180.f;
  d.screenshot.clear();
  return d;
}

}  // namespace parvel
