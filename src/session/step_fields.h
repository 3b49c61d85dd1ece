#pragma once
// Reads one step's fields from its JSON object, each checked for its type and range, and fails
// with a ScenarioError naming the step and the field. The fields read are the step's known ones:
// any other field is a typing mistake.
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "session/scenario_steps.h"

namespace parvel {

// What the driver can play: huge counts would overflow its frame arithmetic, and positions far
// outside the yard or the screen are a typing mistake.
struct NumberRange {
  double min;
  double max;
  bool whole = false;
};

class StepFields {
 public:
  // `where`: "s.json: step 3"; `kind`: the step's "do".
  StepFields(const nlohmann::json& item, std::string where, std::string kind);

  std::optional<double> Number(const char* key, NumberRange range);
  double NeedNumber(const char* key, NumberRange range);
  std::optional<int> Whole(const char* key, NumberRange range);
  std::optional<std::string> String(const char* key);
  std::string NeedString(const char* key);
  std::optional<bool> Bool(const char* key);
  bool NeedBool(const char* key);
  platform::Vec3 NeedVec3(const char* key, NumberRange range);
  std::vector<double> NeedNumbers(const char* key, size_t count, NumberRange range);
  std::optional<glm::dvec2> Pair(const char* key, NumberRange range);
  // The marks of a wall on a photo: [x1, y1, ...], one to four of them in photo pixels.
  std::optional<std::vector<double>> Marks(const char* key, NumberRange range);
  // One of those marks moved: {"mark": 1 to 4, "to": [x, y]} in photo pixels.
  std::optional<std::pair<int, glm::dvec2>> MarkDrag(const char* key);
  // [x, y] pixels (within range), {"screen": [x, y]} fractions from 0 to 1, or {"control": PATH}.
  std::optional<StepPoint> Point(const char* key, NumberRange range);
  // [x, y] pixels (within range) or {"screen": [x, y]} fractions from -1 to 1.
  std::optional<StepPoint> Offset(const char* key, NumberRange range);

  bool Has(const char* key) const;
  // Any field besides "do" and "comment".
  bool HasAny() const;
  // Fails on a field no read asked for; the scenario reader calls it after each step's parse,
  // and a parse calls it earlier when it checks fields against each other.
  void NoOtherFields();
  // "where (label): what"; the label is the kind unless set (e.g. "touch drag").
  [[noreturn]] void Fail(const std::string& what) const;
  // "where: what"
  [[noreturn]] void FailStep(const std::string& what) const;
  void SetLabel(std::string label) { label_ = std::move(label); }

 private:
  const nlohmann::json* Get(const char* key);
  void Need(const char* key) const;
  [[noreturn]] void WrongType(const char* key, const char* expected) const;
  void CheckRange(const char* key, const nlohmann::json& value, NumberRange range) const;
  std::optional<StepPoint> ReadPoint(const char* key, NumberRange range, bool offset);

  const nlohmann::json& item_;
  std::string where_;
  std::string label_;
  std::set<std::string> read_;
};

}  // namespace parvel
