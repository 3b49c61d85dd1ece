#pragma once
// A tutorial: title, text, a picture or a short clip, and a confirm button that stays locked for
// a while on the first showing of a clip. Confirming closes it or replaces it with the screen
// prepared to follow it.
#include <memory>
#include <optional>
#include <string>

#include "app/tutorial_step_model.h"
#include "ui/ui_view_controller.h"

namespace platform {
class AssetDatabase;
class Button;
class Image;
class Sprite;
class Text;
class VideoClip;
class VideoPlayer;
}  // namespace platform

namespace parvel {

class AnalyticsTrackingController;
class AppController;
class AppState;

class TutorialViewController : public platform::ComponentOf<TutorialViewController, UIViewController>,
                               public TutorialView {
 public:
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Remap(platform::Remapper& r) override;
  void Inject(platform::Container& c) override;
  void OnWillAppear() override;
  void OnDidAppear() override;
  void OnWillDissappear() override;
  void OnDestroy() override;

  // What the step model fills (ConfigureView).
  void SetTitle(const std::string& text) override;
  void SetTutorialAppState(const AppState* state) override { _tutorialAppState = state; }
  void SetDescription(const std::string& text) override;
  void SetDoneText(const std::string& text) override;
  void SetFirstView(bool value) override { firstView = value; }
  void SetUnlockConfirmAfterTime(float seconds) override { unlockConfirmAfterTime = seconds; }
  // Clip and picture by asset id; an unknown id is an error.
  void SetVideoClip(const std::optional<std::string>& clip) override;
  void SetIllustration(const std::string& picture) override;

  const AppState* TutorialAppState() const { return _tutorialAppState; }
  void setVideoClip(const platform::VideoClip* clip) { _videoClip = clip; }
  void setIllustration(const platform::Sprite* sprite);
  UIViewController* openViewAfter() const;
  void setOpenViewAfter(UIViewController* screen);

  void ConfigureVideoIllustration();
  void SetConfirmButtonEnabled(bool isConfirmEnabled);
  void EnableConfirmButton() { SetConfirmButtonEnabled(true); }
  void OnDone();

  platform::Image* _illustration = nullptr;
  platform::VideoPlayer* _videoPlayer = nullptr;
  platform::Text* _titleText = nullptr;
  platform::Text* _descriptionText = nullptr;
  platform::Text* _doneText = nullptr;
  platform::Button* _confirmButton = nullptr;
  float unlockConfirmAfterTime = 0.f;
  bool firstView = false;

 protected:
  void RegisterOperations(platform::UiOperations& ops) override;

 private:
  const AppState* _tutorialAppState = nullptr;
  const platform::VideoClip* _videoClip = nullptr;
  UIViewController* _openViewAfter = nullptr;
  std::weak_ptr<void> _openViewAfterLife;
  AppController* _appController = nullptr;
  AnalyticsTrackingController* _analyticsTrackingController = nullptr;
  platform::AssetDatabase* _assets = nullptr;
};

// Loads a tutorial screen from a template that must make one.
TutorialViewController* LoadTutorialViewController(UIViewController& opener, const platform::Node* prefab);

}  // namespace parvel
