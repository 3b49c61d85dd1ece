#pragma once
// What the commands print to a terminal. Names, messages and lists from outside (a model's node
// names, a reseller list, a scenario) may hold escape sequences, carriage returns or line breaks
// that would recolour the terminal, overwrite a line or forge one ("usable"); written as the log
// writes them (\x1b, \r, \n, \xNN), they are seen for what they are.
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace platform {

// A text from outside as part of one printed line: control characters (line breaks included)
// and bytes that are not UTF-8 escaped.
std::string OneLine(std::string_view text);
// Writes `line` as one line (OneLine) and a line break.
void PrintLine(std::ostream& out, std::string_view line);

// Passes text on to another stream buffer with control characters and bytes that are not UTF-8
// escaped; line breaks stay.
class EscapingStreambuf : public std::streambuf {
 public:
  explicit EscapingStreambuf(std::streambuf* to) : to_(to) {}
  ~EscapingStreambuf() override;

 protected:
  int overflow(int c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

 private:
  // Writes what is complete; a UTF-8 sequence cut between two writes waits for its end.
  void Pass(bool all);
  std::streambuf* to_;
  std::string pending_;
  std::string escaped_;
};

// While it lives, std::cout and std::cerr escape every control character and every byte that is
// not UTF-8 in what they are given, except the line breaks the commands write themselves: a text
// that was not passed through OneLine still cannot drive the terminal.
class TerminalGuard {
 public:
  TerminalGuard();
  ~TerminalGuard();
  TerminalGuard(const TerminalGuard&) = delete;
  TerminalGuard& operator=(const TerminalGuard&) = delete;

 private:
  std::unique_ptr<EscapingStreambuf> out_;
  std::unique_ptr<EscapingStreambuf> err_;
  std::streambuf* oldOut_;
  std::streambuf* oldErr_;
};

}  // namespace platform
