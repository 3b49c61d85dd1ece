#pragma once
// The wall flow: find the ground, mark the first and the second wall point, measure the height.
// Each phase is its own instance of this screen, made from the current one; the application
// state of the phase tells the ground and wall what to do. Confirming the last phase places the
// product on the wall and hands over to the edit screen.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/subscriptions.h"
#include "platform/scene/task.h"
#include "ui/ui_view_controller.h"

namespace platform {
class ARSession;
class Button;
class Localization;
class PhotoRequest;
class Text;
}  // namespace platform

namespace parvel {

class AppController;
class AppState;
class GroundController;
class ProductController;
class SceneTime;
class TutorialStepModel;
class WallController;

class BuildWallViewController : public platform::ComponentOf<BuildWallViewController, UIViewController> {
 public:
  enum class Phase : int32_t {
    FindGround = 0,
    FindFirstPoint = 1,
    FindSecondPoint = 2,
    PlaceProduct = 3,
    Count = 4
  };

  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Remap(platform::Remapper& r) override;
  void Inject(platform::Container& c) override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnDidLoad() override;
  void OnDidAppear() override;

  void setDescription(const std::string& text);
  void setProgress(const std::string& text);
  Phase phase() const { return _phase; }
  void setPhase(Phase phase) { _phase = phase; }

  void OnNext();
  void OnBack();
  void OnHelp();

  bool lookingForGround() const { return _lookingForGround; }

  // Hint cycle on the frame clock: hidden this long, then shown this long, again and again.
  static constexpr double kHintWaitSeconds = 15.0;
  static constexpr double kHintShowSeconds = 6.0;
  // The confirm button of the height phase needs more than this (metres).
  static constexpr float kMinimumHeight = 0.5f;
  // The wall must be at least as wide as the narrowest size of the product chosen (metres; 0
  // without a product).
  float MinimumWallWidth() const;
  bool WallWideEnough() const;

  const platform::Node* _editProductViewCotrnollerPrefab = nullptr;
  const platform::Node* _helpViewControllerPrefab = nullptr;
  const platform::Node* _helpViewIconControllerPrefab = nullptr;
  platform::Text* _hintTMText = nullptr;
  platform::Text* _progressTMText = nullptr;
  platform::Button* _doneButton = nullptr;
  platform::Node* _moveYourPhoneHintAnimator = nullptr;
  platform::Node* _adjustHeightHintAnimator = nullptr;
  std::vector<const AppState*> _phaseAppStates;
  const TutorialStepModel* _tutorialStepFindGround = nullptr;
  const TutorialStepModel* _tutorialStepPlaceProduct = nullptr;
  const TutorialStepModel* _tutorialStepEditProduct = nullptr;
  SceneTime* _sceneTime = nullptr;  // none: a reopened design keeps the hour it finds
  const TutorialStepModel* _tutorialStepPlacePoint = nullptr;
  platform::Node* GroundHint = nullptr;
  // "No AR? Use a photo instead", while the ground is looked for.
  platform::Node* _usePhoto = nullptr;
  // The photo offered first, where a photo is the way in (a phone without AR); optional.
  platform::Node* _usePhotoFirst = nullptr;
  // Where a photo opened meanwhile is marked.
  const platform::Node* _photoMarksViewControllerPrefab = nullptr;
  platform::Node* ButtonHint = nullptr;
  // Shown while the second point is too close to the first; its text names the width needed.
  platform::Node* _narrowWallHint = nullptr;
  bool forceShowTutorial = true;

 protected:
  void RegisterOperations(platform::UiOperations& ops) override;

 private:
  BuildWallViewController* NewInstance(const char* hintTerm, const char* progressTerm, Phase phase);
  BuildWallViewController* PrepareFindFirstPoint();
  BuildWallViewController* PreparePlaceProduct();
  UIViewController* PrepareEditProduct();
  bool Due(const TutorialStepModel* step) const;
  // A help screen configured with the step, marked seen, leading to `next`.
  UIViewController* InsertHelp(const platform::Node* prefab, const TutorialStepModel* step,
                               UIViewController* next);
  void HandleFoundNewGround();
  bool PhotoFirst() const;
  void HandlePhotoOpened();
  void SubscribeGround();
  void UnsubscribeGround();
  // An automatic advance that the navigation throttle would drop waits for it to open.
  void AdvanceWhenFree();
  void ShowButton(bool shown, bool pressable);
  void ShowNarrowWallHint(bool shown);
  void PlaceProduct();
  bool ReopeningOnPhoto() const;
  platform::Task HintCycle(platform::Node* hint);
  const AppState* PhaseState(Phase phase) const;
  std::string Term(const char* key) const;

  AppController* _appController = nullptr;
  platform::ARSession* _session = nullptr;
  GroundController* _groundController = nullptr;
  ProductController* _productController = nullptr;
  WallController* _wallController = nullptr;
  platform::Localization* _localization = nullptr;
  platform::PhotoRequest* _photoRequest = nullptr;
  Phase _phase = Phase::FindGround;
  bool _lookingForGround = false;
  platform::Subscriptions ground_;
  platform::Subscriptions photoOpened_;  // while the ground is looked for
  bool _photoPending = false;            // a photo opened here goes to its marking screen
  int _advanceTask = 0;
};

}  // namespace parvel
