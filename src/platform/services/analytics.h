#pragma once
// The analytics service: a standard screen-visit event and custom events with named integer,
// boolean or string parameters (in the order added). This sink appends one JSON line per event
// (name, parameters with their JSON types, simulated time) to analytics.jsonl.
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/storage/files.h"

namespace platform {

using AnalyticsValue = std::variant<int, bool, std::string>;
using AnalyticsParameters = std::vector<std::pair<std::string, AnalyticsValue>>;

class Analytics {
 public:
  // `now` gives the simulated time in seconds.
  Analytics(std::filesystem::path file, std::function<double()> now);
  void ScreenVisit(const std::string& screenName);
  void CustomEvent(const std::string& name, const AnalyticsParameters& parameters = {});
  const std::filesystem::path& file() const { return file_; }

 private:
  void Append(const std::string& line);
  std::filesystem::path file_;
  std::function<double()> now_;
  OutputFile out_;
};

}  // namespace platform
