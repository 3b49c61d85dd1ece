#pragma once
#include <stdexcept>
#include <string>

namespace platform {

// A load failure that names the file and the field ("file: field 'a.b': message").
class ContentError : public std::runtime_error {
 public:
  ContentError(const std::string& file, const std::string& field, const std::string& message)
      : std::runtime_error(file + (field.empty() ? std::string() : ": field '" + field + "'") + ": " +
                           message),
        file_(file),
        field_(field) {}
  const std::string& file() const { return file_; }
  const std::string& field() const { return field_; }

 private:
  std::string file_;
  std::string field_;
};

}  // namespace platform
