/*
 * Reads the fields of one scenario step's JSON object as typed values and throws ScenarioError at
 * the first that does not fit. The typed reads go through Get, which notes the key as known before
 * looking it up. NoOtherFields compares the object's keys with those notes, so it must come after
 * the reads, those of absent optional fields included. Optional reads return nothing for a missing
 * key; the Need ones throw. Fail and WrongType do not return, so the code after a check relies on
 * the value's shape.
 */
#include "session/step_fields.h"

#include <cmath>

#include <fmt/format.h>

#include "session/scenario.h"

namespace parvel {

using nlohmann::json;

namespace {

// A string appears without its JSON quotes, anything else as JSON text, so an out-of-range vector
// is shown whole, like [1,2,900].
std::string Compact(const json& v) {
  return v.is_string() ? v.get<std::string>() : v.dump();
}

// CheckRange converts elements without testing their type, so its callers run an array through
// this first.
bool Numbers(const json& v, size_t n) {
  if (!v.is_array() || v.size() != n) return false;
  for (const auto& x : v)
    if (!x.is_number()) return false;
  return true;
}

platform::Vec2 ReadVec2(const json& j) {
  return platform::Vec2(j[0].get<float>(), j[1].get<float>());
}

}  // namespace

// Only a reference to the object is kept: it must outlive this reader.
StepFields::StepFields(const json& item, std::string where, std::string kind)
    : item_(item), where_(std::move(where)), label_(std::move(kind)) {}

// An absent key is noted too, which changes nothing later since NoOtherFields walks the object's
// own keys. The contains test must come first: a const json may not be indexed with a missing key.
const json* StepFields::Get(const char* key) {
  read_.insert(key);
  return item_.contains(key) ? &item_[key] : nullptr;
}

// Does not note the key, so a field tested here but not read still fails NoOtherFields.
bool StepFields::Has(const char* key) const {
  return item_.contains(key);
}

bool StepFields::HasAny() const {
  for (auto it = item_.begin(); it != item_.end(); ++it)
    if (it.key() != "do" && it.key() != "comment") return true;
  return false;
}

void StepFields::Need(const char* key) const {
  if (!item_.contains(key)) Fail(std::string("needs \"") + key + "\"");
}

void StepFields::Fail(const std::string& what) const {
  throw ScenarioError(where_ + " (" + label_ + "): " + what);
}

void StepFields::FailStep(const std::string& what) const {
  throw ScenarioError(where_ + ": " + what);
}

void StepFields::WrongType(const char* key, const char* expected) const {
  Fail(std::string("\"") + key + "\" must be " + expected);
}

void StepFields::CheckRange(const char* key, const json& v, NumberRange range) const {
  for (size_t i = 0; i < (v.is_array() ? v.size() : 1); ++i) {
    const double x = (v.is_array() ? v[i] : v).get<double>();
    if (!std::isfinite(x) || x < range.min || x > range.max || (range.whole && x != std::floor(x)))
      Fail(fmt::format("\"{}\" must be {} from {:g} to {:g}, not {}", key,
                       range.whole ? "a whole number" : "a number", range.min, range.max, Compact(v)));
  }
}

std::optional<double> StepFields::Number(const char* key, NumberRange range) {
  const json* v = Get(key);
  if (!v) return std::nullopt;
  if (!v->is_number()) WrongType(key, "a number");
  CheckRange(key, *v, range);
  return v->get<double>();
}

double StepFields::NeedNumber(const char* key, NumberRange range) {
  Need(key);
  // Need has thrown for a missing key, so the optional holds a value here.
  return *Number(key, range);
}

// The range is a copy, so setting whole leaves the caller's alone. 3.0 is accepted as 3; the
// bounds given must fit an int for the cast to hold.
std::optional<int> StepFields::Whole(const char* key, NumberRange range) {
  range.whole = true;
  const auto x = Number(key, range);
  if (!x) return std::nullopt;
  return static_cast<int>(*x);
}

std::optional<std::string> StepFields::String(const char* key) {
  const json* v = Get(key);
  if (!v) return std::nullopt;
  if (!v->is_string()) WrongType(key, "a string");
  return v->get<std::string>();
}

std::string StepFields::NeedString(const char* key) {
  Need(key);
  return *String(key);
}

std::optional<bool> StepFields::Bool(const char* key) {
  const json* v = Get(key);
  if (!v) return std::nullopt;
  if (!v->is_boolean()) WrongType(key, "true or false");
  return v->get<bool>();
}

bool StepFields::NeedBool(const char* key) {
  Need(key);
  return *Bool(key);
}

platform::Vec3 StepFields::NeedVec3(const char* key, NumberRange range) {
  Need(key);
  const json& v = *Get(key);
  if (!Numbers(v, 3)) WrongType(key, "[x, y, z]");
  CheckRange(key, v, range);
  return platform::Vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
}

std::vector<double> StepFields::NeedNumbers(const char* key, size_t count, NumberRange range) {
  Need(key);
  const json& v = *Get(key);
  if (!Numbers(v, count)) {
    std::string shape = "[";
    for (size_t i = 0; i < count; ++i) {
      if (i) shape += ", ";
      // Even positions are x and odd ones y: a count of 4 gives [x1, y1, x2, y2].
      shape += i % 2 ? fmt::format("y{}", i / 2 + 1) : fmt::format("x{}", i / 2 + 1);
    }
    WrongType(key, (shape + "]").c_str());
  }
  CheckRange(key, v, range);
  return v.get<std::vector<double>>();
}

std::optional<glm::dvec2> StepFields::Pair(const char* key, NumberRange range) {
  const json* v = Get(key);
  if (!v) return std::nullopt;
  if (!Numbers(*v, 2)) WrongType(key, "[x, y]");
  CheckRange(key, *v, range);
  return glm::dvec2((*v)[0].get<double>(), (*v)[1].get<double>());
}

std::optional<std::vector<double>> StepFields::Marks(const char* key, NumberRange range) {
  const json* v = Get(key);
  if (!v) return std::nullopt;
  if (!Numbers(*v, 2) && !Numbers(*v, 4) && !Numbers(*v, 6) && !Numbers(*v, 8))
    WrongType(key, "[x1, y1, ...]: one to four marks in photo pixels");
  CheckRange(key, *v, range);
  return v->get<std::vector<double>>();
}

std::optional<std::pair<int, glm::dvec2>> StepFields::MarkDrag(const char* key) {
  const json* found = Get(key);
  if (!found) return std::nullopt;
  const json& v = *found;
  const auto finite = [](const json& x) { return x.is_number() && std::isfinite(x.get<double>()); };
  // The order of the tests matters: a key is indexed only once contains has found it. Size 2 with
  // both keys present leaves no room for a third. A mark written 2.0 is refused, as it is not a
  // JSON integer.
  const bool fits = v.is_object() && v.size() == 2 && v.contains("mark") && v.contains("to") &&
                    v["mark"].is_number_integer() && v["mark"].get<int>() >= 1 && v["mark"].get<int>() <= 4 &&
                    v["to"].is_array() && v["to"].size() == 2 && finite(v["to"][0]) && finite(v["to"][1]);
  if (!fits) WrongType(key, "{\"mark\": 1 to 4, \"to\": [x, y]} (photo pixels)");
  return std::pair(v["mark"].get<int>(), glm::dvec2(v["to"][0].get<double>(), v["to"][1].get<double>()));
}

// The range limits only the pixel form; fractions have bounds of their own. An object must hold
// exactly one key, so control and screen cannot be combined.
std::optional<StepPoint> StepFields::ReadPoint(const char* key, NumberRange range, bool offset) {
  const json* found = Get(key);
  if (!found) return std::nullopt;
  const json& v = *found;
  const char* expected =
      offset ? "[x, y] (pixels) or {\"screen\": [x, y]} (fractions from -1 to 1)"
             : "[x, y] (pixels), {\"screen\": [x, y]} (fractions from 0 to 1) or {\"control\": PATH}";
  StepPoint p;
  if (Numbers(v, 2)) {
    CheckRange(key, v, range);
    p.xy = ReadVec2(v);
    return p;
  }
  if (!v.is_object() || v.size() != 1) WrongType(key, expected);
  if (v.contains("control")) {
    if (offset || !v["control"].is_string()) WrongType(key, expected);
    p.kind = StepPoint::Kind::Control;
    p.control = v["control"].get<std::string>();
    return p;
  }
  // A point lies on the screen; an offset goes at most a screen's size either way.
  const json* k = v.contains("screen") ? &v["screen"] : nullptr;
  // So {"screen": [-0.25, 0]} passes as an offset and fails as a point.
  const double lo = offset ? -1.0 : 0.0;
  if (!k || !k->is_array() || k->size() != 2) WrongType(key, expected);
  for (const auto& x : *k)
    if (!x.is_number() || !std::isfinite(x.get<double>()) || x.get<double>() < lo || x.get<double>() > 1.0)
      WrongType(key, expected);
  p.kind = StepPoint::Kind::Screen;
  p.xy = ReadVec2(*k);
  return p;
}

std::optional<StepPoint> StepFields::Point(const char* key, NumberRange range) {
  return ReadPoint(key, range, false);
}

std::optional<StepPoint> StepFields::Offset(const char* key, NumberRange range) {
  return ReadPoint(key, range, true);
}

// Looks at top-level keys only; MarkDrag and ReadPoint rule out extra nested keys by size.
void StepFields::NoOtherFields() {
  for (auto it = item_.begin(); it != item_.end(); ++it) {
    if (it.key() == "do" || it.key() == "comment") continue;
    if (!read_.contains(it.key())) Fail("unknown field \"" + it.key() + "\"");
  }
}

}  // namespace parvel
