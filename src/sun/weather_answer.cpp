/*
 * Turns a weather answer into a whole number or nothing: the text is parsed as XML, one attribute
 * is picked by XPath, and its value must be an integer from end to end. Each failing step stops
 * the read with its own reason.
 */
#include "sun/weather_answer.h"

#include <pugixml.hpp>

#include <cctype>
#include <charconv>

namespace parvel {

namespace {
// An integer as the weather service writes it: optional sign, digits, blanks around.
std::optional<int> ParseInteger(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  // std::from_chars takes a minus but no plus, so a leading plus is dropped here: " +75 " reads as
  // 75.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Digits must reach the end of the text, which refuses "75%" and "7.5"; a number too large for
  // int fails through ec.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}
}  // namespace

std::optional<int> ReadCloudiness(std::string_view answer, std::string* why) {
  auto fail = [why](const char* reason) -> std::optional<int> {
    if (why) *why = reason;
    return std::nullopt;
  };
  pugi::xml_document doc;
  if (!doc.load_buffer(answer.data(), answer.size())) return fail("the answer is not XML");
  const pugi::xpath_node value = doc.select_node("current/clouds/@value");
  if (!value.attribute()) return fail("the answer has no current/clouds/@value");
  const auto cloudiness = ParseInteger(value.attribute().value());
  if (!cloudiness) return fail("the cloudiness is not an integer");
  return cloudiness;
}

}  // namespace parvel
