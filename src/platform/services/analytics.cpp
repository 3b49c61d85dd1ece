/*
 * Writes each event as one line of JSON at the end of a file. ScreenVisit is a CustomEvent with
 * one parameter; CustomEvent builds the object and Append writes its text. File errors are logged
 * rather than thrown to the caller.
 */
#include "platform/services/analytics.h"

#include <nlohmann/json.hpp>

#include "platform/log/log.h"

namespace platform {

Analytics::Analytics(std::filesystem::path file, std::function<double()> now)
    : file_(std::move(file)), now_(std::move(now)) {
  std::error_code ec;
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  try {
    out_ = OutputFile(file_, WriteMode::Append);
  } catch (const FileError& e) {
    LogLine(std::string("Analytics file cannot be opened: ") + e.what());
  }
}

void Analytics::ScreenVisit(const std::string& screenName) {
  CustomEvent("screen_visit", {{"screen_name", screenName}});
}

void Analytics::CustomEvent(const std::string& name, const AnalyticsParameters& parameters) {
  // ordered_json keeps the parameters in the order they were added.
  nlohmann::ordered_json j;
  j["name"] = name;
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  // The visit keeps each value's own JSON type, so true is not written as 1. A repeated name
  // overwrites the earlier value.
  for (const auto& parameter : parameters)
    std::visit([&](const auto& v) { params[parameter.first] = v; }, parameter.second);
  j["parameters"] = params;
  j["time"] = now_ ? now_() : 0.0;
  // dump() without an indent escapes line breaks inside strings, so an event stays on one line.
  Append(j.dump());
}

void Analytics::Append(const std::string& line) {
  if (!out_.isOpen()) return;
  try {
    out_.Write(line + '\n');
  } catch (const FileError& e) {
    // Said once; the events after it are lost with the file.
    LogLine(std::string("Analytics events are no longer written: ") + e.what());
    out_ = OutputFile();
  }
}

}  // namespace platform
