#pragma once
// Plays a scenario against the running app, frame by frame on the simulated clock, as a user
// would: fingers on the screen, the phone moved, pictures taken. A step that fails stops the
// run with a message that names the step and what was found.
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/math/math.h"
#include "session/scenario.h"

namespace platform {
class Node;
class Selectable;
class Camera;
}  // namespace platform

namespace parvel {

class Application;
class PictureSource;
class PhotoMarksView;

class StepFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct SessionResult {
  bool ok = true;
  int stepsRun = 0;
  int failedStep = 0;  // 0: none
  std::string message;
  long long frames = 0;
  double seconds = 0.0;
  int pictures = 0;
  std::string picturesFolder;  // where the pictures went
  int flipbookFrames = 0;
  // Each file the app shared, relative to the output folder, with the copy kept of it.
  std::vector<std::string> shares;
};

class SessionDriver {
 public:
  // Pictures go to outDir/frames, the flip-book (every N-th frame, 0: none) to outDir/flipbook.
  SessionDriver(Application& app, std::filesystem::path outDir, PictureSource* pictures, int every = 0);
  ~SessionDriver();
  SessionDriver(const SessionDriver&) = delete;
  SessionDriver& operator=(const SessionDriver&) = delete;

  SessionResult Play(const Scenario& scenario);
  // The same a step at a time (a page plays one step an animation frame): Begin, Next until it
  // returns false, End. The scenario must outlive End.
  void Begin(const Scenario& scenario);
  bool Next();
  SessionResult End();
  // The step Next() plays next, if any.
  const ScenarioStep* upcoming() const;
  // One step; throws StepFailure.
  void Run(const ScenarioStep& step);
  // The application state's name, as waitFor and expect read it.
  std::string CurrentStateName() const;

  // One progress line per step (stderr by default).
  std::function<void(const std::string&)> progress;
  // Opens a `photo` step's photo; by default the file itself. A front end with a picker of its
  // own (the page's file input) hands over what was picked there.
  std::function<void(const std::filesystem::path& file)> openPhoto;
  // Told the name of each picture once it is taken (the frame is still on screen).
  std::function<void(const std::string&)> pictureTaken;
  // Where the phone is and how it is held; by default the phone camera's node. With AR tracking
  // the pose goes to the tracker, which places the camera.
  std::function<void(platform::Vec3& position, platform::Quat& rotation)> getPhonePose;
  std::function<void(const platform::Vec3& position, const platform::Quat& rotation)> setPhonePose;
  // The phone's camera: the scene's first camera, or a stand-in the driver adds.
  platform::Camera& phone();
  // A node by name path: the first name anywhere in the scene, the rest below it.
  platform::Node* FindNode(const std::string& path) const;
  static std::string Summary(const Scenario& scenario, const SessionResult& result);

 private:
  // One frame. `ending`: the step's last frame, after which a picture may be taken.
  void Frame(bool ending = false);
  void Frames(int n);
  // Whether a picture step can come right after step i, with only steps that may run no frame
  // between them.
  static bool PictureMayFollow(const Scenario& scenario, size_t i);
  int FramesFor(double seconds) const;
  platform::Selectable& Reachable(const std::string& path);
  void Press(int finger, platform::Vec2 pixel);
  void Move(int finger, platform::Vec2 pixel);
  void Release(int finger, platform::Vec2 pixel);
  void TapAt(platform::Vec2 pixel, bool ending = true);
  // A point of a touch in pixels from the lower left.
  platform::Vec2 ScreenPoint(const StepPoint& point);
  void WriteFrame(const std::filesystem::path& file);

  // One overload a step kind, chosen by Run.
  void Do(const WaitStep& s);
  void Do(const WaitForStep& s);
  void Do(const MovePhoneStep& s);
  void Do(const TapStep& s);
  void Do(const TouchStep& s);
  void Do(const TypeStep& s);
  void Do(const ToggleStep& s);
  void Do(const SliderStep& s);
  void Do(const ShadeDayStep& s);
  void Do(const PictureStep& s);
  void Do(const SettingStep& s);
  void Do(const PhotoStep& s);
  void Do(const MarksStep& s);
  void Do(const ExpectStep& s);
  void TypeInto(const std::string& path, const std::string& text);
  void TapControl(const std::string& path, bool ending = true);
  PhotoMarksView& MarksView();

  Application& app_;
  std::filesystem::path out_;
  PictureSource* pictures_;
  int every_;
  int pictureCount_ = 0;
  int flipbook_ = 0;
  std::map<int, platform::Vec2> fingers_;
  bool holding_ = false;  // a marks step left a finger down on the photo
  // The frames whose picture may be taken are asked for (the renderer may draw only those):
  // the last frame of a step before a picture, every frame of a wait of unknown length. Steps
  // run one by one outside Play ask for every frame.
  bool pictureAhead_ = true;
  bool openEnded_ = true;
  // The scenario being played step by step.
  const Scenario* playing_ = nullptr;
  size_t nextStep_ = 0;
  SessionResult result_;
  bool wasAhead_ = true, wasOpen_ = true;
};

}  // namespace parvel
