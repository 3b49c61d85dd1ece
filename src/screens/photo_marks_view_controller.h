#pragma once
// Marking the wall on a photo: the customer taps the four marks, types the width between the
// foot marks (a photo has no other scale) and confirms; marks that make no wall are refused with
// the fault named and the screen stays for mending them. After the solve it shows the height it
// measured and asks once which way the wall faces, then the flow goes on.
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/runtime/subscriptions.h"
#include "ui/ui_view_controller.h"

namespace platform {
class Button;
class InputField;
class Localization;
class PhotoMarking;
struct Photo;
class Text;
}  // namespace platform

namespace parvel {

class AppController;
class AppState;
class CompassDialView;
class PhotoMarksView;

class PhotoMarksViewController : public platform::ComponentOf<PhotoMarksViewController, UIViewController> {
 public:
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Remap(platform::Remapper& r) override;
  void Inject(platform::Container& c) override;
  void OnDidLoad() override;
  void OnWillAppear() override;
  void OnDidAppear() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Shows the marking screen of `prefab` over `from` as soon as the navigation throttle lets it;
  // `next` as with setOpenViewAfter.
  static void Open(UIViewController& from, const platform::Node* prefab, UIViewController* next = nullptr);
  // Where the flow goes once the facing is set; none: back to the screen below.
  void setOpenViewAfter(UIViewController* next) { _openViewAfter = next; }

  void OnUndo();
  void OnConfirm();
  void OnFacingBack();
  void OnFacingDone();
  bool askingFacing() const;

  // The width typed, in cm; none when it is no number.
  static std::optional<double> ParseWidth(const std::string& text);

  const AppState* _appState = nullptr;
  PhotoMarksView* _marksView = nullptr;
  platform::Text* _stepText = nullptr;
  platform::InputField* _widthField = nullptr;
  platform::Text* _messageText = nullptr;
  platform::Button* _confirmButton = nullptr;
  platform::Text* _undoLabel = nullptr;
  platform::Node* _markingPanel = nullptr;
  platform::Node* _facingPanel = nullptr;
  CompassDialView* _dial = nullptr;
  platform::Text* _facingText = nullptr;
  platform::Text* _heightText = nullptr;

 protected:
  void RegisterOperations(platform::UiOperations& ops) override;

 private:
  void ShowPhoto();
  void ShowPanel(platform::Node* panel);
  void ShowStep();
  void ShowFacing(float degrees);
  void ShowMessage(const std::string& text, bool fault);
  std::string Term(const std::string& key) const;

  AppController* _appController = nullptr;
  platform::Localization* _localization = nullptr;
  platform::PhotoMarking* _photoMarking = nullptr;
  const platform::Photo* _shownPhoto = nullptr;
  UIViewController* _openViewAfter = nullptr;
  size_t _shownMarks = 5;
  std::vector<glm::dvec2> _faultMarks;  // the marks a shown fault was about
  platform::Subscriptions dial_;  // while shown
};

}  // namespace parvel
