#include "platform/log/log.h"

#include <iostream>

#include "platform/di/registry.h"

namespace platform {

void Log::Write(std::string_view line) {
  if (echo_) std::cerr << line << '\n';
  if (file_.is_open()) {
    file_ << line << '\n';
    file_.flush();
  }
  // A sink may remove itself while called.
  const auto sinks = sinks_;
  for (const auto& [id, sink] : sinks) sink(line);
}

void Log::SetFile(const std::filesystem::path& path) {
  file_.close();
  if (path.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  file_.open(path, std::ios::app);
  if (!file_) Write("Log file cannot be opened: " + path.string());
}

int Log::AddSink(Sink sink) {
  sinks_.emplace_back(nextSink_, std::move(sink));
  return nextSink_++;
}

void Log::RemoveSink(int id) {
  std::erase_if(sinks_, [id](const auto& s) { return s.first == id; });
}

void LogLine(std::string_view line) {
  Registry::Get().log().Write(line);
}

LogCapture::LogCapture() {
  Log& log = Registry::Get().log();
  echo_ = log.echo();
  log.SetEcho(false);
  sink_ = log.AddSink([this](std::string_view l) { lines_.emplace_back(l); });
}

LogCapture::~LogCapture() {
  Log& log = Registry::Get().log();
  log.RemoveSink(sink_);
  log.SetEcho(echo_);
}

bool LogCapture::Contains(std::string_view text) const {
  return IndexOf(text) >= 0;
}

int LogCapture::IndexOf(std::string_view text) const {
  for (size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].find(text) != std::string::npos) return static_cast<int>(i);
  return -1;
}

}  // namespace platform
