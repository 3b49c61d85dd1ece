#pragma once
// Regular expressions on PCRE2 in UTF mode with Unicode properties (\w and \d match letters and
// digits of every script), conditional groups and look-behind. Invalid UTF-8 in a subject never
// matches where it stands and never fails the whole search.
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class Regex {
 public:
  enum Options : unsigned {
    kNone = 0,
    // "$" matches only at the very end, not also before a final line feed.
    kDollarEndOnly = 1u << 0,
    kCaseless = 1u << 1,
  };

  // Throws std::invalid_argument naming the offset of a pattern that does not compile.
  explicit Regex(std::string_view pattern, unsigned options = kNone);
  ~Regex();
  Regex(Regex&&) noexcept;
  Regex& operator=(Regex&&) noexcept;

  // A match anywhere in the text (the pattern's own anchors apply).
  bool Search(std::string_view text) const;
  const std::string& pattern() const { return pattern_; }

 private:
  struct Code;
  std::string pattern_;
  std::unique_ptr<Code> code_;
};

}  // namespace platform
