/*
 * Composes the app: the constructor builds the services from the options, binds them in the
 * registry's project container and works out which scene groups to load. Nothing is loaded until
 * Start, and RunFrames then advances the world. A renderer can be attached, replaced or detached
 * independently of the services. Components in the loaded scenes refer to these services, so the
 * destructor takes things down in a fixed order, scenes before the world. Bad options and
 * unreadable content are reported by exceptions from the constructor.
 */
#include "composition/application.h"

#include <array>
#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "composition/photo_mode.h"
#include "composition/register_types.h"
#include "platform/ar/simulated_yard_provider.h"
#include "platform/ar/synthetic_environment_image.h"
#include "platform/content/asset_database.h"
#include "platform/device/simulated_device.h"
#include "platform/di/registry.h"
#include "platform/input/touch_input.h"
#include "platform/log/log.h"
#include "platform/net/http_client.h"
#include "platform/net/net_settings.h"
#include "platform/net/url_opener.h"
#include "platform/photo/photo_request.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/render_backend.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"
#include "platform/runtime/world.h"
#include "platform/scenes/scene_manager.h"
#include "platform/services/analytics.h"
#include "platform/services/desktop_share_sheet.h"
#include "platform/services/folder_gallery.h"
#include "platform/services/localization.h"
#include "platform/services/recorded_share_sheet.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/deployment_settings.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui_system.h"
#include "resellers/order_mail_sender.h"
#include "resellers/reseller_file_provider.h"
#include "screens/main_menu_view_controller.h"
#include "sun/date_time.h"

namespace parvel {

// Used when the options name no content folder; the environment variable wins over the path built
// into the program.
std::filesystem::path Application::DefaultContentRoot() {
  if (const char* env = std::getenv("PARVEL_CONTENT")) return env;
  return PARVEL_CONTENT_DIR;
}

namespace {
// The device profile's screen; content without any profile (small test trees) gets the default.
platform::Screen MakeScreen(const platform::AssetDatabase& assets, const ApplicationOptions& o) {
  // A profile by its id ("devices.PhoneNotch") or by its short name ("PhoneNotch").
  const auto* profile = dynamic_cast<const platform::DeviceProfile*>(assets.Find(o.deviceProfile));
  // The cast gives null for a missing asset and for one of another type, so both lead to the
  // second lookup.
  if (!profile)
    profile = dynamic_cast<const platform::DeviceProfile*>(assets.Find("devices." + o.deviceProfile));
  if (profile) return platform::Screen::FromProfile(*profile, o.screenWidth, o.screenHeight);
  // An unknown name is an error only if the content has profiles at all; the message then lists
  // their ids.
  const auto all = assets.All<platform::DeviceProfile>();
  if (!all.empty()) {
    std::string known;
    for (const auto* p : all) known += (known.empty() ? "" : ", ") + p->id();
    throw platform::ContentError(o.deviceProfile, "", "no such device profile (known: " + known + ")");
  }
  platform::Screen s;
  // Both sides must be positive for the size to count; with only a width given, the default screen
  // is kept.
  if (o.screenWidth > 0 && o.screenHeight > 0) s = platform::Screen(o.screenWidth, o.screenHeight);
  return s;
}
// The groups a start loads, in order: the release start's first group, or a development set
// ({"startScenes": {"debug": ["debug"], ...}}).
std::vector<std::string> StartScenes(const nlohmann::json& project, const std::string& file,
                                     const std::string& choice) {
  // Reads firstScene without checking it, so the caller must first have made sure that it is there
  // and is text.
  if (choice.empty() || choice == StartChoice::kRelease) return {project["firstScene"].get<std::string>()};
  const auto sets = project.find("startScenes");
  std::string known = StartChoice::kRelease;
  if (sets != project.end() && sets->is_object()) {
    for (const auto& [name, groups] : sets->items()) {
      // Names that do not match are only collected for the error message; their lists are not
      // checked, so a malformed set does not stop the start of another one.
      if (name != choice) {
        known += ", " + name;
        continue;
      }
      if (!groups.is_array() || groups.empty())
        throw platform::ContentError(file, "startScenes." + name, "is not a list of scene groups");
      std::vector<std::string> names;
      for (const auto& g : groups) {
        if (!g.is_string())
          throw platform::ContentError(file, "startScenes." + name, "names a group by text");
        names.push_back(g.get<std::string>());
      }
      return names;
    }
  }
  // Reached when no set has the chosen name, or when the project has no startScenes object.
  throw std::invalid_argument("no start scene '" + choice + "' (known: " + known + ")");
}

}  // namespace

Application::Application(ApplicationOptions options) : options_(std::move(options)) {
  platform::Registry& registry = platform::Registry::Get();
  // The registry is shared by the whole process, so bindings from an earlier application are
  // dropped before new ones are made.
  registry.Reset();
  if (options_.contentRoot.empty()) options_.contentRoot = DefaultContentRoot();
  if (options_.dataFolder.empty()) throw std::invalid_argument("the app needs a data folder");
  dataFolder_ = std::make_unique<platform::DataFolder>(options_.dataFolder);
  // Set early, so that lines logged by the steps below already go to this file.
  registry.log().SetFile(options_.logFile.empty() ? dataFolder_->File("log.txt") : options_.logFile);
  // A price request that the app's end cut off is not lost.
  OrderMailSender::KeepInterruptedRequests(*dataFolder_);

  settings_ = std::make_unique<platform::DeploymentSettings>();
  if (!options_.settingsFile.empty()) settings_->LoadFile(options_.settingsFile);
  // A number in the settings that its key does not take stops the start, naming the key, rather
  // than a send or a download much later (each reader refuses it again if it is set meanwhile).
  OrderMailSettings::FromDeployment(*settings_);
  ResellerFileProvider().ReadSettings(*settings_);

  assets_ = std::make_unique<platform::AssetDatabase>(options_.contentRoot);
  // The types have to be known before LoadAssets, which creates assets from them.
  RegisterAllTypes(*assets_);
  assets_->LoadAssets();

  localization_ =
      std::make_unique<platform::Localization>(options_.contentRoot / "localization", options_.language);
  settingsStore_ = std::make_unique<platform::SettingsStore>(
      dataFolder_->File("settings.json"), [](const std::string& line) { platform::LogLine(line); });
  world_ = std::make_unique<platform::World>();
  screen_ = std::make_unique<platform::Screen>(MakeScreen(*assets_, options_));
  ui_ = std::make_unique<platform::UiSystem>(*world_, *screen_);
  ui_->Attach();
  // Hands over a function instead of a number, so the time is read from the world's clock at each
  // call.
  analytics_ = std::make_unique<platform::Analytics>(dataFolder_->File("analytics.jsonl"),
                                                     [w = world_.get()] { return w->clock().time; });
  renderSettings_ = std::make_unique<platform::RenderSettings>();
  device_ = std::make_unique<platform::SimulatedDevice>();
  // An unreadable clock text stops the start; otherwise the simulated device begins at that local
  // date and time.
  const auto clock = DateTime::Parse(options_.clock);
  if (!clock)
    throw std::invalid_argument("the clock is a date and time as YYYY-MM-DD HH:MM:SS: " + options_.clock);
  device_->clock.SetLocalSeconds(clock->ToSeconds());
  http_ = std::make_unique<platform::HttpClient>(platform::ReadHttpSettings(*settings_));
  gallery_ = std::make_unique<platform::FolderGallery>(
      options_.galleryFolder.empty() ? dataFolder_->File("gallery") : options_.galleryFolder,
      &device_->permissions);
  // A factory in the options takes precedence over desktopSharing; without either, shares go to a
  // recorder that works on a folder.
  if (options_.makeShareSheet) {
    shareSheet_ = options_.makeShareSheet();
  } else if (options_.desktopSharing) {
    shareSheet_ = std::make_unique<platform::DesktopShareSheet>();
  } else {
    auto recorded = std::make_unique<platform::RecordedShareSheet>(
        options_.sharedFolder.empty() ? dataFolder_->File("shared") : options_.sharedFolder);
    // The plain pointer is taken before the move, which leaves the local one empty. shareSheet_
    // owns the object, so recordedShares_ is valid only as long as that lives.
    recordedShares_ = recorded.get();
    shareSheet_ = std::move(recorded);
  }
  // Links have a switch of their own: with systemLinks alone they open through the system while
  // shares are still recorded.
  if (options_.desktopSharing || options_.systemLinks) {
    urlOpener_ = std::make_unique<platform::SystemUrlOpener>();
  } else {
    auto recorded = std::make_unique<platform::RecordedUrlOpener>(dataFolder_->File("opened.txt"));
    recordedLinks_ = recorded.get();
    urlOpener_ = std::move(recorded);
  }
  scenes_ = std::make_unique<platform::SceneManager>(*world_, *assets_);
  physics_ = std::make_unique<platform::Physics>(*world_, assets_.get());
  touch_ = std::make_unique<platform::TouchInput>();
  touch_->AttachTo(*world_);
  ui_->FollowTouches(*touch_);
  // Accepts a bare name only: "garden" becomes environments/garden.json, while "a/b" and "..",
  // which would lead to another folder, are refused. The empty test comes first because front()
  // needs a character.
  if (options_.environment.empty() || options_.environment.find_first_of("/\\") != std::string::npos ||
      options_.environment.front() == '.')
    throw std::invalid_argument("environment names a file in content/environments: " + options_.environment);
  arProvider_ = platform::SimulatedYardProvider::FromFile(options_.contentRoot / "environments" /
                                                          (options_.environment + ".json"));

  platform::Container& project = registry.project();
  project.BindInstance(world_.get());
  project.BindInstance(assets_.get());
  project.BindInstance(scenes_.get());
  project.BindInstance(localization_.get());
  project.BindInstance(dataFolder_.get());
  project.BindInstance(settingsStore_.get());
  project.BindInstance(settings_.get());
  project.BindInstance(analytics_.get());
  project.BindInstance(renderSettings_.get());
  project.BindInstance(screen_.get());
  project.BindInstance(ui_.get());
  device_->BindTo(project);
  project.BindInstance(physics_.get());
  project.BindInstance(touch_.get());
  // Bound under the interface and again under its own type, so that code can ask for either one.
  project.BindInstance<platform::ARProvider>(arProvider_.get());
  project.BindInstance(arProvider_.get());
  project.BindInstance(http_.get());
  project.BindInstance(gallery_.get());
  project.BindInstance(shareSheet_.get());
  project.BindInstance(urlOpener_.get());
  photoRequest_ = std::make_unique<platform::PhotoRequest>();
  project.BindInstance(photoRequest_.get());

  const auto projectFile = options_.contentRoot / "project.json";
  std::ifstream in(projectFile);
  if (!in) throw platform::ContentError(projectFile.string(), "", "cannot be read");
  // Parsing without exceptions marks broken text as discarded, so bad JSON and a missing
  // firstScene end in the same error.
  const auto j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.contains("firstScene") || !j["firstScene"].is_string())
    throw platform::ContentError(projectFile.string(), "firstScene", "missing");
  // Resolved here, so an unknown start choice fails during construction and not in Start.
  firstScenes_ = StartScenes(j, projectFile.string(), options_.start.scene);
  // The container gets the address of a member, so the options must stay in place as long as
  // anything uses the binding.
  project.BindInstance(&options_.start);
  device_->Attach(*world_);
  // The simulated phone stands in the yard: its place, and its compass follows the AR camera.
  const auto& env = arProvider_->environment();
  device_->SetPlace(env.place.latitude, env.place.longitude);
  // Subscribed before Start loads the first group. A group without a container or a camera leaves
  // the compass as it was.
  northOnLoad_ = scenes_->sceneLoaded.Subscribe([this](const std::string& group) {
    platform::Container* c = platform::Registry::Get().FindContainer(group);
    if (auto* camera = c ? c->TryResolve<platform::Camera>() : nullptr)
      device_->SetNorth(camera->node(), arProvider_->environment().northYaw);
  });
  // After the yard's hook: a group loaded in photo mode takes the photo's north.
  photoMode_ = std::make_unique<PhotoMode>(*this);
  project.BindInstance<platform::PhotoMarking>(photoMode_.get());
  // Reopens a kept photo in order: open the file, mark the wall, set the facing. A failed open is
  // logged and its message returned, so no exception reaches the caller; otherwise the answer from
  // Mark is returned.
  photoRequest_->SetReopener([this](const platform::KeptPhoto& kept) -> std::string {
    try {
      photoMode_->Open(kept.file);
    } catch (const std::exception& e) {
      platform::LogLine(std::string("Kept photo not opened: ") + e.what());
      return e.what();
    }
    std::array<glm::dvec2, 4> marks;
    // The kept marks are a flat list of x and y: corner 2 takes entries 4 and 5.
    for (size_t i = 0; i < 4; ++i) marks[i] = {kept.marks[2 * i], kept.marks[2 * i + 1]};
    std::string refusal = photoMode_->Mark(marks, kept.wallWidthCm);
    // The facing is set even when Mark has returned a refusal.
    photoMode_->SetFacing(kept.facing);
    return refusal;
  });
}

// The menu is looked up on each call because its scene group may not be loaded; in that case the
// reason comes back as text.
std::string Application::OpenDesignLink(std::string_view value) {
  platform::Node* root = world().GroupRoot("ReleaseUI");
  auto* menu = root ? root->GetComponentInChildren<MainMenuViewController>() : nullptr;
  if (!menu) return "the main menu is not shown";
  return menu->OpenDesignLink(value);
}

// False both when the menu is absent and when it is there but not ready yet.
bool Application::CanOpenDesignLink() {
  platform::Node* root = world().GroupRoot("ReleaseUI");
  auto* menu = root ? root->GetComponentInChildren<MainMenuViewController>() : nullptr;
  return menu && menu->readyForDesign();
}

platform::RenderSystem& Application::AttachRenderer(std::unique_ptr<platform::RenderBackend> backend,
                                                    const RendererChoice& choice) {
  // The old renderer goes first, since it still refers to the backend that is about to be
  // replaced.
  DetachRenderer();
  backend_ = std::move(backend);
  renderer_ = std::make_unique<platform::RenderSystem>(*world_, *backend_, *renderSettings_);
  renderer_->SetUiDrawList(&ui_->drawList());
  // Without yardBehind no camera image is created, and the renderer is given none.
  if (choice.yardBehind) {
    cameraImage_ = std::make_unique<platform::SyntheticEnvironmentImage>(
        platform::SyntheticEnvironment::FromYard(arProvider_->environment()));
    renderer_->SetCameraImage(cameraImage_.get());
  }
  renderer_->SetDrawOnlyWhenAsked(choice.drawOnlyWhenAsked);
  if (choice.attach) renderer_->Attach();
  platform::Registry::Get().project().BindInstance(renderer_.get());
  return *renderer_;
}

void Application::DetachRenderer() {
  if (!renderer_) return;
  // The renderer uses the camera image and the backend, so it must be destroyed before them.
  renderer_.reset();
  cameraImage_.reset();
  backend_.reset();
}

Application::~Application() {
  // The scene goes first: its components still refer to the services.
  photoMode_->Close();
  DetachRenderer();
  photoMode_.reset();
  scenes_.reset();
  ui_.reset();
  // Device and touch input were attached to the world, so they let go of it before it is
  // destroyed.
  device_->Detach();
  touch_->Detach();
  world_.reset();
  platform::Registry& registry = platform::Registry::Get();
  // Clears the bindings, which would otherwise point at services that are destroyed with this
  // object.
  registry.Reset();
  registry.log().SetFile({});
}

void Application::Start() {
  // Groups load one after another in list order, so a later group can count on the earlier ones.
  for (const auto& group : firstScenes_) scenes_->LoadNow(group);
}

void Application::RunFrames(int frames) {
  world_->RunFrames(frames);
}

}  // namespace parvel
