// The weather service's answer: the cloudiness or a reason, never a crash.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "sun/weather_answer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string why;
  const auto cloudiness =
      parvel::ReadCloudiness(std::string_view(reinterpret_cast<const char*>(data), size), &why);
  if (!cloudiness && why.empty()) parvel::fuzz::Broken("a refused answer gives a reason");
  return 0;
}
