#pragma once
// The app in the page: the application with the WebGL2 renderer, driven by the browser's
// animation frames. By default the user plays it with mouse and keys (PageControls); with
// ?scenario=NAME in the address the page plays content/scenarios/NAME.json as `parvel run`
// does, a step an animation frame, into /out (log.txt, summary.txt, analytics.jsonl, frames/).
// ?scene=debug (or test, with ?family=N&product=N) opens the development panels, ?lang= and
// ?device= pick the language and the device profile.
#include <memory>
#include <string>

namespace platform {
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
  // The phone's AR session (the page's "Start AR"): its tracker in place of the simulated
  // yard's, and the frame see-through over the browser's camera image; back when it ends.
  void FollowXrSession();

  std::unique_ptr<Scenario> scenario_;
  std::unique_ptr<Application> app_;
  std::unique_ptr<platform::gles::GlesBackend> backend_;
  std::unique_ptr<platform::SyntheticEnvironmentImage> cameraImage_;
  std::unique_ptr<platform::RenderSystem> renderer_;
  std::unique_ptr<RendererPictures> pictures_;
  std::unique_ptr<SessionDriver> driver_;
  std::unique_ptr<PageControls> controls_;
  std::unique_ptr<platform::WebXrProvider> xr_;
  bool inXr_ = false;
  double behind_ = 0.0;  // seconds of real time not yet simulated
  std::string reportedState_;
  float reportedCamera_[3] = {0.f, 0.f, 0.f};
};

}  // namespace parvel
