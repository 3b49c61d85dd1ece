/*
 * Turns each message into one escaped line and hands it to stderr, the file and the sinks, in that
 * order. LogLine goes to the Log set by SetApplicationLog, or straight to stderr while none is
 * set; LogCapture listens to that same Log as a sink. Nothing here takes a lock, so calls must
 * come from one thread at a time.
 */
#include "platform/log/log.h"

#include <iostream>


namespace platform {

namespace {
// Not owned. It is null before any constructor runs, so code that runs ahead of main can already
// set it or log.
Log* applicationLog = nullptr;

// Length of the valid UTF-8 sequence at i, or 0 if it is malformed or cut off by the end of s. The
// lead byte gives the length, then each further byte must have the form 10xxxxxx: E2 82 AC gives
// 3, E2 82 alone gives 0.
size_t Utf8SequenceLength(std::string_view s, size_t i) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  size_t n = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((b(i + k) & 0xC0) != 0x80) return 0;
  // No overlong forms, surrogates or code points past U+10FFFF.
  if ((c == 0xE0 && b(i + 1) < 0xA0) || (c == 0xED && b(i + 1) > 0x9F) || (c == 0xF0 && b(i + 1) < 0x90) ||
      (c == 0xF4 && b(i + 1) > 0x8F))
    return 0;
  return n;
}
}  // namespace

std::string EscapeLogLine(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendEscapedLogLine(text, out);
  return out;
}

// Appends without clearing out, so the caller empties a reused buffer.
void AppendEscapedLogLine(std::string_view text, std::string& out) {
  static const char* hex = "0123456789abcdef";
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    const size_t n = c >= 0x80 ? Utf8SequenceLength(text, i) : 0;
    // C1 controls (U+0080 to U+009F) are as much a terminal's business as C0 ones.
    if (n > 0 && !(c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0)) {
      out.append(text.substr(i, n));
      i += n;
      continue;
    }
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      // The high half of the byte picks the first digit, the low half the second: 0x1B becomes
      // \x1b.
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    }
    // Only one byte is skipped after a bad one, so valid text right behind it is still read
    // correctly.
    ++i;
  }
}

void Log::Write(std::string_view raw) {
  // One call, one line: a line break or a control character in a value cannot forge another line.
  // Escaped into storage kept from line to line; a sink that logs while called gets its own.
  std::string nested;
  std::string& escaped = writing_ ? nested : line_;
  escaped.clear();
  AppendEscapedLogLine(raw, escaped);
  const std::string_view line = escaped;
  // Only the outermost call resets the flag, also when a sink throws. If a nested call reset it,
  // the next nested one would overwrite line_ while sinks still read from it.
  struct Writing {
    bool& flag;
    const bool outer = !flag;
    ~Writing() {
      if (outer) flag = false;
    }
  } writing{writing_};
  writing_ = true;
  if (echo_) std::cerr << line << '\n';
  if (file_.isOpen()) {
    try {
      line_end_.assign(line);
      line_end_ += '\n';
      file_.Write(line_end_);
    } catch (const FileError& e) {
      // The first reason is kept and the file dropped, so later lines do not run into the same
      // error again.
      if (fileError_.empty()) fileError_ = e.what();
      if (echo_) std::cerr << e.what() << '\n';
      file_ = OutputFile();
    }
  }
  // A sink may remove itself while called.
  if (!sinks_.empty()) {
    // Because of the copy, a sink added during the call first sees the next line.
    const auto sinks = sinks_;
    for (const auto& [id, sink] : sinks) sink(line);
  }
}

void Log::SetFile(const std::filesystem::path& path) {
  file_ = OutputFile();
  filePath_ = path;
  fileError_.clear();
  if (path.empty()) return;
  try {
    file_ = OutputFile(path, WriteMode::Append);
  } catch (const FileError& e) {
    fileError_ = e.what();
    // file_ is closed at this point, so this line goes to stderr and the sinks only.
    Write(std::string("Log file cannot be opened: ") + e.what());
  }
}

int Log::AddSink(Sink sink) {
  sinks_.emplace_back(nextSink_, std::move(sink));
  return nextSink_++;
}

void Log::RemoveSink(int id) {
  std::erase_if(sinks_, [id](const auto& s) { return s.first == id; });
}

void SetApplicationLog(Log* log) {
  applicationLog = log;
}

Log* ApplicationLog() {
  return applicationLog;
}

void LogLine(std::string_view line) {
  if (applicationLog) {
    applicationLog->Write(line);
  } else {
    std::cerr << EscapeLogLine(line) << '\n';
  }
}

// Captures can nest if they end in reverse order: the inner one saves and restores a muted echo,
// the outer one the original setting.
LogCapture::LogCapture() {
  if (!applicationLog) return;
  echo_ = applicationLog->echo();
  applicationLog->SetEcho(false);
  sink_ = applicationLog->AddSink([this](std::string_view l) { lines_.emplace_back(l); });
}

LogCapture::~LogCapture() {
  if (!applicationLog) return;
  applicationLog->RemoveSink(sink_);
  applicationLog->SetEcho(echo_);
}

bool LogCapture::Contains(std::string_view text) const {
  return IndexOf(text) >= 0;
}

// Searches the escaped lines, so a line break must be looked for as a backslash and an n.
int LogCapture::IndexOf(std::string_view text) const {
  for (size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].find(text) != std::string::npos) return static_cast<int>(i);
  return -1;
}

}  // namespace platform
