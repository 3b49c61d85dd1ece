/*
 * Turns the JSON of a scenario into a numbered list of typed steps. Load reads the file and hands
 * the data to Parse, which checks the head fields and then lets each step's "do" pick a parser
 * from a table built out of the StepAction alternatives. The parsers draw their values through
 * StepFields, which is given the source and step number for its messages. A new kind of step needs
 * an alternative in StepAction with its own kDo, and a Parse overload here.
 */
#include "session/scenario.h"

#include <cctype>
#include <map>
#include <string_view>

#include <fmt/format.h>

#include "platform/content/content_limits.h"
#include "platform/storage/content_error.h"
#include "platform/storage/files.h"
#include "session/step_fields.h"
#include "sun/date_time.h"

namespace parvel {

namespace {

using nlohmann::json;

// Limits for the fields below, both ends as written: pixels and metres may be negative, while
// durations and spreads may not.
constexpr NumberRange kSeconds{0, 3600};
constexpr NumberRange kPixels{-1e5, 1e5};
constexpr NumberRange kSpread{0, 1e5};
constexpr NumberRange kMetres{-1e4, 1e4};

void Parse(StepFields& f, WaitStep& s) {
  const auto seconds = f.Number("seconds", kSeconds);
  s.frames = f.Whole("frames", {0, 1e6});
  // Takes no list of names, so it can go only by the fields asked for until now; each one must be
  // read before it. Coming ahead of the check below, it reports a misspelt "second" as a stray
  // field and not as a missing "seconds".
  f.NoOtherFields();
  if (!seconds && !s.frames) f.Fail("needs \"seconds\" or \"frames\"");
  s.seconds = seconds.value_or(0.0);
}

void Parse(StepFields& f, WaitForStep& s) {
  s.state = f.String("state");
  s.control = f.String("control").value_or("");
  s.visible = f.Bool("visible").value_or(true);
  s.timeout = f.Number("timeout", kSeconds).value_or(10.0);
  f.NoOtherFields();
  // Has is asked because the control was already defaulted to an empty string, which no longer
  // tells an absent field from a given one.
  if (!s.state && !f.Has("control")) f.Fail("needs \"state\" or \"control\"");
}

// Stray fields are left to Scenario::Parse, which checks for them after every parser; the parsers
// that check by themselves do so to put it ahead of their own rules.
void Parse(StepFields& f, MovePhoneStep& s) {
  s.position = f.NeedVec3("position", kMetres);
  s.lookAt = f.NeedVec3("lookAt", kMetres);
  s.seconds = f.Number("seconds", kSeconds).value_or(0.0);
}

void Parse(StepFields& f, TapStep& s) {
  s.control = f.NeedString("control");
  s.orElse = f.String("orElse");
}

void Parse(StepFields& f, TouchStep& s) {
  const std::string g = f.NeedString("gesture");
  // The fields of all three gestures are read before the gesture is judged, so that NoOtherFields
  // knows them whichever it is.
  const auto at = f.Point("at", kPixels);
  const auto from = f.Point("from", kPixels);
  const auto to = f.Point("to", kPixels);
  const auto center = f.Point("center", kPixels);
  s.by = f.Offset("by", kPixels);
  const auto fromSpread = f.Number("fromSpread", kSpread);
  const auto toSpread = f.Number("toSpread", kSpread);
  s.seconds = f.Number("seconds", kSeconds).value_or(0.25);
  f.NoOtherFields();
  f.SetLabel("touch " + g);
  // The optionals are dereferenced right after this check, which relies on Fail not returning.
  auto need = [&](const char* key, bool present) {
    if (!present) f.Fail(std::string("needs \"") + key + "\"");
  };
  if (g == "tap") {
    s.gesture = TouchStep::Gesture::Tap;
    need("at", at.has_value());
    s.at = *at;
  } else if (g == "drag") {
    s.gesture = TouchStep::Gesture::Drag;
    need("from", from.has_value());
    // Equal flags mean that both or neither were given. "by" is already stored above, so only "to"
    // is left to copy.
    if (to.has_value() == s.by.has_value()) f.Fail("needs \"to\" or \"by\", one of them");
    s.from = *from;
    if (to) s.to = *to;
  } else if (g == "pinch") {
    s.gesture = TouchStep::Gesture::Pinch;
    need("center", center.has_value());
    need("fromSpread", fromSpread.has_value());
    need("toSpread", toSpread.has_value());
    s.center = *center;
    s.fromSpread = static_cast<float>(*fromSpread);
    s.toSpread = static_cast<float>(*toSpread);
  } else {
    f.FailStep("gesture must be tap, drag or pinch, not \"" + g + "\"");
  }
}

void Parse(StepFields& f, TypeStep& s) {
  s.control = f.NeedString("control");
  s.text = f.NeedString("text");
}

void Parse(StepFields& f, ToggleStep& s) {
  s.control = f.NeedString("control");
  s.on = f.NeedBool("on");
}

void Parse(StepFields& f, SliderStep& s) {
  s.control = f.NeedString("control");
  s.value = static_cast<float>(f.NeedNumber("value", {-1e6, 1e6}));
}

void Parse(StepFields& f, PictureStep& s) {
  s.name = f.NeedString("name");
  f.NoOtherFields();
  // The name becomes a file name: keep it to one plain path segment.
  bool plain = !s.name.empty() && s.name.size() <= 100 && s.name[0] != '.';
  // Joins the length and first-character rules above: "wall_1.day" passes, "a/b" fails on its
  // slash and ".." on its leading dot. The cast is needed because isalnum is undefined for
  // negative char values.
  for (char c : s.name)
    plain = plain && (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-');
  if (!plain) f.FailStep("picture name \"" + s.name + "\" may hold only letters, digits, '.', '_' and '-'");
}

void Parse(StepFields& f, SettingStep& s) {
  s.key = f.NeedString("key");
  s.text = f.NeedString("text");
}

void Parse(StepFields& f, PhotoStep& s) {
  s.file = f.NeedString("file");
}

void Parse(StepFields& f, ShadeDayStep& s) {
  s.tab = f.NeedString("tab");
  s.map = f.Bool("map").value_or(true);
  s.play = f.Bool("play").value_or(true);
}

void Parse(StepFields& f, MarksStep& s) {
  constexpr NumberRange kPhotoPixels{-1e6, 1e6};
  // The values come as one flat list and are taken in twos: 10, 20, 30, 40 gives the points (10,
  // 20) and (30, 40). Writing i + 1 < size, not i < size - 1, keeps an empty list from wrapping
  // round.
  if (const auto points = f.Marks("points", kPhotoPixels))
    for (size_t i = 0; i + 1 < points->size(); i += 2) s.points.push_back({(*points)[i], (*points)[i + 1]});
  if (const auto drag = f.MarkDrag("drag")) {
    s.dragMark = drag->first;
    s.dragTo = drag->second;
  }
  s.hold = f.Pair("hold", kPhotoPixels);
  s.width = f.Number("width", {0, 1e6});
  s.confirm = f.Bool("confirm").value_or(false);
  s.refused = f.String("refused");
  if (const auto facing = f.Number("facing", {-360, 360})) s.facing = static_cast<float>(*facing);
  s.done = f.Bool("done").value_or(false);
  f.NoOtherFields();
  if (!f.HasAny())
    f.FailStep("marks needs something to do: points, drag, hold, width, confirm, facing or done");
  if (s.refused && !s.confirm) f.FailStep("marks: \"refused\" is the answer to \"confirm\": true");
}

void Parse(StepFields& f, ExpectStep& s) {
  s.state = f.String("state");
  s.control = f.String("control");
  s.text = f.String("text");
  s.visible = f.Bool("visible");
  f.NoOtherFields();
  if (!s.state && !s.control) f.Fail("needs \"state\" or \"control\"");
  // A state is an expectation in itself, while a control only says where to look.
  if (s.control && !s.text && !s.visible) f.FailStep("expect of a control needs \"text\" or \"visible\"");
}

// One parser per alternative of StepAction, found by its "do".
using Parser = StepAction (*)(StepFields&);
// The pointer is there to deduce the alternatives and is not read, so null will do. The pack
// expands to one entry for each alternative, and the type of the step selects the Parse overload.
// Two alternatives with the same kDo would share a single entry.
template <typename... T>
std::map<std::string_view, Parser> MakeParsers(const std::variant<T...>*) {
  return {{T::kDo, [](StepFields& f) -> StepAction {
             T step;
             Parse(f, step);
             return step;
           }}...};
}
const std::map<std::string_view, Parser>& Parsers() {
  // Built at first use and then kept. The keys are views of the kDo texts, which must last as long
  // as the table.
  static const auto parsers = MakeParsers(static_cast<const StepAction*>(nullptr));
  return parsers;
}

// Strings go without their quotes and other values as JSON text, so a list stays [1,2].
std::string Compact(const json& v) {
  return v.is_string() ? v.get<std::string>() : v.dump();
}

std::string Describe(const std::string& kind, const json& data) {
  std::string out = kind;
  // A setting's value may be a password: only its key is ever shown.
  if (kind == SettingStep::kDo) return out + " key=" + (data.contains("key") ? Compact(data["key"]) : "");
  // The order is that of this list, not of the file: a wait with frames 3 reads "wait frames=3".
  // Fields not named here, such as "timeout" and "orElse", are left out.
  for (const char* key : {"control", "state",   "gesture",  "name",   "seconds", "frames",  "text",   "on",
                          "value",   "visible", "position", "lookAt", "at",      "from",    "to",     "by",
                          "file",    "points",  "drag",     "hold",   "width",   "confirm", "facing", "done"})
    if (data.contains(key)) out += fmt::format(" {}={}", key, Compact(data[key]));
  return out;
}

}  // namespace

Scenario Scenario::Parse(const json& data, const std::string& source) {
  // Throws on every call, so the code after each check may count on the shape just tested. A
  // message reads like: day.json: step 2: unknown step "jump".
  auto fail = [&](const std::string& where, const std::string& what) {
    throw ScenarioError(source + (where.empty() ? "" : ": " + where) + ": " + what);
  };
  if (!data.is_object()) fail("", "a scenario is an object with \"steps\"");
  Scenario s;
  if (data.contains("name") && !data["name"].is_string()) fail("", "\"name\" must be a string");
  // Without a name the source's file name serves, less folder and extension: "runs/day.json" gives
  // "day".
  s.name = data.value("name", std::filesystem::path(source).stem().string());
  if (data.contains("clock")) {
    // The parsed date only proves the text valid; the scenario keeps the text itself.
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
    const auto parser = Parsers().find(kind);
    if (parser == Parsers().end()) fail(where, "unknown step \"" + kind + "\"");
    StepFields fields(item, source + ": " + where, kind);
    StepAction action = parser->second(fields);
    // Catches stray fields for the parsers that do not check by themselves.
    fields.NoOtherFields();
    // Described from the JSON as written, so defaults filled in by the parser do not show.
    s.steps.push_back({number, std::move(action), Describe(kind, item)});
  }
  return s;
}

Scenario Scenario::Load(const std::filesystem::path& file) {
  json data;
  // Failures to read the file or its JSON leave as ScenarioError with their message kept, the same
  // type that Parse throws for a bad step.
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
