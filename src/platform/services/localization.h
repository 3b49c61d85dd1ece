#pragma once
// Translation of term keys into the current language. Tables are content/localization/<code>.json
// ({"TERM": "text"}); a text may hold named parameters written {[name]}. A term missing in the
// current language falls back to English, then to the key itself.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/runtime/event.h"

namespace platform {

class Localization {
 public:
  explicit Localization(std::filesystem::path folder, std::string language = "en");

  const std::string& language() const { return language_; }
  // Loads the table of another language; unknown languages keep the current one (false).
  bool SetLanguage(const std::string& code);
  std::vector<std::string> Languages() const;

  bool Has(const std::string& term) const;
  std::string Translate(const std::string& term) const;
  // Translates and fills the named parameters; a parameter missing from `params` stays as written.
  std::string Format(const std::string& term, const std::map<std::string, std::string>& params) const;
  // Fills {[name]} parameters in an already translated text.
  static std::string FillParameters(const std::string& text,
                                    const std::map<std::string, std::string>& params);

  Event<Localization> didChangeLanguage;

 private:
  std::map<std::string, std::string> LoadTable(const std::string& code) const;
  std::filesystem::path folder_;
  std::string language_;
  std::map<std::string, std::string> table_;
  std::map<std::string, std::string> fallback_;
};

}  // namespace platform
