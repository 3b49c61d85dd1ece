// Scenario files: checked step by step; every accepted number is one the driver can play.
#include <cmath>
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "platform/content/content_limits.h"
#include "platform/storage/content_error.h"
#include "session/scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const auto json =
        platform::ParseJsonText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
    const auto scenario = parvel::Scenario::Parse(json, "fuzz.json");
    for (const auto& step : scenario.steps) {
      (void)step.Describe();
      if (step.data.contains("frames")) {
        const double f = step.data["frames"].get<double>();
        if (!(f >= 0 && f <= 1e6)) parvel::fuzz::Broken("frames within range");
      }
    }
  } catch (const platform::ContentError&) {
  } catch (const parvel::ScenarioError&) {
  }
  return 0;
}
