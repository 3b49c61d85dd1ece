/*
 * Reads JSON in two passes over the same text: the first only counts nesting from parser events,
 * the second builds the value. ReadJsonFile hands its bytes to ParseJsonText, which asks JsonDepth
 * before it builds anything. Failures to read, to parse or to stay within the depth limit leave as
 * ContentError naming the source.
 */
#include "platform/storage/json_file.h"

#include "platform/storage/content_error.h"
#include "platform/storage/files.h"

namespace platform {

namespace {

// Counts nesting only; the values themselves are dropped.
class DepthCounter : public nlohmann::json_sax<nlohmann::json> {
 public:
  explicit DepthCounter(int limit) : limit_(limit) {}
  int deepest = 0;
  bool tooDeep = false;

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return Enter(); }
  bool key(string_t&) override { return true; }
  bool end_object() override { return Leave(); }
  bool start_array(std::size_t) override { return Enter(); }
  bool end_array() override { return Leave(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  bool Enter() {
    if (++depth_ > deepest) deepest = depth_;
    // Returning false makes the parser stop: with a limit of 200, the 201st open level ends the
    // walk and deepest stays 201.
    if (depth_ > limit_) tooDeep = true;
    return !tooDeep;
  }
  bool Leave() {
    --depth_;
    return true;
  }
  int limit_;
  int depth_ = 0;
};

}  // namespace

std::optional<int> JsonDepth(std::string_view text, int limit) {
  DepthCounter counter(limit);
  const bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &counter,
                                            nlohmann::json::input_format_t::json, true, true);
  // Tested before ok, because a stop for depth also makes sax_parse return false and would
  // otherwise pass for text that is not JSON.
  if (counter.tooDeep) return counter.deepest;
  if (!ok) return std::nullopt;
  return counter.deepest;
}

nlohmann::json ParseJsonText(std::string_view text, const std::string& source) {
  // No depth means the text did not parse; it still goes on to the parse below, whose exception
  // supplies the message.
  const auto depth = JsonDepth(text, kMaxJsonDepth);
  if (depth && *depth > kMaxJsonDepth)
    throw ContentError(
        source, "", "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels of arrays and objects");
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    // Not only syntax: a number too large for any type fails as well.
    throw ContentError(source, "", std::string("not valid JSON: ") + e.what());
  }
}

nlohmann::json ReadJsonFile(const std::string& path) {
  std::string text;
  try {
    text = ReadFileBytes(path);
  } catch (const FileError& e) {
    // Only the reason is taken, since ContentError gets the path on its own.
    throw ContentError(path, "", "cannot be read: " + e.reason());
  }
  return ParseJsonText(text, path);
}

}  // namespace platform
