#pragma once
// The weather service's answer in XML mode: the cloudiness in percent at current/clouds/@value.
#include <optional>
#include <string>
#include <string_view>

namespace parvel {

// The cloudiness as the answer gives it (not range-checked), or nothing with the reason in `why`.
std::optional<int> ReadCloudiness(std::string_view answer, std::string* why = nullptr);

}  // namespace parvel
