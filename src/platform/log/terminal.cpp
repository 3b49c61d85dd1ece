/*
 * Puts an escaping stream buffer between std::cout or std::cerr and the real one. Written bytes
 * collect in pending_, and Pass escapes what is complete and forwards it at once.
 */
#include "platform/log/terminal.h"

#include <iostream>

#include "platform/log/log.h"

namespace platform {

std::string OneLine(std::string_view text) {
  return EscapeLogLine(text);
}

void PrintLine(std::ostream& out, std::string_view line) {
  out << OneLine(line) << '\n';
}

EscapingStreambuf::~EscapingStreambuf() {
  // No more bytes can follow, so a cut sequence is now written as well.
  Pass(true);
  to_->pubsync();
}

int EscapingStreambuf::overflow(int c) {
  if (c == traits_type::eof()) return traits_type::not_eof(c);
  pending_ += static_cast<char>(c);
  Pass(false);
  return c;
}

std::streamsize EscapingStreambuf::xsputn(const char* s, std::streamsize n) {
  pending_.append(s, static_cast<size_t>(n));
  Pass(false);
  return n;
}

// A flush still holds back a cut sequence; otherwise its two halves would be escaped as bad bytes.
int EscapingStreambuf::sync() {
  Pass(false);
  return to_->pubsync();
}

void EscapingStreambuf::Pass(bool all) {
  const size_t keep = all ? 0 : IncompleteUtf8Tail(pending_);
  if (pending_.size() == keep) return;
  escaped_.clear();
  AppendEscapedText(std::string_view(pending_).substr(0, pending_.size() - keep), escaped_, true);
  pending_.erase(0, pending_.size() - keep);
  to_->sputn(escaped_.data(), static_cast<std::streamsize>(escaped_.size()));
}

TerminalGuard::TerminalGuard()
    : out_(std::make_unique<EscapingStreambuf>(std::cout.rdbuf())),
      err_(std::make_unique<EscapingStreambuf>(std::cerr.rdbuf())),
      oldOut_(std::cout.rdbuf(out_.get())),
      oldErr_(std::cerr.rdbuf(err_.get())) {}

// The old buffers go back before the members are destroyed, so neither stream is left pointing at
// a dead buffer.
TerminalGuard::~TerminalGuard() {
  std::cout.flush();
  std::cerr.flush();
  std::cout.rdbuf(oldOut_);
  std::cerr.rdbuf(oldErr_);
}

}  // namespace platform
