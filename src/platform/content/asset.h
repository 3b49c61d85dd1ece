#pragma once
// An authored data asset with a stable id. Assets live for the whole run, are read-only and
// are compared by address.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace platform {

class LoadContext;

class Asset {
 public:
  virtual ~Asset() = default;
  const std::string& id() const { return id_; }
  // Reads the asset's fields; references to other assets resolve through the context.
  virtual void Load(const nlohmann::json& data, LoadContext& ctx) = 0;

 private:
  friend class AssetDatabase;
  std::string id_;
};

}  // namespace platform
