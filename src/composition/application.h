#pragma once
// The running app: owns the live scene, the content, the platform services (bound in the
// project container so that every group resolves them) and the scene groups. Start() loads the
// first group named in content/project.json, or the groups of the chosen development start.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/start_choice.h"
#include "platform/runtime/connection.h"

namespace platform {
class World;
class AssetDatabase;
class SceneManager;
class Localization;
class DataFolder;
class SettingsStore;
class DeploymentSettings;
class Analytics;
struct RenderSettings;
class SimulatedDevice;
class Screen;
class UiSystem;
class Physics;
class TouchInput;
class SimulatedYardProvider;
class HttpClient;
class Gallery;
class ShareSheet;
class RecordedShareSheet;
class UrlOpener;
class PhotoRequest;
class RecordedUrlOpener;
class RenderBackend;
class RenderSystem;
class SyntheticEnvironmentImage;
}  // namespace platform

namespace parvel {

class PhotoMode;

struct ApplicationOptions {
  std::filesystem::path contentRoot;   // default: the packaged content folder
  std::filesystem::path dataFolder;    // the persistent data folder (required)
  std::filesystem::path settingsFile;  // deployment settings; optional
  std::filesystem::path logFile;       // default: log.txt in the data folder
  std::string language = "en";
  // The device: a DeviceProfile asset id, optionally at another pixel size (0: the profile's).
  std::string deviceProfile = "devices.Phone";
  int screenWidth = 0;
  int screenHeight = 0;
  std::string environment = "yard";  // content/environments/<name>.json: the simulated yard
  // The simulated phone's local date and time at start ("YYYY-MM-DD HH:MM:SS"); it runs on with
  // the frames. A fixed summer morning, so a run is the same whenever it is played.
  std::string clock = "2025-07-15 10:30:00";
  // The gallery's folder of albums (empty: "gallery" in the data folder). A desktop front end
  // passes the user's pictures folder.
  std::filesystem::path galleryFolder{};
  // Shares go to the desktop's opener; otherwise (headless runs, tests) they are recorded, with
  // copies of the shared files in `sharedFolder` (empty: "shared" in the data folder).
  bool desktopSharing = false;
  std::filesystem::path sharedFolder{};
  // Another front end's share sheet (the page's), in place of both.
  std::function<std::unique_ptr<platform::ShareSheet>()> makeShareSheet{};
  // Links (a "mailto:" for the mail program) go to the system's opener with `desktopSharing` or
  // in a browser (`systemLinks`); otherwise they are recorded in "opened.txt" of the data folder.
  bool systemLinks = false;
  // The scene groups to start with (the release groups unless a development set is chosen).
  StartChoice start{};
};

// How the renderer draws the app.
struct RendererChoice {
  // The simulated yard as the camera image behind the content (else the sky or the camera's colour).
  bool yardBehind = true;
  // Only the frames someone asks a picture of (headless runs, the page); else every frame.
  bool drawOnlyWhenAsked = true;
  // Drawing in every frame's render phase from now on; else the caller attaches it when it wants.
  bool attach = true;
};

class Application {
 public:
  explicit Application(ApplicationOptions options);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  void Start();
  void RunFrames(int frames);

  platform::World& world() { return *world_; }
  platform::AssetDatabase& assets() { return *assets_; }
  platform::SceneManager& scenes() { return *scenes_; }
  platform::Localization& localization() { return *localization_; }
  platform::DataFolder& dataFolder() { return *dataFolder_; }
  platform::SettingsStore& settingsStore() { return *settingsStore_; }
  platform::DeploymentSettings& settings() { return *settings_; }
  platform::Analytics& analytics() { return *analytics_; }
  platform::RenderSettings& renderSettings() { return *renderSettings_; }
  platform::SimulatedDevice& device() { return *device_; }
  platform::Screen& screen() { return *screen_; }
  platform::UiSystem& ui() { return *ui_; }
  platform::Physics& physics() { return *physics_; }
  platform::TouchInput& touch() { return *touch_; }
  // The simulated yard's tracker; photo mode puts its own in place of it while it runs.
  platform::SimulatedYardProvider& arProvider() { return *arProvider_; }
  PhotoMode& photoMode() { return *photoMode_; }
  // The screens' wish for a photo, which the front end's picker answers.
  platform::PhotoRequest& photoRequest() { return *photoRequest_; }
  // Opens the design of a "?design=" address once the main menu is shown (the page's front end
  // hands its address over); a broken one shows a message over the menu. The reason it did not
  // open, empty when it did.
  std::string OpenDesignLink(std::string_view value);
  // Whether the menu is shown and free to open a design now.
  bool CanOpenDesignLink();
  platform::HttpClient& http() { return *http_; }
  platform::Gallery& gallery() { return *gallery_; }
  platform::ShareSheet& shareSheet() { return *shareSheet_; }
  // The shares of a headless run; null when shares go to the desktop.
  const platform::RecordedShareSheet* recordedShares() const { return recordedShares_; }
  platform::UrlOpener& urlOpener() { return *urlOpener_; }
  // The links of a headless run; null when they go to the system.
  const platform::RecordedUrlOpener* recordedLinks() const { return recordedLinks_; }
  const ApplicationOptions& options() const { return options_; }

  static std::filesystem::path DefaultContentRoot();

  // The one way to draw the app: a render system on this backend with the UI's draw list on top,
  // bound in the project container (the product screen's screenshot reads it). Replaces the one
  // attached before.
  platform::RenderSystem& AttachRenderer(std::unique_ptr<platform::RenderBackend> backend,
                                         const RendererChoice& choice = {});
  // Null until AttachRenderer.
  platform::RenderSystem* renderer() const { return renderer_.get(); }

 private:
  ApplicationOptions options_;
  std::unique_ptr<platform::DataFolder> dataFolder_;
  std::unique_ptr<platform::DeploymentSettings> settings_;
  std::unique_ptr<platform::AssetDatabase> assets_;
  std::unique_ptr<platform::Localization> localization_;
  std::unique_ptr<platform::SettingsStore> settingsStore_;
  std::unique_ptr<platform::Analytics> analytics_;
  std::unique_ptr<platform::RenderSettings> renderSettings_;
  std::unique_ptr<platform::SimulatedDevice> device_;
  std::unique_ptr<platform::Screen> screen_;
  std::unique_ptr<platform::HttpClient> http_;
  std::unique_ptr<platform::Gallery> gallery_;
  std::unique_ptr<platform::ShareSheet> shareSheet_;
  platform::RecordedShareSheet* recordedShares_ = nullptr;
  std::unique_ptr<platform::UrlOpener> urlOpener_;
  platform::RecordedUrlOpener* recordedLinks_ = nullptr;
  std::unique_ptr<platform::World> world_;
  std::unique_ptr<platform::Physics> physics_;
  std::unique_ptr<platform::TouchInput> touch_;
  std::unique_ptr<platform::SimulatedYardProvider> arProvider_;
  // After the world and the touch input, which it hooks into: it goes before them.
  std::unique_ptr<platform::UiSystem> ui_;
  std::unique_ptr<platform::SceneManager> scenes_;
  std::unique_ptr<platform::PhotoRequest> photoRequest_;
  // After the scenes, whose AR sessions may use its tracker.
  std::unique_ptr<PhotoMode> photoMode_;
  std::vector<std::string> firstScenes_;
  // Drawing: it hooks into the world and goes before it.
  void DetachRenderer();
  std::unique_ptr<platform::RenderBackend> backend_;
  std::unique_ptr<platform::SyntheticEnvironmentImage> cameraImage_;
  std::unique_ptr<platform::RenderSystem> renderer_;
  platform::Connection northOnLoad_;
};

}  // namespace parvel
