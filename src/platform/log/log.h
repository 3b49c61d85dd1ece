#pragma once
// The diagnostic log: plain lines, no levels, to stderr and to a file in the data folder.
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "platform/storage/files.h"

namespace platform {

class Log {
 public:
  using Sink = std::function<void(std::string_view)>;

  // Writes one line, escaped as EscapeLogLine does; a text of several lines takes several calls.
  void Write(std::string_view line);
  // Appends every later line to this file (its folder must exist; a link, a folder or a pipe is
  // refused, with the reason in fileError); an empty path stops the file.
  void SetFile(const std::filesystem::path& path);
  void SetEcho(bool toStderr) { echo_ = toStderr; }
  bool echo() const { return echo_; }
  // The first reason a line could not be written to the file (a full disk, say); empty when none.
  const std::string& fileError() const { return fileError_; }
  int AddSink(Sink sink);
  void RemoveSink(int id);

 private:
  bool echo_ = true;
  OutputFile file_;
  std::filesystem::path filePath_;
  std::string fileError_;
  std::vector<std::pair<int, Sink>> sinks_;
  int nextSink_ = 1;
  std::string line_;      // the line being written, escaped
  std::string line_end_;  // the same with its line break, for the file
  bool writing_ = false;
};

// The text as one log line: control characters (line breaks included) and bytes that are not
// UTF-8 written as \n, \r, \t or \xNN.
std::string EscapeLogLine(std::string_view text);
void AppendEscapedLogLine(std::string_view text, std::string& out);

// The application-wide log that the shorthands below and LogCapture write to: its owner (the
// registry) passes it in when made and takes it back when gone. Without one, lines go to stderr.
void SetApplicationLog(Log* log);
Log* ApplicationLog();

// Shorthand for the application-wide log.
void LogLine(std::string_view line);
// A line from a format and its values, formatted on the stack (a line written every frame or
// so takes no heap memory).
template <typename... Args>
void LogFormat(fmt::format_string<Args...> format, Args&&... args) {
  fmt::memory_buffer line;
  fmt::format_to(std::back_inserter(line), format, std::forward<Args>(args)...);
  LogLine(std::string_view(line.data(), line.size()));
}

// Collects the lines written while it lives (for tests); echo to stderr is muted meanwhile.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::vector<std::string>& lines() const { return lines_; }
  bool Contains(std::string_view text) const;
  // Index of the first line containing text, or -1.
  int IndexOf(std::string_view text) const;

 private:
  std::vector<std::string> lines_;
  int sink_ = 0;
  bool echo_ = true;
};

}  // namespace platform
