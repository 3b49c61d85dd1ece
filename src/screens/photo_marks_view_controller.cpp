/*
 * Leads through two steps on one screen, marking the wall and then setting its facing, with the
 * active panel as the record of which step is on. Update polls for a new photo and for changed
 * marks, so texts and buttons follow without listening to the marks view. OnConfirm hands marks
 * and width to the photo marking and, if they are accepted, switches to the facing panel.
 * OnFacingDone stores the direction and moves on to the screen given by setOpenViewAfter, or back.
 */
#include "screens/photo_marks_view_controller.h"

#include <cmath>
#include <functional>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "platform/content/load_context.h"
#include "platform/di/container.h"
#include "platform/log/log.h"
#include "platform/photo/photo.h"
#include "platform/photo/photo_marking.h"
#include "platform/photo/wall_solve.h"
#include "platform/runtime/world.h"
#include "platform/scene/node.h"
#include "platform/scene/remapper.h"
#include "platform/scene/task.h"
#include "platform/services/localization.h"
#include "platform/text/numbers.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_operations.h"
#include "screens/compass_dial_view.h"
#include "screens/photo_marks_view.h"
#include "screens/screen_services.h"
#include "state/app_controller.h"
#include "ui/ui_flow_controller.h"

namespace parvel {

using A = UIViewControllerAnimation;

namespace {
// Indexed by the number of marks set: 0 to 3 ask for the next one, 4 says they are complete.
const char* const kMarkTerms[] = {"PHOTO_MARK_FOOT_LEFT", "PHOTO_MARK_FOOT_RIGHT", "PHOTO_MARK_TOP_RIGHT",
                                  "PHOTO_MARK_TOP_LEFT", "PHOTO_MARKS_DONE"};
// Indexed by CompassDialView::DirectionIndex, so the order must match it.
const char* const kDirectionTerms[] = {"COMPASS_N", "COMPASS_NE", "COMPASS_E", "COMPASS_SE",
                                       "COMPASS_S", "COMPASS_SW", "COMPASS_W", "COMPASS_NW"};
const platform::Vec4 kFaultColor{1.f, 0.62f, 0.55f, 1.f};
const platform::Vec4 kNoteColor{0.96f, 0.96f, 0.96f, 1.f};
}  // namespace

void PhotoMarksViewController::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  _appState = ctx.OptionalAssetRef<AppState>(j, "_appState");
  ctx.ComponentRef(j, "_marksView", _marksView);
  ctx.ComponentRef(j, "_stepText", _stepText);
  ctx.ComponentRef(j, "_widthField", _widthField);
  ctx.ComponentRef(j, "_messageText", _messageText);
  ctx.ComponentRef(j, "_confirmButton", _confirmButton);
  ctx.ComponentRef(j, "_undoLabel", _undoLabel);
  ctx.NodeRef(j, "_markingPanel", _markingPanel);
  ctx.NodeRef(j, "_facingPanel", _facingPanel);
  ctx.ComponentRef(j, "_dial", _dial);
  ctx.ComponentRef(j, "_facingText", _facingText);
  ctx.ComponentRef(j, "_heightText", _heightText);
}

// Covers the references to components and nodes; _appState is an asset and is left as it is.
void PhotoMarksViewController::Remap(platform::Remapper& r) {
  r(_marksView);
  r(_stepText);
  r(_widthField);
  r(_messageText);
  r(_confirmButton);
  r(_undoLabel);
  r(_markingPanel);
  r(_facingPanel);
  r(_dial);
  r(_facingText);
  r(_heightText);
}

// The last two may be null. ShowPhoto tests for that, while the other uses go through Require.
void PhotoMarksViewController::Inject(platform::Container& c) {
  c.Resolve(_appController);
  _localization = c.TryResolve<platform::Localization>();
  _photoMarking = c.TryResolve<platform::PhotoMarking>();
}

void PhotoMarksViewController::RegisterOperations(platform::UiOperations& ops) {
  ops.On("OnUndo", [this] { OnUndo(); })
      .On("OnConfirm", [this] { OnConfirm(); })
      .On("OnFacingBack", [this] { OnFacingBack(); })
      .On("OnFacingDone", [this] { OnFacingDone(); });
}

std::string PhotoMarksViewController::Term(const std::string& key) const {
  return Require(_localization, "photo marks", "localization").Translate(key);
}

void PhotoMarksViewController::OnDidLoad() {
  UIViewController::OnDidLoad();
  _shownPhoto = nullptr;
  // Clears the target, so setOpenViewAfter has to be called after this has run.
  _openViewAfter = nullptr;
  // No real count is 5, so the next ShowStep sees a change and writes its texts.
  _shownMarks = 5;
}

void PhotoMarksViewController::OnEnable() {
  if (_dial) dial_ += _dial->onValueChanged.Subscribe([this](float degrees) { ShowFacing(degrees); });
}

void PhotoMarksViewController::Open(UIViewController& from, const platform::Node* prefab,
                                    UIViewController* next) {
  // Captures `from` by reference and may run frames later; the waiting task is started on `from`
  // itself.
  auto push = [&from, prefab, next] {
    auto* screen = dynamic_cast<PhotoMarksViewController*>(from.LoadViewController(prefab));
    if (!screen) throw std::runtime_error("photo marks: the template is not a photo marking screen");
    // Set before the push, so the screen knows where to go on by the time it appears.
    screen->setOpenViewAfter(next);
    from.PushViewController(screen, A::hideDown(), A::showFromBottom());
  };
  UIFlowController* flow = from.flowController();
  if (!flow || !flow->throttled()) return push();
  // The screen that has just appeared armed the throttle itself; the push would be dropped.
  from.StartTask([](UIFlowController* f, std::function<void()> go) -> platform::Task {
    // The flow and the push come in as parameters, not captures: a coroutine keeps its parameters
    // in its own frame, while captures would die with the temporary lambda.
    co_await platform::WaitUntil([f] { return !f->throttled(); });
    go();
  }(flow, push));
}

void PhotoMarksViewController::ShowPhoto() {
  const platform::Photo* photo = _photoMarking ? _photoMarking->photo() : nullptr;
  // Back from another screen the marks stay; a new photo starts afresh.
  if (!photo || photo == _shownPhoto) return;
  _shownPhoto = photo;
  _marksView->SetPhoto(*photo);
  // The facing step switches the marks off, so a photo arriving then has to switch them on again
  // and bring back the marking panel.
  _marksView->SetInteractable(true);
  ShowPanel(_markingPanel);
  ShowMessage("", false);
}

void PhotoMarksViewController::OnWillAppear() {
  UIViewController::OnWillAppear();
  ShowPhoto();
  ShowStep();
}

void PhotoMarksViewController::OnDidAppear() {
  UIViewController::OnDidAppear();
  if (_appState) _appController->ChangeState(_appState);
}

void PhotoMarksViewController::OnDisable() {
  dial_.Clear();
}

bool PhotoMarksViewController::askingFacing() const {
  return _facingPanel && _facingPanel->activeSelf();
}

void PhotoMarksViewController::ShowStep() {
  // While the facing is asked the line shows the height measured.
  if (askingFacing()) return;
  const size_t n = _marksView->marks().size();
  // This runs every frame; terms are translated and set only when the count has changed.
  if (n != _shownMarks) {
    _shownMarks = n;
    _stepText->SetText(Term(kMarkTerms[std::min<size_t>(n, 4)]));
    // Without marks OnUndo leaves the screen, so the label says back instead of undo.
    if (_undoLabel) _undoLabel->SetText(Term(n ? "PHOTO_UNDO" : "PHOTO_BACK"));
  }
  if (_confirmButton) _confirmButton->SetInteractable(_marksView->complete());
  // A refusal speaks of the marks it was given: once they move it no longer holds.
  if (!_faultMarks.empty() && _marksView->marks() != _faultMarks) ShowMessage("", false);
}

void PhotoMarksViewController::Update() {
  ShowPhoto();
  ShowStep();
}

void PhotoMarksViewController::ShowMessage(const std::string& text, bool fault) {
  if (!_messageText) return;
  _messageText->SetText(text);
  _messageText->color = fault ? kFaultColor : kNoteColor;
  // A fault remembers the marks it was shown for, so ShowStep can drop it once they differ. A
  // plain note leaves the list empty and is not dropped that way.
  _faultMarks = fault ? _marksView->marks() : std::vector<glm::dvec2>{};
}

// Spaces go first, wherever they stand: "350,5 cm" becomes "350.5cm" and then 350.5. The range is
// not checked here, the number goes to Mark as it is.
std::optional<double> PhotoMarksViewController::ParseWidth(const std::string& typed) {
  // A decimal comma as typed on a German keyboard, a unit typed along; nothing else.
  std::string text;
  for (char c : typed) {
    if (c == ' ') continue;
    text += c == ',' ? '.' : c;
  }
  if (text.size() > 3 && text.ends_with("cm")) text.resize(text.size() - 2);
  return platform::ParseInvariantDouble(text);
}

void PhotoMarksViewController::OnUndo() {
  if (_marksView->marks().empty()) {
    // Given up: the flow this screen would have opened goes, and its bars with it.
    if (UIViewController* next = std::exchange(_openViewAfter, nullptr)) {
      if (world()) world()->Release(next->node());
      HideOverlayViewController(A::hideUp());
      HideUnderlayViewController();
    }
    PopViewController(A::hideDown(), A::showFromBottom());
    return;
  }
  _marksView->RemoveLastMark();
  ShowMessage("", false);
  ShowStep();
}

void PhotoMarksViewController::OnConfirm() {
  if (!_marksView->complete()) return;
  auto& marking = Require(_photoMarking, "photo marks", "photo mode");
  // Read before Mark is called, so a missing width leaves the photo marking untouched.
  const std::optional<double> width = ParseWidth(_widthField->text());
  if (!width) {
    ShowMessage(Term("PHOTO_WIDTH_MISSING"), true);
    return;
  }
  // An empty string means the wall was accepted; other text is the reason, shown inside the
  // translated message.
  const std::string refusal = marking.Mark(_marksView->quad(), *width);
  if (!refusal.empty()) {
    ShowMessage(
        Require(_localization, "photo marks", "localization").Format("PHOTO_REFUSED", {{"reason", refusal}}),
        true);
    return;
  }
  ShowMessage("", false);
  const platform::WallSolve* solve = marking.solve();
  if (_heightText && solve) {
    // Metres to whole centimetres: 2.437 shows as 244 cm.
    const long cm = std::lround(solve->wallHeight * 100.0);
    _heightText->SetText(Require(_localization, "photo marks", "localization")
                             .Format("PHOTO_HEIGHT", {{"height", std::to_string(cm) + " cm"}}));
  }
  ShowPanel(_facingPanel);
  // The marks stay as they were solved while the facing is asked; OnFacingBack frees them again.
  _marksView->SetInteractable(false);
  const float facing = marking.DefaultFacing();
  if (_dial) _dial->SetValue(facing);
  // Written directly too, so the text does not depend on SetValue raising a change. It reads the
  // dial back, so both show the same value.
  ShowFacing(_dial ? _dial->value() : facing);
}

void PhotoMarksViewController::ShowFacing(float degrees) {
  if (!_facingText) return;
  // The remainder comes after rounding: 359.6 rounds to 360 and shows as 0. The direction name is
  // taken from the unrounded angle.
  const int d = static_cast<int>(std::lround(degrees)) % 360;
  _facingText->SetText(
      Require(_localization, "photo marks", "localization")
          .Format("PHOTO_FACING_VALUE",
                  {{"direction", Term(kDirectionTerms[CompassDialView::DirectionIndex(degrees)])},
                   {"degrees", std::to_string(d)}}));
}

void PhotoMarksViewController::OnFacingBack() {
  ShowPanel(_markingPanel);
  _marksView->SetInteractable(true);
  // The count is usually still 4, so this forces ShowStep to write the step and undo texts again.
  _shownMarks = 5;
  ShowStep();
}

// Shows one panel and hides the other; null hides both and leaves the photo's area alone.
void PhotoMarksViewController::ShowPanel(platform::Node* panel) {
  if (_markingPanel) _markingPanel->SetActive(panel == _markingPanel);
  if (_facingPanel) _facingPanel->SetActive(panel == _facingPanel);
  // The photo shrinks to the room above the panel, so the whole rectangle stays in view.
  auto* area = _marksView->GetComponent<platform::RectTransform>();
  const auto* shown = panel ? panel->GetComponent<platform::RectTransform>() : nullptr;
  if (area && shown) {
    // The panel's height becomes the lower offset of the photo: a panel 300 high lifts its bottom
    // edge to 300. The marks view fits the photo to the new area in its next Layout.
    area->SetOffsetMin(platform::Vec2(area->offsetMin().x, shown->sizeDelta().y));
    _marksView->viewport().Reset();
  }
}

void PhotoMarksViewController::OnFacingDone() {
  auto& marking = Require(_photoMarking, "photo marks", "photo mode");
  // Stored before navigation starts, so the next screen finds the facing set. Without a dial the
  // marking keeps its own.
  if (_dial) marking.SetFacing(_dial->value());
  platform::LogLine(fmt::format("Photo wall faces {:.0f} degrees", _dial ? _dial->value() : 0.f));
  _appController->SetTransitionalState();
  // The exchange empties the member as it hands the screen over, so it is opened once.
  if (_openViewAfter)
    ReplaceViewController(std::exchange(_openViewAfter, nullptr), A::hideDown(), A::showFromBottom());
  else
    PopViewController(A::hideDown(), A::showFromBottom());
}

}  // namespace parvel
