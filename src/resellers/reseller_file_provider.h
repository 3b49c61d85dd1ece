#pragma once
// Chooses the reseller list to read (the downloaded one, else the packaged one) and refreshes
// the download when it is older than `cacheResellersForDays`. A download goes to a temporary
// name and replaces the cached file only when it is complete and reads as a reseller list.
#include <chrono>
#include <filesystem>
#include <functional>
#include <istream>
#include <memory>
#include <string>

#include "platform/scene/component.h"

namespace platform {
class AssetDatabase;
class DataFolder;
class DeploymentSettings;
class HttpClient;
}  // namespace platform

namespace parvel {

class ResellerFileProvider : public platform::ComponentOf<ResellerFileProvider> {
 public:
  static constexpr const char* _defaultResourceFileName = "parvel_clients";
  static constexpr const char* _defaultDownloadedFileName = "parvel_clients_download.xml";

  ResellerFileProvider() = default;
  ResellerFileProvider(const ResellerFileProvider& o)
      : ComponentOf(o),
        resellerXmlURl(o.resellerXmlURl),
        cacheResellersForDays(o.cacheResellersForDays),
        maxDownloadBytes(o.maxDownloadBytes) {}

  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Inject(platform::Container& c) override;
  void Start() override;
  // Disabling stops the download task; the transfer's temporary file is never renamed.
  void OnDisable() override { downloading_ = false; }

  // The downloaded list when there is one ("Load downloaded"), else the packaged one
  // ("Load fallback"); nullptr when neither can be opened.
  std::unique_ptr<std::istream> getResellerFileReader() const;
  // Whether the last reader was the packaged list (part of the content) rather than a download.
  bool readsPackaged() const { return readsPackaged_; }

  // The "Resellers.*" settings into the fields below; platform::SettingError naming a key whose
  // value is not a whole number in its range (a refused value stops the download, not the list).
  void ReadSettings(const platform::DeploymentSettings& settings);
  static constexpr int kMaxCacheDays = 3650;

  std::filesystem::path downloadedFilePath() const;
  std::filesystem::path packagedFilePath() const;
  // True when the cached download is missing or at least `cacheResellersForDays` days old.
  bool NeedsDownload() const;
  // True while a download runs.
  bool downloading() const { return downloading_; }

  // The address of the list (a deployment setting, "Resellers.resellerXmlURl").
  std::string resellerXmlURl;
  int cacheResellersForDays = 5;
  // The longest list taken ("Resellers.maxDownloadBytes"); a longer answer keeps the cached list.
  int maxDownloadBytes = 8 << 20;
  // The wall clock; tests set their own.
  std::function<std::chrono::system_clock::time_point()> now = [] {
    return std::chrono::system_clock::now();
  };

 private:
  platform::Task DownloadTask();

  platform::DataFolder* dataFolder_ = nullptr;
  platform::AssetDatabase* assets_ = nullptr;
  platform::HttpClient* http_ = nullptr;
  std::shared_ptr<platform::HttpClient> ownHttp_;
  bool downloading_ = false;
  bool settingRefused_ = false;
  mutable bool readsPackaged_ = false;
};

}  // namespace parvel
