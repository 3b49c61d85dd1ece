#include "session/scenario.h"

#include <cctype>
#include <cmath>
#include <map>

#include <fmt/format.h>

#include "platform/content/content_limits.h"
#include "platform/storage/content_error.h"
#include "platform/storage/files.h"
#include "sun/date_time.h"

namespace parvel {

namespace {

using nlohmann::json;

enum class Field { Number, String, Bool, Vec2, Vec3, Point, Offset, Marks, MarkDrag };

struct Rule {
  std::vector<std::pair<std::string, Field>> required;
  std::vector<std::pair<std::string, Field>> optional;
  std::vector<std::vector<std::string>> oneOf;  // at least one of each group
};

const std::map<std::string, Rule>& Rules() {
  static const std::map<std::string, Rule> rules = {
      {"wait", {{}, {{"seconds", Field::Number}, {"frames", Field::Number}}, {{"seconds", "frames"}}}},
      {"waitFor",
       {{},
        {{"state", Field::String},
         {"control", Field::String},
         {"visible", Field::Bool},
         {"timeout", Field::Number}},
        {{"state", "control"}}}},
      {"movePhone", {{{"position", Field::Vec3}, {"lookAt", Field::Vec3}}, {{"seconds", Field::Number}}, {}}},
      {"tap", {{{"control", Field::String}}, {{"orElse", Field::String}}, {}}},
      {"touch",
       {{{"gesture", Field::String}},
        {{"at", Field::Point},
         {"from", Field::Point},
         {"to", Field::Point},
         {"center", Field::Point},
         {"by", Field::Offset},
         {"fromSpread", Field::Number},
         {"toSpread", Field::Number},
         {"seconds", Field::Number}},
        {}}},
      {"type", {{{"control", Field::String}, {"text", Field::String}}, {}, {}}},
      {"toggle", {{{"control", Field::String}, {"on", Field::Bool}}, {}, {}}},
      {"slider", {{{"control", Field::String}, {"value", Field::Number}}, {}, {}}},
      {"shadeDay", {{{"tab", Field::String}}, {{"map", Field::Bool}, {"play", Field::Bool}}, {}}},
      {"picture", {{{"name", Field::String}}, {}, {}}},
      {"setting", {{{"key", Field::String}, {"text", Field::String}}, {}, {}}},
      {"photo", {{{"file", Field::String}}, {}, {}}},
      {"marks",
       {{},
        {{"points", Field::Marks},
         {"drag", Field::MarkDrag},
         {"hold", Field::Vec2},
         {"width", Field::Number},
         {"confirm", Field::Bool},
         {"refused", Field::String},
         {"facing", Field::Number},
         {"done", Field::Bool}},
        {}}},
      {"expect",
       {{},
        {{"state", Field::String},
         {"control", Field::String},
         {"text", Field::String},
         {"visible", Field::Bool}},
        {{"state", "control"}}}},
  };
  return rules;
}

// What the driver can play: huge counts would overflow its frame arithmetic, and positions far
// outside the yard or the screen are a typing mistake.
struct Range {
  double min;
  double max;
  bool whole = false;
};
const std::map<std::string, Range>& NumberRanges() {
  static const std::map<std::string, Range> ranges = {
      {"frames", {0, 1e6, true}}, {"seconds", {0, 3600}},  {"timeout", {0, 3600}}, {"value", {-1e6, 1e6}},
      {"fromSpread", {0, 1e5}},   {"toSpread", {0, 1e5}},  {"at", {-1e5, 1e5}},    {"from", {-1e5, 1e5}},
      {"to", {-1e5, 1e5}},        {"center", {-1e5, 1e5}}, {"by", {-1e5, 1e5}},    {"position", {-1e4, 1e4}},
      {"lookAt", {-1e4, 1e4}},    {"points", {-1e6, 1e6}}, {"hold", {-1e6, 1e6}},  {"width", {0, 1e6}},
      {"facing", {-360, 360}},
  };
  return ranges;
}

bool Fits(const json& v, Field f) {
  auto numbers = [&](size_t n) {
    if (!v.is_array() || v.size() != n) return false;
    for (const auto& x : v)
      if (!x.is_number()) return false;
    return true;
  };
  switch (f) {
    case Field::Number:
      return v.is_number();
    case Field::String:
      return v.is_string();
    case Field::Bool:
      return v.is_boolean();
    case Field::Vec2:
      return numbers(2);
    case Field::Vec3:
      return numbers(3);
    case Field::Offset:
    case Field::Point: {
      if (numbers(2)) return true;
      if (!v.is_object() || v.size() != 1) return false;
      if (v.contains("control")) return f == Field::Point && v["control"].is_string();
      if (!v.contains("screen")) return false;
      // A point lies on the screen; an offset goes at most a screen's size either way.
      const json& k = v["screen"];
      const double lo = f == Field::Point ? 0.0 : -1.0;
      if (!k.is_array() || k.size() != 2) return false;
      for (const auto& x : k)
        if (!x.is_number() || !std::isfinite(x.get<double>()) || x.get<double>() < lo ||
            x.get<double>() > 1.0)
          return false;
      return true;
    }
    case Field::Marks:
      return numbers(2) || numbers(4) || numbers(6) || numbers(8);
    case Field::MarkDrag: {
      if (!v.is_object() || v.size() != 2 || !v.contains("mark") || !v.contains("to")) return false;
      const json& m = v["mark"];
      const json& to = v["to"];
      return m.is_number_integer() && m.get<int>() >= 1 && m.get<int>() <= 4 && to.is_array() &&
             to.size() == 2 && to[0].is_number() && to[1].is_number() && std::isfinite(to[0].get<double>()) &&
             std::isfinite(to[1].get<double>());
    }
  }
  return false;
}

const char* FieldName(Field f) {
  switch (f) {
    case Field::Number:
      return "a number";
    case Field::String:
      return "a string";
    case Field::Bool:
      return "true or false";
    case Field::Vec2:
      return "[x, y]";
    case Field::Vec3:
      return "[x, y, z]";
    case Field::Point:
      return "[x, y] (pixels), {\"screen\": [x, y]} (fractions from 0 to 1) or {\"control\": PATH}";
    case Field::Offset:
      return "[x, y] (pixels) or {\"screen\": [x, y]} (fractions from -1 to 1)";
    case Field::Marks:
      return "[x1, y1, ...]: one to four marks in photo pixels";
    case Field::MarkDrag:
      return "{\"mark\": 1 to 4, \"to\": [x, y]} (photo pixels)";
  }
  return "";
}

std::string Compact(const json& v) {
  return v.is_string() ? v.get<std::string>() : v.dump();
}

}  // namespace

std::string ScenarioStep::Describe() const {
  std::string out = kind;
  // A setting's value may be a password: only its key is ever shown.
  if (kind == "setting") return out + " key=" + (data.contains("key") ? Compact(data["key"]) : "");
  for (const char* key : {"control", "state",   "gesture",  "name",   "seconds", "frames",  "text",   "on",
                          "value",   "visible", "position", "lookAt", "at",      "from",    "to",     "by",
                          "file",    "points",  "drag",     "hold",   "width",   "confirm", "facing", "done"})
    if (data.contains(key)) out += fmt::format(" {}={}", key, Compact(data[key]));
  return out;
}

Scenario Scenario::Parse(const json& data, const std::string& source) {
  auto fail = [&](const std::string& where, const std::string& what) {
    throw ScenarioError(source + (where.empty() ? "" : ": " + where) + ": " + what);
  };
  if (!data.is_object()) fail("", "a scenario is an object with \"steps\"");
  Scenario s;
  if (data.contains("name") && !data["name"].is_string()) fail("", "\"name\" must be a string");
  s.name = data.value("name", std::filesystem::path(source).stem().string());
  if (data.contains("clock")) {
    if (!data["clock"].is_string() || !DateTime::Parse(data["clock"].get<std::string>()))
      fail("clock", "a date and time as \"YYYY-MM-DD HH:MM:SS\"");
    s.clock = data["clock"].get<std::string>();
  }
  if (!data.contains("steps") || !data["steps"].is_array()) fail("", "\"steps\" must be a list");
  int number = 0;
  for (const auto& item : data["steps"]) {
    ++number;
    const std::string where = "step " + std::to_string(number);
    if (!item.is_object() || !item.contains("do") || !item["do"].is_string())
      fail(where, "each step is an object with \"do\"");
    const std::string kind = item["do"].get<std::string>();
    const auto rule = Rules().find(kind);
    if (rule == Rules().end()) fail(where, "unknown step \"" + kind + "\"");
    const Rule& r = rule->second;
    for (const auto& [key, f] : r.required) {
      if (!item.contains(key)) fail(where + " (" + kind + ")", "needs \"" + key + "\"");
      if (!Fits(item[key], f)) fail(where + " (" + kind + ")", "\"" + key + "\" must be " + FieldName(f));
    }
    for (const auto& [key, f] : r.optional)
      if (item.contains(key) && !Fits(item[key], f))
        fail(where + " (" + kind + ")", "\"" + key + "\" must be " + FieldName(f));
    for (auto it = item.begin(); it != item.end(); ++it) {
      if (it.key() == "do" || it.key() == "comment") continue;
      bool known = false;
      for (const auto& list : {r.required, r.optional})
        for (const auto& kv : list) known = known || kv.first == it.key();
      if (!known) fail(where + " (" + kind + ")", "unknown field \"" + it.key() + "\"");
    }
    for (const auto& group : r.oneOf) {
      bool any = false;
      for (const auto& key : group) any = any || item.contains(key);
      if (!any)
        fail(where + " (" + kind + ")", "needs \"" + group.front() + "\" or \"" + group.back() + "\"");
    }
    for (const auto& [key, range] : NumberRanges()) {
      if (!item.contains(key)) continue;
      const json& v = item[key];
      if (v.is_object()) continue;  // a point on the screen or a control, checked above
      for (size_t i = 0; i < (v.is_array() ? v.size() : 1); ++i) {
        const double x = (v.is_array() ? v[i] : v).get<double>();
        if (!std::isfinite(x) || x < range.min || x > range.max || (range.whole && x != std::floor(x)))
          fail(where + " (" + kind + ")",
               fmt::format("\"{}\" must be {} from {:g} to {:g}, not {}", key,
                           range.whole ? "a whole number" : "a number", range.min, range.max, Compact(v)));
      }
    }
    if (kind == "touch") {
      const std::string g = item["gesture"].get<std::string>();
      auto need = [&](std::initializer_list<const char*> keys) {
        for (const char* k : keys)
          if (!item.contains(k)) fail(where + " (touch " + g + ")", std::string("needs \"") + k + "\"");
      };
      if (g == "tap")
        need({"at"});
      else if (g == "drag") {
        need({"from"});
        if (item.contains("to") == item.contains("by"))
          fail(where + " (touch drag)", "needs \"to\" or \"by\", one of them");
      } else if (g == "pinch")
        need({"center", "fromSpread", "toSpread"});
      else
        fail(where, "gesture must be tap, drag or pinch, not \"" + g + "\"");
    }
    if (kind == "picture") {
      // The name becomes a file name: keep it to one plain path segment.
      const auto name = item["name"].get<std::string>();
      bool plain = !name.empty() && name.size() <= 100 && name[0] != '.';
      for (char c : name)
        plain = plain && (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-');
      if (!plain)
        fail(where, "picture name \"" + name + "\" may hold only letters, digits, '.', '_' and '-'");
    }
    if (kind == "marks" && item.size() == (item.contains("comment") ? 2u : 1u))
      fail(where, "marks needs something to do: points, drag, hold, width, confirm, facing or done");
    if (kind == "marks" && item.contains("refused") && !item.value("confirm", false))
      fail(where, "marks: \"refused\" is the answer to \"confirm\": true");
    if (kind == "expect" && item.contains("control") && !item.contains("text") && !item.contains("visible"))
      fail(where, "expect of a control needs \"text\" or \"visible\"");
    s.steps.push_back({number, kind, item});
  }
  return s;
}

Scenario Scenario::Load(const std::filesystem::path& file) {
  json data;
  try {
    data = platform::ParseJsonText(platform::ReadFileBytes(file), file.string());
  } catch (const platform::FileError& e) {
    throw ScenarioError(e.what());
  } catch (const platform::ContentError& e) {
    throw ScenarioError(e.what());
  }
  return Parse(data, file.string());
}

}  // namespace parvel
