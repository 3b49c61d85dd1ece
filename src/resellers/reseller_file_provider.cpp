/*
 * Supplies the reseller list as a stream and renews the cached copy behind it. Start launches
 * DownloadTask when the cached file is missing or was last accessed too many days ago. The
 * download goes to a side file and replaces the cache only after it has parsed as a list with a
 * reseller in it. getResellerFileReader does not wait for any of this: it reads the cached list as
 * it is then, or the packaged one.
 */
#include "resellers/reseller_file_provider.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/content/asset_database.h"
#include "platform/content/load_context.h"
#include "platform/di/container.h"
#include "platform/log/log.h"
#include "platform/net/http_client.h"
#include "platform/net/net_settings.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/deployment_settings.h"
#include "platform/storage/file_times.h"
#include "platform/storage/files.h"
#include "resellers/reseller_list.h"

namespace parvel {

namespace fs = std::filesystem;

void ResellerFileProvider::Load(const nlohmann::json& data, platform::LoadContext& ctx) {
  cacheResellersForDays = ctx.Optional<int>(data, "cacheResellersForDays", cacheResellersForDays);
  if (cacheResellersForDays < 0 || cacheResellersForDays > kMaxCacheDays)
    ctx.Fail("cacheResellersForDays", "takes 0 to " + std::to_string(kMaxCacheDays) + " days");
}

void ResellerFileProvider::Inject(platform::Container& c) {
  c.Resolve(dataFolder_);
  assets_ = c.TryResolve<platform::AssetDatabase>();
  http_ = c.TryResolve<platform::HttpClient>();
  auto* settings = c.TryResolve<platform::DeploymentSettings>();
  try {
    if (settings) ReadSettings(*settings);
    if (!http_) {
      // The shared pointer keeps the private client alive; http_ only points to it, just as it
      // would to the container's client.
      ownHttp_ = std::make_shared<platform::HttpClient>(settings ? platform::ReadHttpSettings(*settings)
                                                                 : platform::HttpSettings{});
      http_ = ownHttp_.get();
    }
  } catch (const platform::SettingError& e) {
    // The packaged or cached list still serves; a download with a value nobody chose does not run.
    settingRefused_ = true;
    platform::LogLine(std::string("No reseller list download: ") + e.what());
  }
}

// The present values serve as defaults, so a deployment key overrides what Load has set and a
// missing key leaves it alone.
void ResellerFileProvider::ReadSettings(const platform::DeploymentSettings& settings) {
  resellerXmlURl = settings.GetOr("Resellers.resellerXmlURl", resellerXmlURl);
  cacheResellersForDays =
      settings.GetInt("Resellers.cacheResellersForDays", cacheResellersForDays, 0, kMaxCacheDays);
  maxDownloadBytes =
      settings.GetInt("Resellers.maxDownloadBytes", maxDownloadBytes, 1, platform::kMaxBodyBytesSetting);
}

fs::path ResellerFileProvider::downloadedFilePath() const {
  return dataFolder_->File(_defaultDownloadedFileName);
}

// Without an asset database the content folder fixed at build time is used.
fs::path ResellerFileProvider::packagedFilePath() const {
  fs::path root = assets_ ? assets_->root() : fs::path(PARVEL_CONTENT_DIR);
  return root / "resellers" / (std::string(_defaultResourceFileName) + ".xml");
}

bool ResellerFileProvider::NeedsDownload() const {
  auto accessed = platform::LastAccessTime(downloadedFilePath());
  if (!accessed) return true;
  const double days = std::chrono::duration<double>(now() - *accessed).count() / 86400.0;
  // With a limit of 3, an access 2.5 days ago needs no download and one exactly 3 days ago does.
  // With 0, any file not dated in the future is stale.
  return !(days < cacheResellersForDays);
}

void ResellerFileProvider::Start() {
  if (settingRefused_ || !http_ || !NeedsDownload()) return;
  if (resellerXmlURl.empty()) {
    platform::LogLine("No reseller list address set (Resellers.resellerXmlURl): no download");
    return;
  }
  StartTask(DownloadTask());
}

platform::Task ResellerFileProvider::DownloadTask() {
  downloading_ = true;
  const fs::path target = downloadedFilePath();
  // Lies beside the target, so that the final rename stays within one folder and readers see
  // either the old list or the new one.
  const fs::path part = target.string() + ".part";
  // Reading the stale list meanwhile refreshes its access time; a failed refresh puts it back so
  // that the next start tries again instead of trusting the old list for another few days.
  const auto staleSince = platform::LastAccessTime(target);
  auto keepStale = [&] {
    if (staleSince && fs::exists(target)) platform::SetLastAccessTime(target, *staleSince);
  };
  // The lower bound matters for the cast: a negative limit would become a huge size_t and lift the
  // cap.
  auto request = http_->GetToFile(resellerXmlURl, part, static_cast<size_t>(std::max(maxDownloadBytes, 1)));
  co_await platform::WaitFor(*request);
  downloading_ = false;
  if (request->isNetworkError() || request->isHttpError()) {
    keepStale();
    platform::LogLine(request->error());
    co_return;
  }
  // A complete answer that is not a reseller list (a portal page, say) must not replace a good
  // cache; nor must a well-formed list without a single reseller to choose (an empty "channel").
  std::ifstream in(part, std::ios::binary);
  std::string error;
  const auto list = ReadResellerList(in, &error);
  const bool usable = list && NamesAReseller(*list);
  if (list && !usable) error = "it names no reseller (no item with a company)";
  if (!usable) {
    // Closed before the removal, and likewise before the rename further down, because some systems
    // refuse both on an open file.
    in.close();
    std::error_code ec;
    fs::remove(part, ec);
    keepStale();
    platform::LogLine("Download is not a reseller list: " + error);
    co_return;
  }
  in.close();
  platform::KillPoint("download:" + part.filename().string() + ":complete");
  std::error_code ec;
  fs::rename(part, target, ec);
  // The old list is still in place after a failed rename, so it keeps serving with its earlier
  // access time.
  if (ec) {
    fs::remove(part, ec);
    keepStale();
    platform::LogLine("Download could not be saved to: " + target.string());
    co_return;
  }
  platform::LogLine("Download saved to: " + target.string());
}

// The whole file is read into memory, so a download that replaces it meanwhile does not disturb
// the reader. A cached file that cannot be read falls through to the packaged list; the result is
// null when that fails too, so callers must check. readsPackaged_ records which of the two was
// tried last.
std::unique_ptr<std::istream> ResellerFileProvider::getResellerFileReader() const {
  const fs::path downloaded = downloadedFilePath();
  std::error_code ec;
  readsPackaged_ = false;
  if (fs::exists(downloaded, ec)) {
    platform::LogLine("Load downloaded");
    try {
      return std::make_unique<std::istringstream>(platform::ReadFileBytes(downloaded));
    } catch (const platform::FileError& e) {
      platform::LogLine(e.what());
    }
  }
  platform::LogLine("Load fallback");
  readsPackaged_ = true;
  try {
    return std::make_unique<std::istringstream>(platform::ReadFileBytes(packagedFilePath()));
  } catch (const platform::FileError& e) {
    platform::LogLine(e.what());
    return nullptr;
  }
}

}  // namespace parvel
