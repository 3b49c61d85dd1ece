/*
 * Looks up translated texts by term, with English kept loaded as a second table. A language code
 * passes through LoadTable, which turns one JSON file into a map, and SetLanguage swaps that map
 * in and raises didChangeLanguage. Translate reads the current table first, then the English one,
 * and Format passes its answer through FillParameters.
 */
#include "platform/services/localization.h"

#include <nlohmann/json.hpp>

#include "platform/content/content_limits.h"
#include "platform/storage/content_error.h"

namespace platform {

Localization::Localization(std::filesystem::path folder, std::string language) : folder_(std::move(folder)) {
  fallback_ = LoadTable("en");
  // An unknown language leaves the object on English. English is loaded first because this branch
  // copies it.
  if (!SetLanguage(language)) {
    language_ = "en";
    table_ = fallback_;
  }
}

std::map<std::string, std::string> Localization::LoadTable(const std::string& code) const {
  std::map<std::string, std::string> table;
  const auto file = folder_ / (code + ".json");
  // A code with a slash or a dot could name a file elsewhere, so it gets an empty table, the same
  // answer as a missing file.
  if (code.empty() || code.find('/') != std::string::npos || code.find('.') != std::string::npos)
    return table;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return table;
  const nlohmann::json j = ReadJsonFile(file.string());
  if (!j.is_object()) throw ContentError(file.string(), "", "a table of translations must be an object");
  for (const auto& [k, v] : j.items()) {
    if (!v.is_string()) throw ContentError(file.string(), k, "a translation must be text");
    table[k] = v.get<std::string>();
  }
  return table;
}

bool Localization::SetLanguage(const std::string& code) {
  auto table = LoadTable(code);
  // The new table is loaded before anything changes, so a missing or empty table, or a
  // ContentError, leaves the current language in place.
  if (table.empty()) return false;
  language_ = code;
  table_ = std::move(table);
  // Raised after both fields are set, so a handler that translates sees the new language.
  didChangeLanguage.Raise();
  return true;
}

std::vector<std::string> Localization::Languages() const {
  std::vector<std::string> out;
  if (std::filesystem::is_directory(folder_))
    for (const auto& e : std::filesystem::directory_iterator(folder_))
      if (e.path().extension() == ".json") out.push_back(e.path().stem().string());
  return out;
}

bool Localization::Has(const std::string& term) const {
  return table_.count(term) || fallback_.count(term);
}

std::string Localization::Translate(const std::string& term) const {
  if (auto it = table_.find(term); it != table_.end()) return it->second;
  if (auto it = fallback_.find(term); it != fallback_.end()) return it->second;
  return term;
}

std::string Localization::Format(const std::string& term,
                                 const std::map<std::string, std::string>& params) const {
  return FillParameters(Translate(term), params);
}

std::string Localization::FillParameters(const std::string& text,
                                         const std::map<std::string, std::string>& params) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const size_t open = text.find("{[", i);
    // An opening mark without a closing one ends the loop, and the rest is copied as written. With
    // name = "Ann", "Hi {[name]}, {[x" becomes "Hi Ann, {[x".
    if (open == std::string::npos) break;
    const size_t close = text.find("]}", open + 2);
    if (close == std::string::npos) break;
    out.append(text, i, open - i);
    const std::string name = text.substr(open + 2, close - open - 2);
    auto it = params.find(name);
    // Values are inserted as they are; they are never scanned for parameters again.
    out += it != params.end() ? it->second : text.substr(open, close + 2 - open);
    i = close + 2;
  }
  out.append(text, i, std::string::npos);
  return out;
}

}  // namespace platform
