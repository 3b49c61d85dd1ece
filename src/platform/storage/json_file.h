#pragma once
// JSON read from a file or a text with a bound on its nesting, so that a hostile file fails with a
// message instead of exhausting the stack.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

// Deepest nesting of JSON arrays and objects in a file the app reads.
inline constexpr int kMaxJsonDepth = 200;

// The deepest nesting of arrays and objects in a JSON text, counted without building it; stops
// counting once past `limit`. Nothing when the text is not JSON.
std::optional<int> JsonDepth(std::string_view text, int limit = kMaxJsonDepth);
// Parses a JSON text; ContentError naming `source` when it is not JSON or nests deeper than
// kMaxJsonDepth.
nlohmann::json ParseJsonText(std::string_view text, const std::string& source);
// Reads and parses a JSON file the same way; ContentError when it cannot be read.
nlohmann::json ReadJsonFile(const std::string& path);

}  // namespace platform
