#pragma once
// The product screen, the app's main screen once the product stands on the wall: the AR view
// with a tab bar whose pages open one at a time over it, a camera button that takes a captioned
// screenshot (album, file, then an offer to share it), a tool button and a tap on the product
// back to editing, a help button, and a first-run hint to tap the product.
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/runtime/subscriptions.h"
#include "platform/scene/task.h"
#include "ui/ui_tab_view_controller.h"

namespace platform {
class Camera;
class DataFolder;
class DeploymentSettings;
class DeviceClock;
class Gallery;
class Localization;
class Physics;
class RawImage;
class RenderSystem;
class Screen;
class ShareSheet;
class Text;
class TouchInput;
struct RgbImage;
struct Texture;
}  // namespace platform

namespace parvel {

class AnalyticsTrackingController;
class AppController;
class AppState;
class ProductController;
class SceneTime;
class TabBarItemView;
class TutorialStepModel;
class WallController;

class ProductTabViewController : public platform::ComponentOf<ProductTabViewController, UITabViewController> {
 public:
  static constexpr const char* kScreenshotFileName = "Image.png";
  static constexpr const char* kAlbum = "Parvel";
  // The height of the bar over the top of the screens (canvas units).
  static constexpr float kTopBarHeight = 170.f;

  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Remap(platform::Remapper& r) override;
  void Inject(platform::Container& c) override;
  void ManualStart() override;
  void OnDidAppear() override;
  // What changed here (model, colours, movements, hour) goes into the kept design.
  void OnWillDissappear() override;
  void OnDisable() override;
  // With a page open, the view is framed in the part of the screen above it.
  void Update() override;
  // The lens shift of the view that centres it between the open page and the safe area's top
  // (0 without an open page).
  float FramingShift() const;

  void ToggleTab(int idx);
  void CloseCurrentTab();
  void OnToolIcon();
  void OnInvisibleToolIcon();
  void OnCameraIcon();
  void OnShareScreenshot();
  // The design as a link to the page ("?design="), beside the picture; shown only where the
  // deployment names the page (Share.designPageUrl).
  void OnShareDesignLink();
  std::string DesignLink() const;
  void OnCloseScreenshot();
  void OnHelp();

  std::filesystem::path screenshotFilePath() const;
  const std::shared_ptr<platform::Texture>& sshotTexture() const { return _sshotTexture; }
  bool screenshotRunning() const { return _screenshotRunning; }
  // Once per app run, whatever the screen instance: the flag lives with the navigation.
  bool hintSeen() const;

  std::vector<TabBarItemView*> _tabBarItemViews;
  const platform::Node* _helpViewControllerPrefab = nullptr;
  const TutorialStepModel* _tapToEditTutorial = nullptr;
  const AppState* _idleAppState = nullptr;
  std::vector<platform::Node*> _hideOnScreenshot;
  platform::Node* _watermark = nullptr;
  platform::RawImage* _shareScreenLayer = nullptr;
  platform::Node* _shareLinkButton = nullptr;  // optional
  platform::Text* _productFamilyText = nullptr;
  platform::Text* _productText = nullptr;
  platform::Text* _colorText = nullptr;
  platform::Node* _hintTapToEdit = nullptr;
  const platform::Node* _blinkPrefab = nullptr;
  const SceneTime* _sceneTime = nullptr;

 protected:
  void RegisterOperations(platform::UiOperations& ops) override;

 private:
  platform::Subscriptions tabs_;  // to the tab bar items
  bool ValidTab(int idx) const;
  void SetItemSelected(int idx, bool selected);
  bool* HintSeenFlag() const;
  void ShowControls(bool shown);
  platform::Task HintTask();
  platform::Task ScreenshotTask();
  void SaveScreenshot(const platform::RgbImage& picture);
  void KeepDesign(const platform::RgbImage* picture);

  AppController* _appController = nullptr;
  ProductController* _productController = nullptr;
  platform::Camera* _sessionCamera = nullptr;
  AnalyticsTrackingController* _analyticsTrackingController = nullptr;
  platform::TouchInput* _touchInput = nullptr;
  platform::Physics* _physics = nullptr;
  platform::Localization* _localization = nullptr;
  platform::DataFolder* _dataFolder = nullptr;
  platform::RenderSystem* _renderSystem = nullptr;
  platform::Gallery* _gallery = nullptr;
  platform::ShareSheet* _shareSheet = nullptr;
  const platform::Screen* _screen = nullptr;
  WallController* _wallController = nullptr;
  const platform::DeploymentSettings* _deploymentSettings = nullptr;
  platform::DeviceClock* _clock = nullptr;
  std::shared_ptr<platform::Texture> _sshotTexture;
  bool _screenshotRunning = false;
};

}  // namespace parvel
