// Scenario files: checked step by step; every accepted number is one the driver can play.
#include <cmath>
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "platform/content/content_limits.h"
#include "platform/storage/content_error.h"
#include "session/scenario.h"

// Parses the input as JSON, then as a scenario, and describes each step. The two caught error
// types are refusals; another exception would escape and end the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const auto json =
        platform::ParseJsonText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
    const auto scenario = parvel::Scenario::Parse(json, "fuzz.json");
    for (const auto& step : scenario.steps) {
      (void)step.Describe();
      if (const auto* wait = std::get_if<parvel::WaitStep>(&step.action)) {
        // frames is optional and checked only when set: 1000000 passes, 1000001 aborts.
        if (wait->frames && !(*wait->frames >= 0 && *wait->frames <= 1000000))
          parvel::fuzz::Broken("frames within range");
        // The negated range also catches NaN, which fails both comparisons.
        if (!(wait->seconds >= 0 && wait->seconds <= 3600)) parvel::fuzz::Broken("seconds within range");
      }
    }
  } catch (const platform::ContentError&) {
  } catch (const parvel::ScenarioError&) {
  }
  return 0;
}
