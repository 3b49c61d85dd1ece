#pragma once
// Runtime permissions by their platform names. A request does not wait for the user's answer.
#include <set>
#include <string>
#include <vector>

namespace platform {

namespace permission {
inline constexpr const char* kCoarseLocation = "android.permission.ACCESS_COARSE_LOCATION";
inline constexpr const char* kFineLocation = "android.permission.ACCESS_FINE_LOCATION";
inline constexpr const char* kExternalStorageWrite = "android.permission.WRITE_EXTERNAL_STORAGE";
}  // namespace permission

class Permissions {
 public:
  virtual ~Permissions() = default;
  virtual bool HasUserAuthorizedPermission(const std::string& name) const = 0;
  virtual void RequestUserPermission(const std::string& name) = 0;
};

// Scripted user: grants or refuses what is asked (granting by default), and records the asking.
class SimulatedPermissions : public Permissions {
 public:
  bool HasUserAuthorizedPermission(const std::string& name) const override {
    return granted_.count(name) != 0;
  }
  void RequestUserPermission(const std::string& name) override;

  void Grant(const std::string& name) { granted_.insert(name); }
  void Revoke(const std::string& name) { granted_.erase(name); }
  void SetAnswer(bool grantOnRequest) { grantOnRequest_ = grantOnRequest; }
  const std::vector<std::string>& requests() const { return requests_; }

 private:
  std::set<std::string> granted_;
  std::vector<std::string> requests_;
  bool grantOnRequest_ = true;
};

}  // namespace platform
