#include "web/web_app.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include "composition/application.h"
#include "platform/ar/ar_session.h"
#include "platform/ar/simulated_yard_provider.h"
#include "platform/ar/synthetic_environment_image.h"
#include "platform/ar/webxr_provider.h"
#include "platform/di/registry.h"
#include "platform/input/touch_input.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/render/gles/gles_backend.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"
#include "platform/runtime/world.h"
#include "platform/scene/node.h"
#include "platform/services/web/page_share_sheet.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/files.h"
#include "platform/ui/ui_system.h"
#include "platform/web/page.h"
#include "session/renderer_pictures.h"
#include "session/scenario.h"
#include "session/session_driver.h"
#include "state/app_controller.h"
#include "state/app_state.h"
#include "web/page_controls.h"

namespace parvel {

namespace fs = std::filesystem;

namespace {
// Where a played scenario writes, as `parvel run --out` does; kept in memory for the page.
const fs::path kOut = "/out";
// The persistent data folder, copied to IndexedDB by the page.
const fs::path kData = "/data";
// No more simulated frames than this in one animation frame: a slow machine runs slower.
constexpr int kMaxFramesPerAnimationFrame = 3;

// A name made of letters, digits, '_' and '-' only: it picks a file, it is no path.
bool IsPlainName(const std::string& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '-';
  });
}

// The language of the address (?lang=de), else the first of the browser's that has texts.
std::string PickLanguage(const fs::path& content) {
  std::vector<std::string> wanted;
  if (const std::string lang = platform::web::QueryParameter("lang"); !lang.empty()) wanted.push_back(lang);
  for (const auto& l : platform::web::BrowserLanguages()) wanted.push_back(l);
  for (std::string l : wanted) {
    l = l.substr(0, l.find('-'));
    std::transform(l.begin(), l.end(), l.begin(), [](unsigned char c) { return std::tolower(c); });
    if (IsPlainName(l) && fs::is_regular_file(content / "localization" / (l + ".json"))) return l;
  }
  return "en";
}

// A small whole number of the address (?family=1); nothing when absent, refused when not one.
std::optional<int> IndexParameter(const std::string& name) {
  const std::string text = platform::web::QueryParameter(name);
  if (text.empty()) return std::nullopt;
  if (text.size() > 4 ||
      !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
    throw std::invalid_argument("?" + name + "= takes a whole number from 0 to 9999, not '" + text + "'");
  return std::stoi(text);
}
}  // namespace

WebApp::WebApp() {
  // The log goes to the data folder's log.txt; to the browser's console too with ?verbose=1.
  platform::Registry::Get().log().SetEcho(!platform::web::QueryParameter("verbose").empty());
  ApplicationOptions options;
  options.contentRoot = Application::DefaultContentRoot();
  options.language = PickLanguage(options.contentRoot);
  if (const std::string device = platform::web::QueryParameter("device"); !device.empty())
    options.deviceProfile = device;
  // The development panels (?scene=debug or test, with ?family= and ?product=) in place of the
  // release screens.
  if (const std::string scene = platform::web::QueryParameter("scene"); !scene.empty())
    options.start.scene = scene;
  options.start.familyIdx = IndexParameter("family");
  options.start.productIdx = IndexParameter("product");

  const std::string scenarioName = platform::web::QueryParameter("scenario");
  if (!scenarioName.empty()) {
    if (!IsPlainName(scenarioName)) throw std::invalid_argument("no such scenario: " + scenarioName);
    scenario_ = std::make_unique<Scenario>(
        Scenario::Load((options.contentRoot / "scenarios" / (scenarioName + ".json")).string()));
    std::error_code ec;
    fs::remove_all(kOut, ec);
    fs::create_directories(kOut, ec);
    options.dataFolder = kOut / "data";
    options.logFile = kOut / "log.txt";
    options.galleryFolder = kOut / "gallery";
    options.sharedFolder = kOut / "shared";
    if (!scenario_->clock.empty()) options.clock = scenario_->clock;
  } else {
    options.dataFolder = kData;
    options.makeShareSheet = [] { return std::make_unique<platform::web::PageShareSheet>(); };
    options.systemLinks = true;
  }
  app_ = std::make_unique<Application>(options);

  backend_ = std::make_unique<platform::gles::GlesBackend>();
  renderer_ = std::make_unique<platform::RenderSystem>(app_->world(), *backend_, app_->renderSettings());
  renderer_->SetUiDrawList(&app_->ui().drawList());
  cameraImage_ = std::make_unique<platform::SyntheticEnvironmentImage>(
      platform::SyntheticEnvironment::FromYard(app_->arProvider().environment()));
  renderer_->SetCameraImage(cameraImage_.get());
  // A played scenario draws only the frames that become pictures, as a headless run does.
  renderer_->SetDrawOnlyWhenAsked(scenario_ != nullptr);
  renderer_->Attach();
  platform::Registry::Get().project().BindInstance(renderer_.get());
  pictures_ = std::make_unique<RendererPictures>(*renderer_, app_->world());

  app_->Start();
  if (scenario_) {
    driver_ = std::make_unique<SessionDriver>(*app_, kOut, pictures_.get());
    const size_t total = scenario_->steps.size();
    driver_->progress = [total](const std::string& line) {
      const size_t slash = line.find('/');
      const double done = slash == std::string::npos ? 0.0 : std::atof(line.c_str() + 1);
      platform::web::ShowProgress(total ? done / static_cast<double>(total) : 1.0, line);
    };
    driver_->Begin(*scenario_);
  } else {
    controls_ = std::make_unique<PageControls>(app_->touch(), app_->arProvider(), app_->ui());
    xr_ = std::make_unique<platform::WebXrProvider>();
  }
  platform::web::HideProgress();
}

WebApp::~WebApp() {
  renderer_.reset();
  backend_.reset();
}

bool WebApp::Frame(double milliseconds) {
  if (driver_) {
    if (driver_->Next()) return true;
    EndSession();
    return false;
  }
  const float step = app_->world().clock().Step();
  // Real time drives the simulated clock's fixed steps: at most a few frames to catch up.
  behind_ =
      std::min(behind_ + milliseconds / 1000.0, static_cast<double>(step) * kMaxFramesPerAnimationFrame);
  const int frames = static_cast<int>(behind_ / step);
  controls_->Apply(platform::web::TakePageEvents(), static_cast<float>(frames) * step);
  FollowXrSession();
  if (frames > 0) {
    app_->RunFrames(frames);
    behind_ -= frames * static_cast<double>(step);
    ReportView();
  }
  return true;
}

void WebApp::FollowXrSession() {
  const bool running = platform::web::XrSessionRunning();
  platform::World& w = app_->world();
  if (running != inXr_) {
    inXr_ = running;
    platform::LogLine(running ? "AR session started" : "AR session ended");
    app_->renderSettings().transparentBackground = running;
    platform::ARProvider* tracker =
        running ? static_cast<platform::ARProvider*>(xr_.get()) : &app_->arProvider();
    for (const auto& g : w.GroupNames())
      for (auto* session : w.GroupRoot(g)->GetComponentsInChildren<platform::ARSession>(true))
        session->SetProvider(tracker);
  }
  if (!running) return;
  const std::string text = platform::web::TakeXrFrame();
  if (text.empty()) return;
  std::optional<platform::WebXrFrame> frame = platform::ParseWebXrFrame(text);
  if (!frame) return;
  if (frame->verticalFieldOfView)
    for (const auto& g : w.GroupNames()) {
      // The scene camera of a group (the AR camera) sees what the browser's view sees.
      platform::Container* c = platform::Registry::Get().FindContainer(g);
      if (auto* camera = c ? c->TryResolve<platform::Camera>() : nullptr)
        camera->fieldOfView = *frame->verticalFieldOfView;
    }
  xr_->SubmitFrame(std::move(*frame));
}

void WebApp::ReportView() {
  platform::World& w = app_->world();
  std::string state = "(none)";
  platform::Camera* camera = nullptr;
  for (const auto& g : w.GroupNames()) {
    platform::Node* root = w.GroupRoot(g);
    if (auto* c = root->GetComponentInChildren<AppController>(true); c && c->currentAppState())
      state = c->currentAppState()->stateName();
    if (!camera) camera = root->GetComponentInChildren<platform::Camera>();
  }
  const platform::Vec3 at = camera ? camera->node()->position() : platform::Vec3(0.f);
  if (state == reportedState_ && at.x == reportedCamera_[0] && at.y == reportedCamera_[1] &&
      at.z == reportedCamera_[2])
    return;
  reportedState_ = state;
  reportedCamera_[0] = at.x;
  reportedCamera_[1] = at.y;
  reportedCamera_[2] = at.z;
  platform::web::ReportView(app_->options().language, state, at);
}

void WebApp::EndSession() {
  const SessionResult result = driver_->End();
  const std::string summary = SessionDriver::Summary(*scenario_, result);
  for (size_t start = 0; start < summary.size();) {
    const size_t end = std::min(summary.find('\n', start), summary.size());
    platform::LogLine(std::string_view(summary).substr(start, end - start));
    start = end + 1;
  }
  bool ok = result.ok;
  try {
    platform::WriteFileBytes(kOut / "summary.txt", summary);
    const fs::path analytics = app_->dataFolder().File("analytics.jsonl");
    if (fs::exists(analytics))
      platform::WriteFileBytes(kOut / "analytics.jsonl", platform::ReadFileBytes(analytics));
  } catch (const platform::FileError& e) {
    platform::LogLine(std::string("Cannot write the run's files: ") + e.what());
    ok = false;
  }
  platform::web::HideProgress();
  platform::web::ShowStatus(summary);
  platform::web::ReportSessionEnded(ok, summary);
}

}  // namespace parvel
