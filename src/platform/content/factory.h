#pragma once
// Makes objects of a base kind by their authored type name ("type" in content files).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

template <typename Base>
class Factory {
 public:
  using Make = std::function<std::unique_ptr<Base>()>;
  template <typename T>
  void Register(const std::string& name) {
    makers_[name] = [] { return std::make_unique<T>(); };
  }
  void Register(const std::string& name, Make make) { makers_[name] = std::move(make); }
  bool Has(const std::string& name) const { return makers_.count(name) != 0; }
  // nullptr for an unknown name.
  std::unique_ptr<Base> Create(const std::string& name) const {
    auto it = makers_.find(name);
    return it == makers_.end() ? nullptr : it->second();
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& [n, m] : makers_) out.push_back(n);
    return out;
  }

 private:
  std::map<std::string, Make> makers_;
};

}  // namespace platform
