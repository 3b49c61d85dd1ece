#pragma once
// The edit screen: the product controller moves and scales the product by touch while this
// screen holds the product-editing state. It shows the product's size in centimetres, a depth
// slider where the family has a depth, lets the user drag either wall point again, and plays a
// first-time hint sequence once per run. Done opens the product screen.
#include "platform/math/math.h"
#include "platform/runtime/subscriptions.h"
#include "platform/scene/task.h"
#include "ui/ui_view_controller.h"

namespace platform {
class Animator;
class Button;
class Camera;
class InputField;
class DataFolder;
class DeviceClock;
class Localization;
class Slider;
class Text;
class TouchInput;
}  // namespace platform

namespace parvel {

class AppController;
class AppState;
class ProductController;
class SceneTime;
class TutorialStepModel;
class WallController;
class WallPointButton;

class EditProductViewController : public platform::ComponentOf<EditProductViewController, UIViewController> {
 public:
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Remap(platform::Remapper& r) override;
  void Inject(platform::Container& c) override;
  void ManualStart() override;
  void Update() override;
  void OnDisable() override;
  void OnWillAppear() override;
  void OnDidAppear() override;
  void OnWillDissappear() override;

  void OnDone();
  void OnEditFirstWallPoint();
  void OnEditSecondWallPoint();
  void OnHelp();
  void OnChangeDepth(float valueZ);
  void HandleWallPointsChanged(platform::Vec3 firstPoint, platform::Vec3 secondPoint);
  void HidePinchToScaleHint();

  float horizontalProductPosition() const { return _horizontalProductPosition; }
  bool isEditingWallPoints() const { return _isEditingWallPoints; }
  // Where a position lies along the wall's foot from the first point (0) to the second (1).
  static float FractionAlongWall(platform::Vec3 first, platform::Vec3 second, platform::Vec3 at);
  // The first-time hints run once per app run, whatever the screen instance: the flag lives
  // with the navigation, which lasts the run.
  bool hintSeen() const;

  const platform::Node* _productTabViewController = nullptr;
  const AppState* _editProductState = nullptr;
  const AppState* _editFirstWallPointState = nullptr;
  const AppState* _editSecondWallPointState = nullptr;
  platform::Slider* _depthSlider = nullptr;
  platform::Node* _whiteBox = nullptr;
  platform::Button* _doneEditButton = nullptr;
  platform::Animator* _pinchToScaleHintAnimator = nullptr;
  platform::Node* _firstPointButtonRectTransform = nullptr;
  platform::Node* _secondPointButtonRectTransform = nullptr;
  platform::Node* _doneEditWallPointButton = nullptr;
  const platform::Node* _helpViewControllerPrefab = nullptr;
  const TutorialStepModel* _tutorialStepEditProduct = nullptr;
  platform::Text* _textValueWidth = nullptr;
  platform::Text* _textValueHeight = nullptr;
  platform::Text* _textValueDepth = nullptr;
  platform::Node* _dimensionWidth = nullptr;
  platform::Node* _dimensionHeigth = nullptr;
  platform::Node* _dimensionDepth = nullptr;
  platform::Node* _hintScale = nullptr;
  platform::Node* _hintBack = nullptr;
  platform::Node* _sideSliderHint = nullptr;
  // Says what the wall-point buttons do; shown with them.
  platform::Node* _wallPointsHint = nullptr;
  // The read-outs open a number field in cm (a size from a tape measure); the note says how sure
  // each shown size is: the phone's band, or that it was typed.
  platform::InputField* _widthField = nullptr;
  platform::InputField* _heightField = nullptr;
  platform::InputField* _depthField = nullptr;
  platform::Text* _sizeNote = nullptr;

  const SceneTime* _sceneTime = nullptr;

  void OnTypedSize(int axis, const std::string& text);
  // Keeps the fitted product as a design in the data folder; refitting it in the same run
  // updates that design.
  void KeepDesign();
  // "Width 300 cm ± 15 cm, measured by the phone" or "Width 300 cm, as typed", one line a row.
  std::string SizeNote() const;
  bool rowShown(int axis) const;

 protected:
  void RegisterOperations(platform::UiOperations& ops) override;

 private:
  bool* HintSeenFlag() const;
  void PrepareEditWallPoint();
  void OnDoneEditWallPoint();
  void ShowWallPointButtons(bool shown);
  void SetPinchHintHidden(bool hidden);
  platform::Task FullHintSequence();
  platform::Task HintSequenceWithoutSidePanel();

  AppController* _appController = nullptr;
  ProductController* _productController = nullptr;
  WallController* _wallController = nullptr;
  platform::TouchInput* _touchInput = nullptr;
  platform::Camera* _camera = nullptr;
  const platform::Localization* _localization = nullptr;
  const platform::DataFolder* _dataFolder = nullptr;
  const platform::DeviceClock* _clock = nullptr;
  bool _fieldFocused[3] = {false, false, false};
  int _noteKey[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
  float _horizontalProductPosition = 0.5f;
  bool _isEditingWallPoints = false;
  platform::Subscriptions whileShown_;
  platform::Subscriptions pinch_;  // until the first pinch hides its hint
  platform::Subscriptions controls_;
  bool _settingUpSlider = false;
};

}  // namespace parvel
