/*
 * Plays a scenario against a running Application with simulated fingers, stepped frames and checks
 * on what the app shows. Play is Begin, then Next until it returns false, then End; a caller may
 * make those calls itself to act between steps. Next hands the step to the matching Do overload,
 * which throws to report a failure, and Next turns the exception into a failed result. Time moves
 * on in Frame, which gestures and waits share. Frame also decides whether to ask for a picture,
 * from the flip-book interval, pictureAhead_, openEnded_ and the flag a step passes with its last
 * frame.
 */
#include "session/session_driver.h"

#include <array>
#include <cmath>
#include <iostream>
#include <optional>

#include <fmt/format.h>

#include "composition/application.h"
#include "composition/photo_mode.h"
#include "platform/ar/photo_provider.h"
#include "platform/ar/simulated_yard_provider.h"
#include "platform/input/touch_input.h"
#include "platform/log/log.h"
#include "platform/log/terminal.h"
#include "platform/photo/photo.h"
#include "platform/render/camera.h"
#include "platform/render/png.h"
#include "platform/runtime/world.h"
#include "platform/scene/node.h"
#include "platform/services/recorded_share_sheet.h"
#include "platform/storage/deployment_settings.h"
#include "platform/ui/graphic.h"
#include "platform/ui/screen.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"
#include "screens/compass_dial_view.h"
#include "screens/photo_marks_view.h"
#include "screens/product_time_view_controller.h"
#include "session/picture_source.h"
#include "state/app_controller.h"

namespace parvel {

namespace fs = std::filesystem;
using platform::Vec2;
using platform::Vec3;

namespace {
// Whether a step may end without running a frame, so that a picture right after it shows the
// frame of the step before.
template <typename Step>
bool MayRunNoFrame(const Step&) {
  // Overload resolution prefers the plain functions below for their own step types, so a new step
  // kind lands here and gets false until it has an overload of its own.
  return false;
}
bool MayRunNoFrame(const ExpectStep&) {
  // Only reads the scene and compares; it runs no frame at all.
  return true;
}
bool MayRunNoFrame(const WaitForStep&) {
  // A condition that already holds ends the wait before its first frame.
  return true;
}
bool MayRunNoFrame(const ToggleStep&) {
  // A toggle that already stands as wanted is not tapped.
  return true;
}
bool MayRunNoFrame(const MovePhoneStep& s) {
  // Without a duration the phone is placed once and no frame is run.
  return s.seconds <= 0.0;
}
bool MayRunNoFrame(const WaitStep& s) {
  // Only a frame count can be zero. A wait in seconds runs at least one frame, because FramesFor
  // never returns less than 1.
  return s.frames && *s.frames <= 0;
}
float Smooth(float t) {
  // Eases in and out: 0, 0.5 and 1 map to themselves and the slope is zero at both ends, so a move
  // starts and stops gently. For example 0.25 gives 0.0625 * 2.5 = 0.156.
  return t * t * (3.f - 2.f * t);
}

// Depth first, a parent before its children. The search goes on below a match, so nested nodes of
// the same name are collected too.
void CollectNamed(platform::Node* n, const std::string& name, std::vector<platform::Node*>& out) {
  if (n->name() == name) out.push_back(n);
  for (const auto& c : n->children()) CollectNamed(c.get(), name, out);
}
}  // namespace

// pictures may be null: the run then has no flip-book and a picture step fails. An interval of 0
// or less turns the flip-book off. The progress and pose hooks are called without a null test, so
// they get defaults here; openPhoto and pictureTaken are tested before use and may stay empty. The
// defaults capture this, so they hold only while the driver stays where it was built.
SessionDriver::SessionDriver(Application& app, fs::path outDir, PictureSource* pictures, int every)
    : app_(app), out_(std::move(outDir)), pictures_(pictures), every_(every) {
  progress = [](const std::string& line) { platform::PrintLine(std::cerr, line); };
  // The phone is the tracker's device; the AR camera follows it on the next tracking frame, and
  // the camera node is placed at once for a picture taken before that.
  getPhonePose = [this](Vec3& p, platform::Quat& r) {
    const platform::Pose& pose = app_.arProvider().devicePose();
    p = pose.position;
    r = pose.rotation;
  };
  setPhonePose = [this](const Vec3& p, const platform::Quat& r) {
    app_.arProvider().SetDevicePose(platform::Pose{p, r});
    phone().node()->SetPosition(p);
    phone().node()->SetRotation(r);
  };
}

SessionDriver::~SessionDriver() = default;

platform::Camera& SessionDriver::phone() {
  platform::World& w = app_.world();
  platform::Camera* cam = nullptr;
  for (const auto& g : w.GroupNames())
    if (!cam && g != "SessionPhone") cam = w.GroupRoot(g)->GetComponentInChildren<platform::Camera>();
  // Once the app has a camera of its own, the stand-in made before it steps aside: the view is
  // drawn from the app's camera, with all the app sets on it.
  if (cam && w.GroupRoot("SessionPhone") && w.GroupRoot("SessionPhone")->childCount())
    w.GroupRoot("SessionPhone")->child(0)->SetActive(false);
  if (!cam) {
    // No AR camera in the scene yet: the phone is a stand-in at eye height facing the house.
    platform::Node* group =
        w.GroupRoot("SessionPhone") ? w.GroupRoot("SessionPhone") : w.CreateGroup("SessionPhone");
    platform::Node* node = group->childCount() ? group->child(0) : group->AddChild("Phone");
    node->SetActive(true);
    cam = node->GetComponent<platform::Camera>();
    if (!cam) {
      // Only a newly added camera gets the starting position, so a pose set by a step survives
      // later calls.
      node->SetPosition(Vec3(0.f, 1.5f, -4.f));
      cam = node->AddComponent<platform::Camera>();
    }
  }
  // Refreshed on every call, so the camera follows the current screen size.
  cam->pixelWidth = app_.screen().width();
  cam->pixelHeight = app_.screen().height();
  return *cam;
}

// The first segment is matched by name at any depth of any group, and the rest is looked up below
// it: "PhotoMarks/Panel/Width" finds a node named PhotoMarks, then Panel/Width under it. The
// result may be hidden, or null when nothing matches, so callers check both.
platform::Node* SessionDriver::FindNode(const std::string& path) const {
  // Without a slash this is npos, and substr(0, npos) then yields the whole path as the first
  // segment.
  const auto slash = path.find('/');
  const std::string first = path.substr(0, slash);
  const std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
  platform::World& w = app_.world();
  platform::Node* fallback = nullptr;
  for (const auto& g : w.GroupNames()) {
    std::vector<platform::Node*> named;
    // All nodes of that name are tried, since several may share it while only one has the rest of
    // the path below it.
    CollectNamed(w.GroupRoot(g), first, named);
    for (platform::Node* n : named) {
      platform::Node* found = n->Find(rest);
      if (!found || found->released()) continue;
      // A live copy wins over one that is hidden.
      if (found->activeInHierarchy()) return found;
      // The first hidden match is kept in case no active one turns up in the remaining groups.
      if (!fallback) fallback = found;
    }
  }
  return fallback;
}

// Runs one frame. The ending flag says that the step expects this frame to be its last, the one a
// following picture step would capture.
void SessionDriver::Frame(bool ending) {
  platform::World& world = app_.world();
  // Without a picture source no picture is read, so none is asked for.
  const bool page = every_ > 0 && pictures_ && (world.clock().frameCount + 1) % every_ == 0;
  // The request has to come before the frame runs. The flip-book test therefore looks one frame
  // ahead: with an interval of 10 and a count of 9, the coming frame is number 10 and becomes a
  // page. A picture step ahead needs only the last frame, or each frame while openEnded_ says that
  // any of them could be the last.
  if (page || (pictures_ && pictureAhead_ && (ending || openEnded_))) world.RequestFramePicture();
  app_.RunFrames(1);
  const long long frame = world.clock().frameCount;
  // The interval is tested first, which also keeps the remainder from dividing by zero.
  if (every_ > 0 && frame % every_ == 0 && pictures_) {
    // Padded to six digits so that names sort in frame order: frame 120 becomes frame_000120.png.
    WriteFrame(out_ / "flipbook" / fmt::format("frame_{:06d}.png", frame));
    ++flipbook_;
  }
}

// Only the last frame is marked as ending; a count of 0 or less runs nothing.
void SessionDriver::Frames(int n) {
  for (int i = 0; i < n; ++i) Frame(i + 1 == n);
}

// Tells whether a picture step could capture the last frame of step i. For tap, expect, picture
// the answer at the tap is true, because the expect runs no frame. For tap, tap, picture it is
// false at the first tap, because the second one draws over it.
bool SessionDriver::PictureMayFollow(const Scenario& scenario, size_t i) {
  for (size_t j = i + 1; j < scenario.steps.size(); ++j) {
    const StepAction& a = scenario.steps[j].action;
    if (std::holds_alternative<PictureStep>(a)) return true;
    if (!std::visit([](const auto& s) { return MayRunNoFrame(s); }, a)) return false;
  }
  return false;
}

// Rounds up, and never below one frame. With a step of 0.02 s, 0.25 s is 12.5 steps and gives 13
// frames, while a quotient that rounding has lifted just above 15 still gives 15.
int SessionDriver::FramesFor(double seconds) const {
  const double step = app_.world().clock().Step();
  // At least the time asked for, forgiving the rounding of the frame step.
  return std::max(1, static_cast<int>(std::ceil(seconds / step - 1e-4)));
}

// Runs no frame itself: it saves what the picture source captures now. A StepFailure thrown here
// fails the step in progress, also when Frame was writing a flip-book page.
void SessionDriver::WriteFrame(const fs::path& file) {
  if (!pictures_) throw StepFailure("no renderer in this run, so no picture can be taken");
  platform::RgbImage image = pictures_->Capture();
  if (image.empty()) throw StepFailure("the renderer has not drawn a frame yet");
  fs::create_directories(file.parent_path());
  platform::WritePng(image, file);
}

// Takes the first controller in group order. The two replies in parentheses let a failure message
// tell a missing controller from one that has no state yet.
std::string SessionDriver::CurrentStateName() const {
  platform::World& w = app_.world();
  for (const auto& g : w.GroupNames())
    if (auto* c = w.GroupRoot(g)->GetComponentInChildren<AppController>(true))
      return c->currentAppState() ? c->currentAppState()->stateName() : "(none)";
  return "(no application controller)";
}

// Makes sure a finger at the control's centre would really reach it, and throws with the first
// obstacle met. The order matters: each test relies on the ones before it, and the message names
// the most basic reason.
platform::Selectable& SessionDriver::Reachable(const std::string& path) {
  platform::Node* n = FindNode(path);
  if (!n) throw StepFailure("no control at '" + path + "'");
  if (!n->activeInHierarchy()) throw StepFailure("control '" + path + "' is hidden (inactive)");
  auto* control = n->GetComponent<platform::Selectable>();
  if (!control) throw StepFailure("'" + path + "' is not a control");
  if (!control->IsInteractable()) throw StepFailure("control '" + path + "' is not interactable");
  platform::UiSystem& ui = app_.ui();
  Vec2 centre;
  if (!ui.ScreenCenterOf(*n, centre)) throw StepFailure("control '" + path + "' is not on a canvas");
  const Vec2 size = app_.screen().size();
  if (centre.x < 0 || centre.y < 0 || centre.x > size.x || centre.y > size.y)
    throw StepFailure(
        fmt::format("control '{}' is off the screen, at {:.0f}, {:.0f}", path, centre.x, centre.y));
  const platform::UiHit hit = ui.Raycast(centre);
  // The control reported by the hit decides; the hit node serves only to name what lies on top.
  if (hit.control != control) {
    const std::string by = hit.node ? hit.node->PathFromRoot() : std::string("nothing");
    throw StepFailure("control '" + path + "' is covered at its centre by '" + by + "'");
  }
  return *control;
}

// Fingers go to the touch input, which the toolkit and the gestures of the scene both read at
// the next frame's input phase.
void SessionDriver::Press(int finger, Vec2 pixel) {
  // The last position of each finger that is down is kept by number; Do(MarksStep) needs it to
  // lift a held finger where it stands.
  fingers_[finger] = pixel;
  app_.touch().Press(finger, pixel);
}

void SessionDriver::Move(int finger, Vec2 pixel) {
  fingers_[finger] = pixel;
  app_.touch().Move(finger, pixel);
}

// Moves the finger before lifting it, so the release happens at the given pixel even if the last
// Move was elsewhere.
void SessionDriver::Release(int finger, Vec2 pixel) {
  fingers_.erase(finger);
  app_.touch().Move(finger, pixel);
  app_.touch().Release(finger);
}

// The press and the lift need a frame each, because the touch input is read once per frame. A
// caller with more frames to run in the same step passes false for ending.
void SessionDriver::TapAt(Vec2 pixel, bool ending) {
  Press(0, pixel);
  Frame();
  Release(0, pixel);
  Frame(ending);
}

void SessionDriver::Do(const WaitStep& s) {
  if (s.frames)
    Frames(*s.frames);
  else
    Frames(FramesFor(s.seconds));
}

void SessionDriver::Do(const WaitForStep& s) {
  const double timeout = s.timeout;
  const int limit = FramesFor(timeout);
  std::function<bool()> done;
  std::function<std::string()> found;
  if (s.state) {
    const std::string want = *s.state;
    done = [this, want] { return CurrentStateName() == want; };
    found = [this] { return "the state is '" + CurrentStateName() + "'"; };
  } else {
    const std::string path = s.control;
    const bool visible = s.visible;
    // A missing node counts as hidden, so waiting for a control to disappear also ends when its
    // node is gone.
    done = [this, path, visible] {
      platform::Node* n = FindNode(path);
      return (n && n->activeInHierarchy()) == visible;
    };
    found = [visible] {
      return std::string(visible ? "the control is still hidden" : "the control is still shown");
    };
  }
  // Any of these frames may be the last, but only the one that ends the wait is seen: it is
  // drawn when its picture is read rather than every frame in case.
  const bool wasOpen = openEnded_;
  openEnded_ = false;
  // The condition is tested before each frame and once more after the loop, so a change brought
  // about by the last permitted frame still counts.
  for (int i = 0; i < limit; ++i) {
    if (done()) break;
    Frame();
  }
  openEnded_ = wasOpen;
  if (done()) return;
  if (!done()) throw StepFailure(fmt::format("not reached within {} s: {}", timeout, found()));
}

void SessionDriver::Do(const MovePhoneStep& s) {
  Vec3 p0;
  platform::Quat r0;
  getPhonePose(p0, r0);
  // The turn is played by moving a point that is looked at, not by blending rotations. It starts 5
  // units ahead of the current pose and travels to lookAt while the position travels on its own
  // line.
  const Vec3 look0 = p0 + (r0 * platform::math::kForward) * 5.f;
  platform::Quat r = r0;
  const Vec3 p1 = s.position;
  const Vec3 look1 = s.lookAt;
  // A zero-length direction has no rotation, so this is refused before the phone moves.
  if (glm::length(look1 - p1) < 1e-4f) throw StepFailure("the phone cannot look at its own position");
  const double seconds = s.seconds;
  const int n = seconds > 0 ? FramesFor(seconds) : 0;
  auto place = [&](float t) {
    const float k = Smooth(t);
    const Vec3 p = p0 + (p1 - p0) * k;
    const Vec3 look = look0 + (look1 - look0) * k;
    // Where the two paths meet on the way there is no direction to look in, and the previous
    // rotation is kept.
    if (glm::length(look - p) > 1e-4f) r = platform::math::LookRotation(look - p);
    setPhonePose(p, r);
  };
  for (int i = 1; i <= n; ++i) {
    place(static_cast<float>(i) / static_cast<float>(n));
    Frame(i == n);
  }
  // For a move without a duration this is the only placement; after a timed move it sets the end
  // pose again.
  place(1.f);
}

void SessionDriver::Do(const TapStep& s) {
  std::string path = s.control;
  // "orElse": the control to tap where this one is there but takes no tap (the choice already
  // made), so that a scenario plays whichever choice a run starts with.
  if (s.orElse) {
    const platform::Node* n = FindNode(path);
    // Only a control that is shown but not interactable leads to orElse. A missing or hidden one
    // keeps its path, so that TapControl fails with the reason.
    const auto* first = n && n->activeInHierarchy() ? n->GetComponent<platform::Selectable>() : nullptr;
    if (first && !first->IsInteractable()) path = *s.orElse;
  }
  TapControl(path);
}

void SessionDriver::TapControl(const std::string& path, bool ending) {
  platform::Selectable& control = Reachable(path);
  Vec2 centre;
  // The return value needs no check here, since Reachable has already found the centre on a
  // canvas.
  app_.ui().ScreenCenterOf(*control.node(), centre);
  TapAt(centre, ending);
}

// Turns a point into pixels. A fraction is scaled by the screen size: 0.5, 0.5 on 1080 by 1920
// gives 540, 960. A named node must be shown and on a canvas but, unlike in Reachable, it need not
// be a control or be uncovered, so a gesture can start on any such node.
Vec2 SessionDriver::ScreenPoint(const StepPoint& point) {
  if (point.kind == StepPoint::Kind::Pixels) return point.xy;
  if (point.kind == StepPoint::Kind::Screen) return point.xy * app_.screen().size();
  const std::string& path = point.control;
  platform::Node* n = FindNode(path);
  if (!n) throw StepFailure("no control at '" + path + "'");
  if (!n->activeInHierarchy()) throw StepFailure("control '" + path + "' is hidden (inactive)");
  Vec2 centre;
  if (!app_.ui().ScreenCenterOf(*n, centre)) throw StepFailure("'" + path + "' is not on a canvas");
  return centre;
}

void SessionDriver::Do(const TouchStep& s) {
  if (s.gesture == TouchStep::Gesture::Tap) {
    TapAt(ScreenPoint(s.at));
    return;
  }
  const int n = FramesFor(s.seconds);
  if (s.gesture == TouchStep::Gesture::Drag) {
    const Vec2 a = ScreenPoint(s.from);
    // The offset is converted by the same rule and added to the start: from 100, 200 with a screen
    // offset of 0.5, 0 on a screen 1000 wide, the drag ends at 600, 200.
    const Vec2 b = s.by ? a + ScreenPoint(*s.by) : ScreenPoint(s.to);
    Press(0, a);
    Frame();
    // Counts from 1 because the press frame already showed the start; at i == n the finger is
    // exactly on the end point.
    for (int i = 1; i <= n; ++i) {
      Move(0, a + (b - a) * (static_cast<float>(i) / static_cast<float>(n)));
      Frame();
    }
    Release(0, b);
    Frame(true);
    return;
  }
  // Pinch: two fingers on a horizontal line through the centre, their spread changing.
  const Vec2 c = ScreenPoint(s.center);
  const float s0 = s.fromSpread, s1 = s.toSpread;
  // Finger 0 is on the left and finger 1 on the right, half the spread from the centre each: a
  // spread of 200 around x = 500 puts them at 400 and 600.
  auto at = [&](float spread, int finger) { return c + Vec2((finger == 0 ? -0.5f : 0.5f) * spread, 0.f); };
  Press(0, at(s0, 0));
  Press(1, at(s0, 1));
  Frame();
  for (int i = 1; i <= n; ++i) {
    const float spread = s0 + (s1 - s0) * (static_cast<float>(i) / static_cast<float>(n));
    Move(0, at(spread, 0));
    Move(1, at(spread, 1));
    Frame();
  }
  // Both fingers lift before the same frame, so the pinch does not end as a drag with one finger.
  Release(0, at(s1, 0));
  Release(1, at(s1, 1));
  Frame(true);
}

void SessionDriver::Do(const TypeStep& s) {
  TypeInto(s.control, s.text);
}

// Focuses the field with a real tap, then replaces its text. Do(MarksStep) uses it too, for the
// width.
void SessionDriver::TypeInto(const std::string& path, const std::string& text) {
  auto* field = dynamic_cast<platform::InputField*>(&Reachable(path));
  if (!field) throw StepFailure("'" + path + "' is not an input field");
  Vec2 centre;
  app_.ui().ScreenCenterOf(*field->node(), centre);
  TapAt(centre, false);
  if (!field->isFocused()) throw StepFailure("input field '" + path + "' did not take the focus");
  // Clears the old content first, so the typed text replaces it instead of being added to it.
  field->SetText("");
  field->Type(text);
  // The field gets a frame with the whole text while still focused, before editing ends.
  Frame();
  // The keyboard's done key.
  field->DeactivateInputField();
  Frame(true);
}

void SessionDriver::Do(const ToggleStep& s) {
  const std::string& path = s.control;
  // Reachable runs before the value is compared, so a hidden or covered toggle fails the step even
  // if it already stands as wanted.
  auto* toggle = dynamic_cast<platform::Toggle*>(&Reachable(path));
  if (!toggle) throw StepFailure("'" + path + "' is not a toggle");
  const bool want = s.on;
  if (toggle->isOn() == want) return;
  Vec2 centre;
  app_.ui().ScreenCenterOf(*toggle->node(), centre);
  TapAt(centre);
  if (toggle->isOn() != want) throw StepFailure("toggle '" + path + "' did not switch");
}

void SessionDriver::Do(const SliderStep& s) {
  const std::string& path = s.control;
  auto* slider = dynamic_cast<platform::Slider*>(&Reachable(path));
  if (!slider) throw StepFailure("'" + path + "' is not a slider");
  const float want = s.value;
  // Sorted, so that a slider whose minimum is the larger number is checked correctly as well.
  const float lo = std::min(slider->minValue(), slider->maxValue());
  const float hi = std::max(slider->minValue(), slider->maxValue());
  if (want < lo || want > hi)
    throw StepFailure(fmt::format("slider '{}' runs from {} to {}, not to {}", path, lo, hi, want));
  // A finger cannot hit every value exactly; the handle is set where the finger lifts.
  slider->SetValue(want);
  Frame(true);
}

// The hours of shade switched as the step says and the day played to its end, through taps on
// the tab's own controls.
void SessionDriver::Do(const ShadeDayStep& s) {
  platform::Node* n = FindNode(s.tab);
  auto* tab = n ? n->GetComponent<ProductTimeViewController>() : nullptr;
  if (!tab) throw StepFailure("no sun tab at '" + s.tab + "'");
  if (!n->activeInHierarchy()) throw StepFailure("the sun tab '" + s.tab + "' is hidden");
  // Taps the centre without the checks of Reachable; the caller compares the tab's state after
  // each tap to see that it worked.
  const auto tap = [&](platform::Selectable* control, const char* what) {
    if (!control) throw StepFailure(std::string("the sun tab has no ") + what);
    Vec2 centre;
    app_.ui().ScreenCenterOf(*control->node(), centre);
    TapAt(centre);
  };
  if (tab->shadeMapShown() != s.map) tap(tab->shadeToggle(), "hours of shade");
  if (tab->shadeMapShown() != s.map) throw StepFailure("the hours of shade did not switch");
  if (!s.play) return;
  tap(tab->playButton(), "play button");
  if (!tab->playing()) throw StepFailure("the day did not start playing");
  // The day's own length plus two seconds of slack; a day still playing after that fails the step
  // rather than running on for ever.
  const int limit = FramesFor(tab->_daySeconds + 2.0);
  // No frame is marked as ending, since it is not known beforehand which one stops the day. The
  // extra frame after the loop is the one a picture would show.
  for (int i = 0; i < limit && tab->playing(); ++i) Frame(false);
  if (tab->playing()) throw StepFailure("the day did not end");
  Frame(true);
}

void SessionDriver::Do(const PictureStep& s) {
  const std::string& name = s.name;
  // Throws when nothing can be captured, so the count, the log line and the hook below happen only
  // for a picture that was written.
  WriteFrame(out_ / "frames" / (name + ".png"));
  ++pictureCount_;
  platform::LogLine("Picture taken: frames/" + name + ".png");
  if (pictureTaken) pictureTaken(name);
}

// Each field that is given must hold, and the first mismatch throws. Nothing is waited for: the
// scene is judged as it stands now.
void SessionDriver::Do(const ExpectStep& s) {
  if (s.state) {
    const std::string& want = *s.state;
    const std::string is = CurrentStateName();
    if (is != want) throw StepFailure("the state is '" + is + "', not '" + want + "'");
  }
  if (!s.control) return;
  const std::string& path = *s.control;
  platform::Node* n = FindNode(path);
  if (s.visible) {
    const bool want = *s.visible;
    // A missing node passes as not visible, but a text expected of it fails further down.
    const bool is = n && n->activeInHierarchy();
    if (is != want)
      throw StepFailure("control '" + path + "' is " + (is ? "shown" : n ? "hidden" : "missing"));
  }
  if (s.text) {
    if (!n) throw StepFailure("no control at '" + path + "'");
    // The node's own text comes first, then one below it, so the path of a button can be used to
    // check its label.
    auto* text = n->GetComponent<platform::Text>();
    if (!text) text = n->GetComponentInChildren<platform::Text>(true);
    if (!text) throw StepFailure("'" + path + "' shows no text");
    const std::string& want = *s.text;
    // Either form may match, so a scenario can give the text with or without its markup.
    if (text->plainText() != want && text->text() != want)
      throw StepFailure("'" + path + "' shows \"" + text->text() + "\", not \"" + want + "\"");
  }
}

void SessionDriver::Do(const PhotoStep& s) {
  fs::path file = s.file;
  if (file.is_relative()) file = app_.options().contentRoot / file;
  try {
    // The hook, when set, replaces the app's photo mode for opening the file.
    if (openPhoto)
      openPhoto(file);
    else
      app_.photoMode().Open(file);
  } catch (const std::exception& e) {
    throw StepFailure(e.what());
  }
  Frame(true);
}

namespace {
constexpr const char* kMarksScreen = "PhotoMarks/Photo";
}  // namespace

// Looks the view up again on each call, so a marks step fails with a clear message as soon as the
// screen is closed or hidden, instead of using an old pointer.
PhotoMarksView& SessionDriver::MarksView() {
  platform::Node* n = FindNode(kMarksScreen);
  auto* view = n && n->activeInHierarchy() ? n->GetComponent<PhotoMarksView>() : nullptr;
  if (!view) throw StepFailure("the photo marking screen is not shown");
  return *view;
}

void SessionDriver::Do(const MarksStep& m) {
  // A finger held by the last step lifts where it went down: a slow tap.
  if (holding_) {
    holding_ = false;
    Release(0, fingers_.count(0) ? fingers_[0] : Vec2(0.f));
    Frame();
  }
  const auto at = [this](const glm::dvec2& p) { return MarksView().PhotoToScreen(p); };
  for (const glm::dvec2& p : m.points) {
    // The count before the tap shows whether it added exactly one mark; a tap that was ignored or
    // did something else fails here.
    const size_t before = MarksView().marks().size();
    TapAt(at(p));
    if (MarksView().marks().size() != before + 1)
      throw StepFailure(fmt::format("the tap at photo pixel {:g}, {:g} placed no mark", p.x, p.y));
  }
  if (m.dragMark) {
    const auto& marks = MarksView().marks();
    if (static_cast<size_t>(m.dragMark) > marks.size())
      throw StepFailure(fmt::format("mark {} is not placed yet", m.dragMark));
    // Marks are numbered from 1 in the scenario and from 0 in the list, so mark 3 is marks[2].
    const Vec2 a = at(marks[m.dragMark - 1]), b = at(m.dragTo);
    const int n = FramesFor(0.3);
    Press(0, a);
    Frame();
    for (int i = 1; i <= n; ++i) {
      Move(0, a + (b - a) * (static_cast<float>(i) / static_cast<float>(n)));
      Frame();
    }
    Release(0, b);
    Frame();
    // Read afresh after the drag, and compared with a tolerance of 2 photo pixels because the
    // finger moved in screen pixels.
    const glm::dvec2 is = MarksView().marks()[m.dragMark - 1];
    if (glm::distance(is, m.dragTo) > 2.0)
      throw StepFailure(fmt::format("mark {} was dragged to {:.0f}, {:.0f}, not to {:g}, {:g}", m.dragMark,
                                    is.x, is.y, m.dragTo.x, m.dragTo.y));
  }
  if (m.hold) {
    // The finger stays down when the step ends, so that a picture can be taken during the hold.
    // holding_ tells the next marks step to lift it first.
    Press(0, at(*m.hold));
    holding_ = true;
    Frame();
    Frame(true);
  }
  // Written without trailing zeros, so 120.0 is typed as "120".
  if (m.width) TypeInto("PhotoMarks/Panel/Width", fmt::format("{:g}", *m.width));
  if (m.confirm) {
    // This tap ends the step only if neither the dial nor the done button follows in the same
    // step.
    TapControl("PhotoMarks/Panel/Confirm", !m.facing && !m.done);
    platform::Node* facing = FindNode("PhotoMarks/Facing");
    // Whether the marks were accepted is read from the screen: the facing panel is shown only on
    // success.
    const bool solved = facing && facing->activeInHierarchy();
    platform::Node* message = FindNode("PhotoMarks/Panel/Message");
    const auto* text = message ? message->GetComponent<platform::Text>() : nullptr;
    const std::string shown = text && message->activeInHierarchy() ? text->plainText() : "";
    if (m.refused) {
      if (solved) throw StepFailure("the marks were taken, not refused with \"" + *m.refused + "\"");
      // The expected refusal may be just a part of the message shown.
      if (shown.find(*m.refused) == std::string::npos)
        throw StepFailure("the screen says \"" + shown + "\", not \"" + *m.refused + "\"");
    } else if (!solved) {
      throw StepFailure("the marks were refused: " + shown);
    } else if (const platform::ARProvider* still = app_.photoMode().provider()) {
      // The phone stands where the photo was taken from, its lens the photo's.
      platform::Camera& cam = phone();
      const platform::Pose pose = still->cameraPose();
      cam.node()->SetPosition(pose.position);
      cam.node()->SetRotation(pose.rotation);
      // Without a value from the provider the camera keeps its present field of view.
      if (const auto fov = still->VerticalFieldOfView(cam.pixelWidth, cam.pixelHeight))
        cam.fieldOfView = *fov;
    }
  }
  if (m.facing) {
    platform::Node* n = FindNode("PhotoMarks/Facing/Dial");
    auto* dial = n && n->activeInHierarchy() ? n->GetComponent<CompassDialView>() : nullptr;
    if (!dial) throw StepFailure("the facing dial is not shown");
    const float want = platform::math::Repeat360(*m.facing);
    const Vec2 from = dial->RimPoint(dial->value()), to = dial->RimPoint(want);
    // Along the rim, so that the needle follows the finger round.
    const int steps = FramesFor(0.3);
    const float a0 = dial->value();
    // Takes the shorter way round. With the dial at 350 and 10 wanted, the difference of -340
    // becomes 20, and the finger passes over 360 instead of going back almost a full turn.
    // RimPoint is therefore also given angles outside 0 to 360.
    float turn = want - a0;
    if (turn > 180.f) turn -= 360.f;
    if (turn < -180.f) turn += 360.f;
    Press(0, from);
    Frame();
    for (int i = 1; i <= steps; ++i) {
      Move(0, dial->RimPoint(a0 + turn * static_cast<float>(i) / static_cast<float>(steps)));
      Frame();
    }
    Release(0, to);
    Frame(!m.done);
    // Half a degree is allowed, since the value comes from a finger position on the rim.
    if (std::abs(dial->value() - want) > 0.5f)
      throw StepFailure(fmt::format("the dial shows {:.0f} degrees, not {:.0f}", dial->value(), want));
  }
  if (m.done) TapControl("PhotoMarks/Facing/Done");
}

void SessionDriver::Do(const SettingStep& s) {
  app_.settings().Set(s.key, s.text);
}

void SessionDriver::Run(const ScenarioStep& s) {
  // The visit needs a Do for each type in StepAction, so a step kind added there without one does
  // not compile.
  std::visit([this](const auto& step) { Do(step); }, s.action);
}

SessionResult SessionDriver::Play(const Scenario& scenario) {
  Begin(scenario);
  while (Next()) {
  }
  return End();
}

// Keeps a pointer to the scenario, which must stay alive and unchanged until End. The camera is
// set up before the first step, and the two picture flags are saved for End to restore. The
// picture and flip-book counts are not reset; they belong to the driver.
void SessionDriver::Begin(const Scenario& scenario) {
  result_ = SessionResult{};
  phone();
  playing_ = &scenario;
  nextStep_ = 0;
  wasAhead_ = pictureAhead_;
  wasOpen_ = openEnded_;
  openEnded_ = false;
}

// Plays one step and returns whether another is left. False therefore comes after the last step as
// well as after a failure; the ok field of the result tells them apart.
bool SessionDriver::Next() {
  if (!playing_ || !result_.ok || nextStep_ >= playing_->steps.size()) return false;
  const Scenario& scenario = *playing_;
  // Advanced before the step runs, so upcoming() then names the step after this one.
  const size_t i = nextStep_++;
  const ScenarioStep& step = scenario.steps[i];
  const std::string head = fmt::format("[{}/{}] {}", step.number, scenario.steps.size(), step.Describe());
  // Set before the step runs, because Frame reads it during the step.
  pictureAhead_ = PictureMayFollow(scenario, i);
  try {
    Run(step);
    ++result_.stepsRun;
    const auto& clock = app_.world().clock();
    progress(fmt::format("{}: ok (frame {}, {:.2f} s)", head, clock.frameCount, clock.time));
  } catch (const std::exception& e) {
    // Any standard exception ends the scenario, not only StepFailure. With ok false, Next plays
    // nothing more and upcoming() returns null until Begin is called again.
    result_.ok = false;
    result_.failedStep = step.number;
    result_.message = fmt::format("step {} ({}) failed: {}", step.number, step.Describe(), e.what());
    progress(head + ": FAILED: " + e.what());
    platform::LogLine("Scenario " + result_.message);
    return false;
  }
  return nextStep_ < scenario.steps.size();
}

// Null before Begin, after End, after a failure and when no step is left. The pointer goes into
// the caller's scenario.
const ScenarioStep* SessionDriver::upcoming() const {
  if (!playing_ || !result_.ok || nextStep_ >= playing_->steps.size()) return nullptr;
  return &playing_->steps[nextStep_];
}

// May follow a failure or come before the last step; it reports what has been played so far and
// lets go of the scenario.
SessionResult SessionDriver::End() {
  SessionResult r = result_;
  playing_ = nullptr;
  pictureAhead_ = wasAhead_;
  openEnded_ = wasOpen_;
  r.frames = app_.world().clock().frameCount;
  r.seconds = app_.world().clock().time;
  r.pictures = pictureCount_;
  r.picturesFolder = (out_ / "frames").string();
  r.flipbookFrames = flipbook_;
  if (const auto* shared = app_.recordedShares()) {
    const auto shown = [this](const std::filesystem::path& p) {
      const auto rel = p.lexically_proximate(out_);
      // A path inside the output folder is shortened to the part below it. One that would have to
      // climb out with ".." is shown as it was given.
      return (rel.empty() || *rel.begin() == ".." ? p : rel).string();
    };
    for (const auto& share : shared->shares())
      r.shares.push_back(shown(share.file) +
                         (share.copy.empty() ? " (no copy kept)" : " (kept as " + shown(share.copy) + ")"));
  }
  return r;
}

// Builds the text from its arguments alone. The pictures line is there even at zero, while
// flip-book, shares and failure lines appear only when there is something to tell.
std::string SessionDriver::Summary(const Scenario& scenario, const SessionResult& r) {
  // Names and messages from the scenario stay on their own line here and on the terminal.
  std::string s =
      fmt::format("Scenario {}: {}\n", platform::OneLine(scenario.name), r.ok ? "passed" : "FAILED");
  s += fmt::format("Steps: {} of {} done\n", r.stepsRun, scenario.steps.size());
  s += fmt::format("Frames: {} ({:.2f} s simulated)\n", r.frames, r.seconds);
  s += r.pictures ? fmt::format("Pictures: {} in {}\n", r.pictures, r.picturesFolder)
                  : std::string("Pictures: 0\n");
  if (r.flipbookFrames) s += fmt::format("Flip-book frames: {}\n", r.flipbookFrames);
  if (!r.shares.empty()) s += fmt::format("Shares: {}\n", r.shares.size());
  for (const auto& share : r.shares) s += "Shared: " + platform::OneLine(share) + "\n";
  if (!r.ok) s += platform::OneLine(r.message) + "\n";
  return s;
}

}  // namespace parvel
