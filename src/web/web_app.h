#pragma once
// The app in the page: the application with the WebGL2 renderer, driven by the browser's
// animation frames. By default the user plays it with mouse and keys (PageControls); with
// ?scenario=NAME in the address the page plays content/scenarios/NAME.json as `parvel run`
// does, a step an animation frame, into /out (log.txt, summary.txt, analytics.jsonl, frames/).
// ?scene=debug (or test, with ?family=N&product=N) opens the development panels, ?lang= and
// ?device= pick the language and the device profile.
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/math/math.h"
#include "platform/render/draw_budget.h"
#include "platform/runtime/connection.h"
#include "platform/runtime/real_time_steps.h"
#include "platform/web/page.h"

namespace platform {
class Camera;
class SyntheticEnvironmentImage;
class WebXrProvider;
class RenderSystem;
namespace gles {
class GlesBackend;
}
}  // namespace platform

namespace parvel {

class Application;
class PageControls;
class RendererPictures;
struct Scenario;
class SessionDriver;

class WebApp {
 public:
  // Reads the page's address and language; throws what stops the start.
  WebApp();
  ~WebApp();
  WebApp(const WebApp&) = delete;
  WebApp& operator=(const WebApp&) = delete;

  // One animation frame; false once there is nothing more to do (a played scenario ended).
  bool Frame(double milliseconds);

 private:
  void EndSession();
  void ReportView();
  // The screen the page shows the app on: the canvas's size in device pixels (within the draw
  // budget), its safe area, or the AR session's view; the app's camera sees that size.
  void FollowViewport();
  void FollowPageEvents(int frames);
  // Draws the frame when its picture changed (in an AR session: every frame, the layer wants
  // one), with the samples the budget allows.
  void Draw(double seconds, int frames);
  void ReportScreen();
  // The photo the page's picker gave: opened in photo mode, or the app's word that it cannot be.
  void OpenPickedPhoto(platform::web::PickedPhoto picked);
  // A played scenario's photo step waits for the page's file input: true while it does.
  bool WaitForScenarioPhoto();
  platform::Camera* SceneCamera() const;
  // The phone's AR session (the page's "Start AR"): its tracker in place of the simulated
  // yard's, and the frame see-through over the browser's camera image; back when it ends.
  void FollowXrSession();

  std::unique_ptr<Scenario> scenario_;
  std::unique_ptr<Application> app_;
  platform::Connection photoAsked_;             // the page opens its file picker
  platform::RenderSystem* renderer_ = nullptr;  // the app's
  std::unique_ptr<RendererPictures> pictures_;
  std::unique_ptr<SessionDriver> driver_;
  std::unique_ptr<PageControls> controls_;
  std::unique_ptr<platform::WebXrProvider> xr_;
  bool inXr_ = false;
  platform::RealTimeSteps steps_{1.0 / 45.0, 0.5};
  platform::DrawBudget budget_;
  // ?device= keeps that profile's screen; otherwise the page's viewport makes it.
  bool fixedScreen_ = false;
  platform::web::PageViewport viewport_;
  double budgetScale_ = 1.0;
  bool moving_ = false;   // the picture changed lately: drawn at the budget's size
  bool refined_ = false;  // the still picture has had its full size and samples
  bool resized_ = false;
  double stillFor_ = 0.0;  // seconds since the picture last changed
  bool drewLast_ = false;
  long long drawn_ = 0;
  double sinceScreenReport_ = 0.0;
  std::string reportedScreen_;
  std::set<std::string> lookAroundStates_;
  // The operations of the controls that ask for a photo: the page opens its picker on their tap.
  std::set<std::string> photoOperations_;
  std::optional<platform::web::PickedPhoto> scenarioPhoto_;
  bool scenarioPhotoAsked_ = false;
  // A photo refused while the screens were changing: said once they rest.
  std::string refusedPhoto_, refusedReason_;
  std::string designLink_;  // a "?design=" value waiting for the menu
  // A played scenario's picture that waits on the canvas to be taken from the screen.
  bool canvasPictures_ = false;
  bool scenarioPlayed_ = false;
  std::string pictureOnCanvas_;
  std::string reportedState_;
  platform::Vec3 reportedCamera_{0.f}, reportedForward_{0.f};
};

}  // namespace parvel
