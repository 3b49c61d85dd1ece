#include "web/web_app.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>
#include <optional>
#include <variant>

#include "composition/application.h"
#include "composition/photo_mode.h"
#include "platform/ar/ar_session.h"
#include "platform/ar/simulated_yard_provider.h"
#include "platform/ar/synthetic_environment_image.h"
#include "platform/ar/webxr_provider.h"
#include "platform/di/registry.h"
#include "platform/input/touch_input.h"
#include "platform/log/log.h"
#include "platform/photo/photo_request.h"
#include "platform/render/camera.h"
#include "platform/render/gles/gles_backend.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"
#include "platform/runtime/world.h"
#include "platform/scene/node.h"
#include "platform/services/web/page_share_sheet.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/files.h"
#include "platform/ui/screen.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"
#include "platform/web/page.h"
#include "screens/photo_marks_view.h"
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
// Real time caught up at most in one animation frame: after a hidden page or a stall the rest
// is let go rather than simulated in one long frame.
constexpr double kMaxCatchUp = 0.5;
// The pixels a frame starts with at most (a phone's full resolution costs a software renderer
// too much); the budget takes it lower where even that is slow.
constexpr double kMaxPixels = 1.2e6;
// The samples of a still picture and of a screenshot.
constexpr int kFullSamples = 4;
// A picture unchanged this long is still: drawn once more with every sample.
constexpr double kStillAfter = 0.25;
// The screen's description goes to the page at most this often.
constexpr double kScreenReportEvery = 0.1;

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
  if (const std::string device = platform::web::QueryParameter("device"); !device.empty()) {
    options.deviceProfile = device;
    fixedScreen_ = true;
  }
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
    // "?design=": a shared design, opened once the menu is shown. Untrusted: only the design
    // reader takes it, and it bounds and checks it.
    designLink_ = platform::web::QueryParameter("design");
  }
  app_ = std::make_unique<Application>(options);
  // A played scenario keeps its profile's screen, as `parvel run` does.
  if (scenario_) fixedScreen_ = true;
  steps_ = platform::RealTimeSteps(app_->world().clock().Step(), kMaxCatchUp);
  app_->renderSettings().msaaSamples = kFullSamples;
  budget_ = platform::DrawBudget(kFullSamples);
  // The steps in which a drag of the scene aims the phone (content/web/page.json).
  {
    const auto page = nlohmann::json::parse(
        platform::ReadFileBytes(options.contentRoot / "web" / "page.json"), nullptr, false);
    const auto names = [&page](const char* key, std::set<std::string>& into) {
      if (page.is_object() && page.contains(key) && page[key].is_array())
        for (const auto& s : page[key])
          if (s.is_string()) into.insert(s.get<std::string>());
    };
    names("lookAroundStates", lookAroundStates_);
    names("photoOperations", photoOperations_);
  }
  if (!fixedScreen_) FollowViewport();

  // Simulated frames are drawn only when someone reads them (a screenshot, a scenario's
  // picture); the page's own drawing (Draw) draws what changed.
  renderer_ = &app_->AttachRenderer(std::make_unique<platform::gles::GlesBackend>());
  pictures_ = std::make_unique<RendererPictures>(*renderer_, app_->world());

  platform::web::SetPhotoLimits(PhotoMode::kShownLongSide, platform::kMaxPhotoPixels);
  photoAsked_ = app_->photoRequest().asked.Subscribe([] { platform::web::AskForPhoto(); });
  app_->Start();
  if (scenario_) {
    driver_ = std::make_unique<SessionDriver>(*app_, kOut, pictures_.get());
    const size_t total = scenario_->steps.size();
    driver_->progress = [total](const std::string& line) {
      const size_t slash = line.find('/');
      const double done = slash == std::string::npos ? 0.0 : std::atof(line.c_str() + 1);
      platform::web::ShowProgress(total ? done / static_cast<double>(total) : 1.0, line);
    };
    canvasPictures_ = platform::web::QueryParameter("canvasPictures") == "1";
    if (canvasPictures_)
      driver_->pictureTaken = [this](const std::string& name) {
        pictureOnCanvas_ = name;
        platform::web::ReportPicture(name);
      };
    // A photo step's photo comes through the page's file input, as a user's would.
    driver_->openPhoto = [this](const fs::path& file) {
      if (!scenarioPhoto_) throw std::runtime_error("no photo came through the page for " + file.string());
      platform::web::PickedPhoto p = std::move(*scenarioPhoto_);
      scenarioPhoto_.reset();
      scenarioPhotoAsked_ = false;
      if (!p.error.empty()) throw platform::PhotoError(p.name + ": " + p.error);
      app_->photoMode().OpenPixels(p.width, p.height, std::move(p.rgba), p.exif, p.name);
    };
    driver_->Begin(*scenario_);
  } else {
    controls_ = std::make_unique<PageControls>(app_->touch(), app_->arProvider(), app_->ui());
    xr_ = std::make_unique<platform::WebXrProvider>();
  }
  platform::web::HideProgress();
}

WebApp::~WebApp() = default;

bool WebApp::Frame(double milliseconds) {
  if (driver_) {
    // The picture stays on the canvas until it has been taken from the screen.
    if (!pictureOnCanvas_.empty()) {
      if (!platform::web::PictureTakenFromCanvas(pictureOnCanvas_)) return true;
      pictureOnCanvas_.clear();
    }
    if (!scenarioPlayed_) {
      if (WaitForScenarioPhoto()) return true;
      scenarioPlayed_ = !driver_->Next();
      // The first frame drawn takes the poster's place.
      if (renderer_->lastDrawnFrame() > 0 && drawn_ == 0)
        platform::web::ReportFrames(++drawn_, app_->screen().width(), app_->screen().height(), kFullSamples);
      // A scenario that ends on a picture ends once the picture has been taken.
      if (!scenarioPlayed_ || !pictureOnCanvas_.empty()) return true;
    }
    EndSession();
    return false;
  }
  const double seconds = milliseconds / 1000.0;
  FollowXrSession();
  FollowViewport();
  // The simulation keeps to real time in whole steps; the drawing is what thins out.
  const int frames = steps_.Advance(seconds);
  FollowPageEvents(frames);
  // Offered first while the simulated yard stands in for the house; a marked photo is the house.
  app_->photoRequest().SetPreferred(!inXr_ && !app_->photoMode().active() &&
                                    platform::web::PhotoIsTheWayIn());
  if (auto picked = platform::web::TakePickedPhoto()) OpenPickedPhoto(std::move(*picked));
  if (!refusedPhoto_.empty() && app_->photoMode().SayRefused(refusedPhoto_, refusedReason_))
    refusedPhoto_.clear();
  if (frames > 0) {
    app_->RunFrames(frames);
    ReportView();
    if (!designLink_.empty() && app_->CanOpenDesignLink()) {
      app_->OpenDesignLink(designLink_);
      designLink_.clear();
    }
  }
  Draw(seconds, frames);
  sinceScreenReport_ += seconds;
  if (frames > 0 && sinceScreenReport_ >= kScreenReportEvery) {
    sinceScreenReport_ = 0.0;
    ReportScreen();
  }
  return true;
}

platform::Camera* WebApp::SceneCamera() const {
  platform::World& w = app_->world();
  for (const auto& g : w.GroupNames()) {
    platform::Container* c = platform::Registry::Get().FindContainer(g);
    if (auto* camera = c ? c->TryResolve<platform::Camera>() : nullptr) return camera;
  }
  return nullptr;
}

void WebApp::FollowViewport() {
  const platform::web::PageViewport v = platform::web::ReadViewport();
  const bool xr = inXr_ && v.xrWidth > 0 && v.xrHeight > 0;
  platform::Screen& screen = app_->screen();
  if ((fixedScreen_ && !xr) || v.width < 1.f || v.height < 1.f) {
    if (platform::Camera* camera = SceneCamera()) {
      camera->pixelWidth = screen.width();
      camera->pixelHeight = screen.height();
    }
    return;
  }
  // A moving picture at the budget's size, a still one (and a screenshot of it) at the full size.
  const double scale = moving_ ? budget_.scale() : 1.0;
  if (v == viewport_ && scale == budgetScale_ && !xr) {
    if (platform::Camera* camera = SceneCamera()) {
      camera->pixelWidth = screen.width();
      camera->pixelHeight = screen.height();
    }
    return;
  }
  viewport_ = v;
  budgetScale_ = scale;
  // Device pixels per CSS pixel: the AR view's own, or the page's within the pixel budget.
  double k = 1.0;
  int width = 0, height = 0;
  if (xr) {
    width = v.xrWidth;
    height = v.xrHeight;
    k = static_cast<double>(width) / v.width;
  } else {
    k = std::min<double>(v.pixelRatio, std::sqrt(kMaxPixels / (static_cast<double>(v.width) * v.height)));
    k *= scale;
    width = std::max(1, static_cast<int>(std::lround(v.width * k)));
    height = std::max(1, static_cast<int>(std::lround(v.height * k)));
  }
  const auto kf = static_cast<float>(k);
  platform::PixelRect safe{v.insetLeft * kf, v.insetBottom * kf, 0.f, 0.f};
  safe.width = std::max(0.f, static_cast<float>(width) - (v.insetLeft + v.insetRight) * kf);
  safe.height = std::max(0.f, static_cast<float>(height) - (v.insetTop + v.insetBottom) * kf);
  const platform::PixelRect& was = screen.safeArea();
  if (width != screen.width() || height != screen.height() || safe.x != was.x || safe.y != was.y ||
      safe.width != was.width || safe.height != was.height) {
    // A profile made from the viewport: the screens lay out for its size and aspect.
    screen = platform::Screen(width, height, "Browser");
    screen.SetSafeArea(safe);
    resized_ = true;
  }
  if (platform::Camera* camera = SceneCamera()) {
    camera->pixelWidth = width;
    camera->pixelHeight = height;
  }
}

void WebApp::FollowPageEvents(int frames) {
  std::vector<platform::web::PageEvent> events = platform::web::TakePageEvents();
  using K = platform::web::PageEvent::Kind;
  // The page's fields and its reachable layer name the app's controls by id.
  platform::UiScreenView view;
  bool described = false;
  auto control = [&](uint64_t id) -> const platform::UiControlView* {
    if (!described) view = app_->ui().Describe(), described = true;
    for (const auto& c : view.controls)
      if (c.control->instanceId() == id) return &c;
    return nullptr;
  };
  for (const auto& e : events) {
    if (e.kind != K::FieldFocus && e.kind != K::FieldText && e.kind != K::FieldBlur && e.kind != K::Activate)
      continue;
    const platform::UiControlView* c = control(e.target);
    if (!c) continue;
    auto* field = dynamic_cast<platform::InputField*>(c->control);
    if (e.kind == K::Activate || (e.kind == K::FieldFocus && field && !field->isFocused())) {
      controls_->Tap(c->pixels.center());
    } else if (e.kind == K::FieldText && field) {
      // The page's field holds what was typed; the app's field takes it (its limits apply) and
      // stays the one text.
      field->SetText(e.text);
    } else if (e.kind == K::FieldBlur && field) {
      field->DeactivateInputField();
    }
  }
  controls_->SetLookAround(!inXr_ && lookAroundStates_.count(reportedState_) > 0);
  controls_->Apply(events, frames, app_->world().clock().Step());
}

void WebApp::Draw(double seconds, int frames) {
  platform::RenderSettings& settings = app_->renderSettings();
  bool drawn = false;
  int samples = kFullSamples;
  if (inXr_) {
    // The session's layer is cleared for every frame of its own: it is drawn every frame.
    renderer_->RenderNow();
    drawn = true;
  } else {
    if (frames > 0 || resized_) {
      // A moving picture with what the budget allows.
      resized_ = false;
      samples = budget_.SamplesFor(false);
      settings.msaaSamples = samples;
      drawn = renderer_->RenderIfChanged();
      if (drawn) {
        // Two drawn in a row: what the screen could show while moving.
        if (drewLast_) budget_.Measured(samples, seconds);
        stillFor_ = 0.0;
        refined_ = false;
        moving_ = true;
      }
    }
    if (!drawn && !refined_ && (stillFor_ += seconds) >= kStillAfter) {
      // The picture has come to rest: drawn once more at the full size with every sample (a
      // picture that was drawn so already is not drawn again).
      refined_ = true;
      if (moving_) {
        moving_ = false;
        FollowViewport();
      }
      samples = kFullSamples;
      settings.msaaSamples = samples;
      drawn = renderer_->RenderIfChanged();
    }
    // A screenshot drawn within the frames has every sample.
    settings.msaaSamples = kFullSamples;
  }
  drewLast_ = drawn;
  if (drawn) {
    ++drawn_;
    platform::web::ReportFrames(drawn_, app_->screen().width(), app_->screen().height(), samples);
  }
}

bool WebApp::WaitForScenarioPhoto() {
  const ScenarioStep* next = driver_->upcoming();
  const auto* photo = next ? std::get_if<PhotoStep>(&next->action) : nullptr;
  if (!photo || scenarioPhoto_) return false;
  if (!scenarioPhotoAsked_) {
    scenarioPhotoAsked_ = true;
    platform::web::AskForPhoto(photo->file);
  }
  scenarioPhoto_ = platform::web::TakePickedPhoto();
  return !scenarioPhoto_;
}

void WebApp::OpenPickedPhoto(platform::web::PickedPhoto picked) {
  std::string reason = picked.error;
  if (reason.empty()) {
    try {
      const int w = picked.width, h = picked.height;
      app_->photoMode().OpenPixels(w, h, std::move(picked.rgba), picked.exif, picked.name);
      const platform::Photo& photo = *app_->photoMode().photo();
      nlohmann::json shown = {
          {"name", picked.name}, {"width", photo.sourceWidth}, {"height", photo.sourceHeight}};
      if (photo.exif.focal35) shown["focal35"] = *photo.exif.focal35;
      if (photo.exif.imageDirection) shown["imageDirection"] = *photo.exif.imageDirection;
      if (photo.exif.latitude) shown["latitude"] = *photo.exif.latitude;
      if (photo.exif.longitude) shown["longitude"] = *photo.exif.longitude;
      platform::web::ReportPhoto(shown.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
      return;
    } catch (const platform::PhotoError& e) {
      reason = e.what();
    }
  }
  refusedPhoto_ = picked.name;
  refusedReason_ = reason;
  if (app_->photoMode().SayRefused(refusedPhoto_, refusedReason_)) refusedPhoto_.clear();
}

void WebApp::ReportScreen() {
  const platform::UiScreenView view = app_->ui().Describe();
  nlohmann::json controls = nlohmann::json::array();
  static const char* const kinds[] = {"button", "toggle", "slider", "field", "other"};
  for (const auto& c : view.controls) {
    nlohmann::json j = {{"id", std::to_string(c.control->instanceId())},
                        {"kind", kinds[static_cast<int>(c.kind)]},
                        {"label", c.label},
                        {"rect", {c.pixels.min.x, c.pixels.min.y, c.pixels.max.x, c.pixels.max.y}}};
    if (c.kind == platform::UiControlView::Kind::Toggle) j["on"] = c.on;
    if (c.kind == platform::UiControlView::Kind::Slider) j["value"] = c.value;
    // The page opens its photo picker on this control's tap (a browser opens one only then).
    if (photoOperations_.count(c.control->operation)) j["photo"] = true;
    if (auto* field = dynamic_cast<platform::InputField*>(c.control)) {
      j["text"] = c.text;
      j["type"] = field->contentType;
      j["focused"] = field->isFocused();
    }
    controls.push_back(std::move(j));
  }
  nlohmann::json screen = {{"title", view.title},
                           {"state", reportedState_},
                           {"size", {app_->screen().width(), app_->screen().height()}},
                           {"controls", std::move(controls)}};
  // Where the photo being marked lies (its corners in screen pixels from the lower left), so
  // that whoever drives the page can put a finger on a photo pixel.
  for (const auto& g : app_->world().GroupNames())
    if (auto* marks = app_->world().GroupRoot(g)->GetComponentInChildren<PhotoMarksView>();
        marks && app_->photoMode().photo()) {
      const platform::Photo& p = *app_->photoMode().photo();
      const platform::Vec2 a = marks->PhotoToScreen({0.0, 0.0});
      const platform::Vec2 b = marks->PhotoToScreen({p.sourceWidth, p.sourceHeight});
      screen["photo"] = {
          {"size", {p.sourceWidth, p.sourceHeight}}, {"topLeft", {a.x, a.y}}, {"bottomRight", {b.x, b.y}}};
      break;
    }
  std::string text = screen.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (text == reportedScreen_) return;
  reportedScreen_ = std::move(text);
  platform::web::ReportScreen(reportedScreen_);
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
  const platform::Vec3 ahead = camera ? camera->node()->forward() : platform::math::kForward;
  if (state == reportedState_ && at == reportedCamera_ && ahead == reportedForward_) return;
  reportedState_ = state;
  reportedCamera_ = at;
  reportedForward_ = ahead;
  platform::web::ReportView(app_->options().language, state, at, ahead);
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
