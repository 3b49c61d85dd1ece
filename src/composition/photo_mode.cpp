/*
 * Swaps the simulated yard for a customer's photo while the app runs, and swaps it back. Opening
 * only stores a decoded photo; marking its wall solves the camera, builds a provider from the
 * result and hands it to the AR sessions, wall controllers, renderer and device of the loaded
 * groups. The provider's presence is what makes the mode active, and groups loaded later are set
 * up through the scene subscription. Sessions and renderer hold plain pointers into the provider,
 * so they are pointed elsewhere before it is destroyed. Each successful marking, and each facing
 * change while active, also writes the design to the data folder.
 */
#include "composition/photo_mode.h"

#include <cctype>
#include <cmath>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "ar/wall_controller.h"
#include "composition/application.h"
#include "platform/ar/ar_session.h"
#include "platform/ar/photo_provider.h"
#include "platform/ar/simulated_yard_provider.h"
#include "platform/device/simulated_device.h"
#include "platform/di/registry.h"
#include "platform/log/log.h"
#include "platform/photo/photo_file.h"
#include "platform/photo/photo_request.h"
#include "platform/render/camera.h"
#include "platform/render/image.h"
#include "platform/render/png.h"
#include "platform/render/render_system.h"
#include "platform/runtime/world.h"
#include "platform/scene/node.h"
#include "platform/scenes/scene_manager.h"
#include "platform/services/localization.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/files.h"
#include "screens/alert_view_controller.h"
#include "ui/ui_flow_controller.h"

namespace parvel {

namespace {
// The photo is drawn no larger than a phone's screen needs.
platform::PhotoTarget ShownSize() {
  platform::PhotoTarget t;
  t.maxLongSide = PhotoMode::kShownLongSide;
  return t;
}

// Looked up at each use, because attaching another renderer replaces the bound one; callers handle
// null.
platform::RenderSystem* Renderer() {
  return platform::Registry::Get().project().TryResolve<platform::RenderSystem>();
}
}  // namespace

PhotoMode::PhotoMode(Application& app) : app_(app) {
  // Groups loaded later (a screen's own scene) find the photo as the running ones do.
  sceneLoaded_ = app_.scenes().sceneLoaded.Subscribe([this](const std::string& group) {
    if (active()) ApplyToGroup(group);
  });
}

// Defined here, where PhotoProvider is a complete type: the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
PhotoMode::~PhotoMode() = default;

void PhotoMode::Close() {
  // The front end's renderer may be gone already: only the sessions go back to the yard.
  Leave(false);
}

// Reading and decoding come first, so an exception from either leaves the current photo and wall
// untouched.
void PhotoMode::Open(const std::filesystem::path& file) {
  std::string bytes = platform::ReadFileBytes(file, platform::kMaxReadBytes);
  platform::Photo photo = platform::DecodePhoto(bytes, file.filename().string(), ShownSize());
  Open(std::move(photo), file.filename().string(), bytes);
}

void PhotoMode::Open(platform::Photo photo, const std::string& name, const std::string& bytes) {
  if (photo.width <= 0 || photo.height <= 0 || photo.sourceWidth <= 0 || photo.sourceHeight <= 0)
    throw platform::PhotoError(name + ": the photo has no pixels");
  for (const auto& w : photo.warnings) platform::LogLine("Photo " + name + ": " + w);
  // The old wall belongs to the old photo, so the app returns to the yard until the new photo is
  // marked.
  Leave();
  photo_ = std::make_shared<const platform::Photo>(std::move(photo));
  photoName_ = name;
  photoBytes_ = bytes;
  // Makes the next Write() store this photo's file instead of taking the stored one for it.
  photoKept_ = false;
  // Cleared before DefaultFacing(), which would otherwise subtract the yaw solved for the previous
  // photo.
  solve_.reset();
  facing_ = DefaultFacing();
  app_.photoRequest().Answered();
  platform::LogLine(
      fmt::format("Photo opened: {} ({} x {})", name, photo_->sourceWidth, photo_->sourceHeight));
}

void PhotoMode::OpenPixels(int width, int height, std::vector<uint8_t> rgba, const platform::PhotoExif& exif,
                           const std::string& name) {
  // No file bytes are passed on, which is how Write() knows to encode the pixels as PNG.
  Open(platform::PhotoFromPixels(width, height, std::move(rgba), exif, ShownSize()), name);
}

bool PhotoMode::SayRefused(const std::string& name, const std::string& reason) {
  UIFlowController* flow = nullptr;
  for (const auto& g : app_.world().GroupNames())
    if (platform::Node* root = app_.world().GroupRoot(g); root && !flow)
      flow = root->GetComponentInChildren<UIFlowController>();
  // Tested before logging, so a caller that asks again each frame does not repeat the log line.
  if (flow && flow->throttled()) return false;
  platform::LogLine("Photo refused: " + name + ": " + reason);
  // Without a flow there is nowhere to show a dialog, and true stops the caller from asking again.
  if (!flow) return true;
  auto* alert = dynamic_cast<AlertViewController*>(flow->LoadNamedViewController("alert"));
  if (!alert) throw std::runtime_error("photo mode: the dialog \"alert\" is not an alert");
  const platform::Localization& loc = app_.localization();
  alert->setTitle(loc.Translate("PHOTO_UNREADABLE_TITLE"));
  alert->setDescription(loc.Format("PHOTO_UNREADABLE", {{"name", name}}));
  flow->PushViewController(alert, UIViewControllerAnimation::hideDown(),
                           UIViewControllerAnimation::showFromTop());
  return true;
}

// The photo's direction less the solved yaw, turned by half a circle and wrapped. A direction of
// 350 with a yaw of 20 gives 510, so 150. Before a solve the yaw counts as 0.
float PhotoMode::DefaultFacing() const {
  if (!photo_ || !photo_->exif.imageDirection) return 180.f;
  // The camera looked along the direction the photo names, roughly at the wall: its face looks back.
  const float yaw = solve_ ? static_cast<float>(solve_->yaw) : 0.f;
  return platform::math::Repeat360(*photo_->exif.imageDirection - yaw + 180.f);
}

std::string PhotoMode::Mark(const std::array<glm::dvec2, 4>& marks, double widthCentimetres) {
  if (!photo_) return "open a photo first";
  if (!std::isfinite(widthCentimetres) || widthCentimetres < 10.0 || widthCentimetres > 5000.0)
    return fmt::format("the width between the foot marks is from 10 to 5000 cm, not {:g}", widthCentimetres);
  platform::WallMarks m;
  m.points = marks;
  // The marks are in pixels of the full upright photo, so the source size goes with them, not the
  // smaller drawn size.
  m.photoWidth = photo_->sourceWidth;
  m.photoHeight = photo_->sourceHeight;
  m.wallWidth = widthCentimetres / 100.0;
  if (photo_->exif.focal35) m.focal35 = *photo_->exif.focal35;
  platform::WallSolve solve;
  // Solved into a local, so refused marks leave the previous wall, its marks and its facing in
  // place.
  try {
    solve = platform::SolveWall(m);
  } catch (const platform::PhotoError& e) {
    platform::LogLine(std::string("Photo marks refused: ") + e.what());
    return e.what();
  }
  const bool hadSolve = solve_.has_value();
  marks_ = marks;
  widthCentimetres_ = widthCentimetres;
  solve_ = solve;
  // Only the first solve for a photo recomputes the facing, now that the yaw is known. Marking
  // again keeps the facing in use.
  if (!hadSolve) facing_ = DefaultFacing();
  if (!solve.note.empty()) platform::LogLine("Photo: " + solve.note);
  platform::LogLine(
      fmt::format("Photo wall: {:.0f} cm wide, {:.0f} cm high, camera {:.2f} m high and {:.2f} m away",
                  widthCentimetres, solve.wallHeight * 100.0, solve.cameraHeight, solve.distance));
  Apply();
  Save();
  return {};
}

void PhotoMode::SetFacing(float degrees) {
  if (!std::isfinite(degrees)) return;
  facing_ = platform::math::Repeat360(degrees);
  if (active()) {
    for (const auto& g : app_.world().GroupNames()) ApplyToGroup(g);
    Save();
  }
}

// Needs photo_ and solve_ set, as both are dereferenced here and in ApplyToGroup().
void PhotoMode::Apply() {
  platform::RenderSystem* renderer = Renderer();
  // Remembered only when entering the mode. On a second marking the renderer already shows the
  // photo, and saving that image would lose the yard's.
  if (!provider_ && renderer) yardImage_ = renderer->cameraImage();
  // Marked again: the sessions stop the tracker they have before it goes.
  auto previous =
      std::exchange(provider_, std::make_unique<platform::PhotoProvider>(
                                   photo_, *solve_, static_cast<float>(widthCentimetres_ / 100.0)));
  if (renderer) renderer->SetCameraImage(&provider_->cameraImage());
  for (const auto& g : app_.world().GroupNames()) ApplyToGroup(g);
  previous.reset();
  // The place: the photo's own, else where the device is.
  if (photo_->exif.latitude && photo_->exif.longitude)
    app_.device().SetPlace(*photo_->exif.latitude, *photo_->exif.longitude);
}

// Places the wall with its left foot at the origin, running along +X: 400 cm ends at (4, 0, 0). It
// reads the current provider, so it must run after that is set.
void PhotoMode::ApplyToGroup(const std::string& group) {
  platform::Node* root = app_.world().GroupRoot(group);
  if (!root) return;
  const float width = static_cast<float>(widthCentimetres_ / 100.0);
  for (auto* wall : root->GetComponentsInChildren<WallController>(true))
    wall->SetMarkedWall(platform::Vec3(0.f), platform::Vec3(width, 0.f, 0.f),
                        static_cast<float>(solve_->wallHeight));
  for (auto* session : root->GetComponentsInChildren<platform::ARSession>(true))
    session->SetProvider(provider_.get());
  // A group without a container or camera keeps its north. A facing of 180 gives a north angle of
  // 0, and 90 gives 90.
  platform::Container* c = platform::Registry::Get().FindContainer(group);
  // The wall's face looks towards -Z: north lies `facing` degrees anticlockwise of it.
  if (auto* camera = c ? c->TryResolve<platform::Camera>() : nullptr)
    app_.device().SetNorth(camera->node(), 180.f - facing_);
}

void PhotoMode::Leave() {
  Leave(true);
}

void PhotoMode::Leave(bool restoreImage) {
  // Also makes leaving twice harmless. The photo, marks and solve are kept; only the provider
  // goes.
  if (!provider_) return;
  for (const auto& g : app_.world().GroupNames()) {
    platform::Node* root = app_.world().GroupRoot(g);
    for (auto* wall : root->GetComponentsInChildren<WallController>(true)) wall->ClearMarkedWall();
    for (auto* session : root->GetComponentsInChildren<platform::ARSession>(true))
      session->SetProvider(&app_.arProvider());
    platform::Container* c = platform::Registry::Get().FindContainer(g);
    if (auto* camera = c ? c->TryResolve<platform::Camera>() : nullptr)
      app_.device().SetNorth(camera->node(), app_.arProvider().environment().northYaw);
  }
  if (platform::RenderSystem* renderer = restoreImage ? Renderer() : nullptr)
    renderer->SetCameraImage(yardImage_);
  const auto& place = app_.arProvider().environment().place;
  app_.device().SetPlace(place.latitude, place.longitude);
  // Last, once the sessions have been given the yard's provider.
  provider_.reset();
  platform::LogLine("Photo mode left");
}

// A failed write is only logged: the wall already stands in the app, and just the stored copy is
// missing.
void PhotoMode::Save() const {
  try {
    Write();
  } catch (const std::exception& e) {
    platform::LogLine(std::string("Photo design not kept: ") + e.what());
  }
}

void PhotoMode::Write() const {
  const platform::DataFolder& data = app_.dataFolder();
  std::string ext = std::filesystem::path(photoName_).extension().string();
  for (auto& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  std::string file;
  if (!photoBytes_.empty() && (ext == ".jpg" || ext == ".jpeg" || ext == ".png")) {
    file = "photo" + ext;
    // The bytes are stored once per photo; later changes of marks or facing rewrite only the small
    // design file.
    if (!photoKept_) data.WriteAtomically("photo/" + file, photoBytes_);
  } else if (photoKept_) {
    file = "photo.png";
  } else {
    // Pixels another decoder read: kept as they are drawn, so the marks are scaled to them.
    file = "photo.png";
    platform::RgbImage image(photo_->width, photo_->height);
    // Copies red, green and blue and drops alpha: four bytes per pixel in, three out.
    for (size_t i = 0, n = static_cast<size_t>(photo_->width) * static_cast<size_t>(photo_->height); i < n;
         ++i)
      for (size_t k = 0; k < 3; ++k) image.rgb[i * 3 + k] = photo_->rgba[i * 4 + k];
    data.WriteAtomically("photo/" + file, platform::EncodePng(image));
  }
  nlohmann::json marks = nlohmann::json::array();
  const bool drawn = file == "photo.png" && photoBytes_.empty();
  for (const auto& p : marks_) {
    // Moves a mark from the full photo to the drawn pixels. With offset (100, 50) and scale 0.5,
    // (300, 250) becomes (100, 100).
    const glm::dvec2 q = drawn ? (p - glm::dvec2(photo_->offset)) * photo_->scale : p;
    marks.push_back(q.x);
    marks.push_back(q.y);
  }
  const nlohmann::json design = {{"photo", file},
                                 {"name", photoName_},
                                 {"marks", marks},
                                 {"wallWidth", widthCentimetres_},
                                 {"facing", facing_}};
  // Written after the photo, so that the design does not name a file whose writing just failed.
  data.WriteAtomically("photo/design.json", design.dump(2) + "\n");
  // Set only when both writes went through; after an exception the next save stores the photo
  // again.
  photoKept_ = true;
}

}  // namespace parvel
