/*
 * Runs the product screen: it opens and closes tab pages from the bar, moves the camera picture
 * into the space a page leaves free, shows a hint, and makes pictures and links of the design. A
 * picture starts at OnCameraIcon, whose task hides the controls, shows the caption, waits for a
 * drawn frame, captures and saves it, and then shows the share layer until OnCloseScreenshot
 * restores the screen. _screenshotRunning keeps a second task from starting meanwhile. The design
 * is stored both with each picture and when the screen is left.
 */
#include "screens/product_tab_view_controller.h"

#include <algorithm>
#include <cmath>

#include <stdexcept>

#include "analytics/analytics_tracking_controller.h"
#include "app/tutorial_step_model.h"
#include "ar/wall_controller.h"
#include "designs/current_design.h"
#include "platform/content/load_context.h"
#include "platform/device/device_clock.h"
#include "platform/di/container.h"
#include "platform/input/touch_input.h"
#include "platform/log/log.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/png.h"
#include "platform/render/render_system.h"
#include "platform/runtime/world.h"
#include "platform/scene/node.h"
#include "platform/scene/remapper.h"
#include "platform/services/gallery.h"
#include "platform/services/localization.h"
#include "platform/services/share_sheet.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/deployment_settings.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_operations.h"
#include "product/product_controller.h"
#include "resellers/order_mail.h"
#include "screens/design_session.h"
#include "screens/screen_services.h"
#include "screens/tutorial_view_controller.h"
#include "state/app_controller.h"
#include "sun/scene_time.h"
#include "ui/tab_bar_item_view.h"
#include "ui/ui_flow_controller.h"

namespace parvel {

using A = UIViewControllerAnimation;

namespace {

// The per-run flag of the tap-to-edit hint, kept on the navigation's node.
struct ProductTabHintFlag : platform::ComponentOf<ProductTabHintFlag> {
  bool seen = false;
};

// Accepts null so that optional nodes, such as the hint or the link button, can be passed without
// a test at each call.
void SetShown(platform::Node* node, bool shown) {
  if (node) node->SetActive(shown);
}

constexpr float kProductRayLength = 1000.f;

// Clears a screen's flag when a task ends however it ends (done, failed or stopped), unless the
// screen is gone by then.
struct ClearOnExit {
  std::weak_ptr<void> life;
  bool* flag;
  ~ClearOnExit() {
    if (!life.expired()) *flag = false;
  }
};

}  // namespace

void ProductTabViewController::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  UITabViewController::Load(j, ctx);
  ctx.ComponentRefList(j, "_tabBarItemViews", _tabBarItemViews);
  _helpViewControllerPrefab = ctx.TemplateRef(j, "_helpViewControllerPrefab");
  _tapToEditTutorial = ctx.AssetRef<TutorialStepModel>(j, "_tapToEditTutorial");
  _idleAppState = ctx.AssetRef<AppState>(j, "_idleAppState");
  const auto hidden = ctx.Optional<std::vector<std::string>>(j, "_hideOnScreenshot", {});
  const std::string field = ctx.FieldPath("_hideOnScreenshot");
  const std::string file = ctx.file();
  // The paths can be looked up only from the root node that the deferred step receives, so the
  // list is captured by value until then. One path that finds no node fails the load, so the list
  // holds no null entries.
  ctx.Defer([this, hidden, field, file](platform::Node& root) {
    _hideOnScreenshot.clear();
    for (const auto& path : hidden) {
      platform::Node* n = root.Find(path);
      if (!n) throw platform::ContentError(file, field, "no node at path '" + path + "'");
      _hideOnScreenshot.push_back(n);
    }
  });
  ctx.NodeRef(j, "_watermark", _watermark);
  ctx.ComponentRef(j, "_shareScreenLayer", _shareScreenLayer);
  ctx.NodeRef(j, "_shareLinkButton", _shareLinkButton, false);
  ctx.ComponentRef(j, "_productFamilyText", _productFamilyText);
  ctx.ComponentRef(j, "_productText", _productText);
  ctx.ComponentRef(j, "_colorText", _colorText);
  ctx.NodeRef(j, "_hintTapToEdit", _hintTapToEdit, false);
  _blinkPrefab = ctx.TemplateRef(j, "_blinkPrefab", false);
  _sceneTime = ctx.OptionalAssetRef<SceneTime>(j, "_sceneTime");
}

void ProductTabViewController::Remap(platform::Remapper& r) {
  UITabViewController::Remap(r);
  // The loops take each pointer by reference, since the remapper has to overwrite the element in
  // the vector; a plain copy would leave the old pointer in place.
  for (auto*& item : _tabBarItemViews) r(item);
  for (auto*& n : _hideOnScreenshot) r(n);
  r(_watermark);
  r(_shareScreenLayer);
  r(_shareLinkButton);
  r(_productFamilyText);
  r(_productText);
  r(_colorText);
  r(_hintTapToEdit);
}

void ProductTabViewController::Inject(platform::Container& c) {
  // The app controller is the one service resolved with Resolve. The others may be null, so code
  // that uses them tests them, goes through Require or, as with the wall controller, passes the
  // pointer on.
  c.Resolve(_appController);
  _productController = c.TryResolve<ProductController>();
  _sessionCamera = c.TryResolve<platform::Camera>();
  _analyticsTrackingController = c.TryResolve<AnalyticsTrackingController>();
  _touchInput = c.TryResolve<platform::TouchInput>();
  _physics = c.TryResolve<platform::Physics>();
  _localization = c.TryResolve<platform::Localization>();
  _dataFolder = c.TryResolve<platform::DataFolder>();
  _renderSystem = c.TryResolve<platform::RenderSystem>();
  _gallery = c.TryResolve<platform::Gallery>();
  _shareSheet = c.TryResolve<platform::ShareSheet>();
  _screen = c.TryResolve<platform::Screen>();
  _wallController = c.TryResolve<WallController>();
  _clock = c.TryResolve<platform::DeviceClock>();
  _deploymentSettings = c.TryResolve<platform::DeploymentSettings>();
}

void ProductTabViewController::OnWillDissappear() {
  UITabViewController::OnWillDissappear();
  // No picture is passed here; the screenshot task is the caller that supplies one.
  KeepDesign(nullptr);
}

// Does nothing without a data folder or a product. A missing clock or scene time is passed on as
// an empty text.
void ProductTabViewController::KeepDesign(const platform::RgbImage* picture) {
  if (!_dataFolder || !_productController || !_productController->product()) return;
  const std::string made = _clock ? DateTime::Now(*_clock).ToString() : std::string();
  const std::string sun = _sceneTime ? _sceneTime->sceneTime.ToString() : std::string();
  // The namespace must be written out: inside this class the plain name finds the member function,
  // which hides the free one.
  parvel::KeepDesign(DesignSessionOf(flowController()), *_productController, _wallController, *_dataFolder,
                     sun, made, picture);
}

void ProductTabViewController::RegisterOperations(platform::UiOperations& ops) {
  ops.On("CloseCurrentTab", [this] { CloseCurrentTab(); })
      .On("OnToolIcon", [this] { OnToolIcon(); })
      .On("OnInvisibleToolIcon", [this] { OnInvisibleToolIcon(); })
      .On("OnCameraIcon", [this] { OnCameraIcon(); })
      .On("OnShareScreenshot", [this] { OnShareScreenshot(); })
      .On("OnShareDesignLink", [this] { OnShareDesignLink(); })
      .On("OnCloseScreenshot", [this] { OnCloseScreenshot(); })
      .On("OnHelp", [this] { OnHelp(); });
}

void ProductTabViewController::ManualStart() {
  UITabViewController::ManualStart();
  setDefaultShowNewAnimation(A::showFromBottom());
  setDefaultHideOldAnimation(A::hideDown());
  // Items and tabs are paired by position, so unequal counts stop the start. With 4 items for 3
  // tabs, item 3 would ask for a tab that ValidTab rejects, and a tap on it could only close the
  // open page.
  if (_tabBarItemViews.size() != tabViewControllers().size())
    throw std::runtime_error("product screen: " + std::to_string(_tabBarItemViews.size()) +
                             " tab bar items for " + std::to_string(tabViewControllers().size()) + " tabs");
  // Item i opens tab i.
  for (size_t i = 0; i < _tabBarItemViews.size(); ++i)
    if (platform::Button* b = _tabBarItemViews[i]->button())
      tabs_ += b->onClick.Subscribe([this, i] { ToggleTab(static_cast<int>(i)); });
}

// Finds the flag on the navigation's node or adds it on first use, so it outlasts this screen. The
// result is null when there is no navigation, and the hint then counts as not seen.
bool* ProductTabViewController::HintSeenFlag() const {
  UIFlowController* flow = flowController();
  if (!flow) return nullptr;
  auto* flag = flow->node()->GetComponent<ProductTabHintFlag>();
  if (!flag) flag = flow->node()->AddComponent<ProductTabHintFlag>();
  return &flag->seen;
}

bool ProductTabViewController::hintSeen() const {
  const bool* seen = HintSeenFlag();
  return seen && *seen;
}

void ProductTabViewController::ShowControls(bool shown) {
  for (platform::Node* n : _hideOnScreenshot) SetShown(n, shown);
}

void ProductTabViewController::OnDidAppear() {
  UITabViewController::OnDidAppear();
  _appController->ChangeState(_idleAppState);
  // Watermark, share layer and controls are all put back here because OnDisable may have stopped a
  // screenshot task halfway.
  SetShown(_watermark, false);
  SetShown(_shareScreenLayer->node(), false);
  ShowControls(true);
  SetShown(_hintTapToEdit, false);
  if (!hintSeen()) StartTask(HintTask());
}

// Stops the tasks, the hint's included, and resets the camera's shift at once instead of easing
// it, because the camera is a resolved service that this screen only borrows.
void ProductTabViewController::OnDisable() {
  StopAllTasks();
  _screenshotRunning = false;
  if (_sessionCamera) _sessionCamera->lensShift = platform::Vec2(0.f);
}

// Returns how far the middle of the free area lies above the screen's centre, as a fraction of the
// screen height. It is 0 when no page is open or the page's content is not active, and Update then
// eases the camera back.
float ProductTabViewController::FramingShift() const {
  if (!_screen || !ValidTab(selectedTab()) || !_contentRectTransform ||
      !_contentRectTransform->node()->activeInHierarchy())
    return 0.f;
  const platform::Canvas* canvas = nullptr;
  // The walk goes on to the top without stopping at a match, so the outermost root canvas is the
  // one whose scale is used.
  for (const platform::Node* n = node(); n; n = n->parent())
    if (const auto* c = n->GetComponent<platform::Canvas>(); c && c->isRootCanvas()) canvas = c;
  if (!canvas) return 0.f;
  const float height = static_cast<float>(_screen->height());
  const float pageTop = _contentRectTransform->CanvasRect().max.y * canvas->scaleFactor();
  // The free part runs from the page up to the bar at the top of the safe area.
  const platform::PixelRect& safe = _screen->safeArea();
  const float freeTop = safe.y + safe.height - kTopBarHeight * canvas->scaleFactor();
  const float freeMiddle = (pageTop + freeTop) * 0.5f;
  // On a screen 2000 pixels high, with the page top at 800 and the free top at 1800, the middle is
  // 1300 and the shift 1300 / 2000 - 0.5 = 0.15. A low page can put the middle below the centre;
  // that negative result becomes 0.
  return std::max(0.f, freeMiddle / height - 0.5f);
}

void ProductTabViewController::Update() {
  if (!_sessionCamera) return;
  // Eased towards the framing of the page now open, over about a fifth of a second.
  const float target = FramingShift();
  float& shift = _sessionCamera->lensShift.y;
  // A frame of 1/60 s gives a step of 0.2, so a fifth of the remaining gap is closed. The cap at 1
  // matters for frames longer than 1/12 s, which would otherwise carry the shift past its target.
  const float step = std::min(1.f, static_cast<float>(world()->clock().Step()) * 12.f);
  shift += (target - shift) * step;
  // Closing a share of the gap per frame only approaches the target, so the last thousandth is
  // jumped.
  if (std::abs(target - shift) < 1e-3f) shift = target;
}

platform::Task ProductTabViewController::HintTask() {
  co_await platform::WaitSeconds(0.5);
  SetShown(_hintTapToEdit, true);
  co_await platform::WaitSeconds(5.5);
  SetShown(_hintTapToEdit, false);
  // Set only after the full six seconds. If the screen is disabled earlier, the task stops before
  // this line and the hint is shown again next time.
  if (bool* seen = HintSeenFlag()) *seen = true;
}

bool ProductTabViewController::ValidTab(int idx) const {
  return idx >= 0 && idx < static_cast<int>(tabViewControllers().size());
}

// Ignores an index outside either list, so callers can pass -1 for "no tab open".
void ProductTabViewController::SetItemSelected(int idx, bool selected) {
  if (ValidTab(idx) && idx < static_cast<int>(_tabBarItemViews.size()))
    _tabBarItemViews[static_cast<size_t>(idx)]->setIsSelected(selected);
}

// With tab 1 open, ToggleTab(2) moves the highlight and opens tab 2, while ToggleTab(1) and
// ToggleTab(-1) both close the page. The highlight is changed here next to each SelectTab call, so
// the two must be kept together.
void ProductTabViewController::ToggleTab(int idx) {
  const int open = selectedTab();
  if (idx != open) {
    SetItemSelected(open, false);
    if (ValidTab(idx)) {
      SetItemSelected(idx, true);
      SelectTab(idx);
      return;
    }
    SelectTab(-1);
    return;
  }
  SetItemSelected(open, false);
  SelectTab(-1);
}

void ProductTabViewController::CloseCurrentTab() {
  if (!ValidTab(selectedTab())) return;
  SetItemSelected(selectedTab(), false);
  SelectTab(-1);
}

void ProductTabViewController::OnToolIcon() {
  PopViewController(A::hideDown(), A::showFromBottom());
}

// While a page is open, a tap on the scene only closes it. With no page open, the tap leaves the
// screen as the tool icon does, but only if its ray meets something on the Product layer within
// kProductRayLength.
void ProductTabViewController::OnInvisibleToolIcon() {
  if (ValidTab(selectedTab())) {
    ToggleTab(-1);
    return;
  }
  if (!_touchInput || !_sessionCamera || !_physics) return;
  // The tap's finger: still down, or lifted in this sample (a click comes with the lift).
  std::vector<platform::Finger> fingers = _touchInput->GetFingers(false, false);
  if (fingers.empty()) fingers = _touchInput->fingersUp();
  if (fingers.empty()) return;
  platform::RaycastHit hit;
  if (_physics->Raycast(_sessionCamera->ScreenPointToRay(fingers.front().screenPosition), hit,
                        kProductRayLength, _physics->GetMask({"Product"})))
    OnToolIcon();
}

void ProductTabViewController::OnCameraIcon() {
  if (_screenshotRunning) return;
  _screenshotRunning = true;
  // A result of 0 means that no task was started, so no ClearOnExit exists to clear the flag and
  // it is cleared here.
  if (StartTask(ScreenshotTask()) == 0) _screenshotRunning = false;
}

std::filesystem::path ProductTabViewController::screenshotFilePath() const {
  return Require(_dataFolder, "product screen", "data folder").File(kScreenshotFileName);
}

namespace {

std::string CaptionProductText(const ProductController& products, const platform::Localization& texts) {
  // The size as the price request writes it, in whole centimetres: "Casa, 340 x 50 x 250 cm".
  std::string size = DimensionText(products.size());
  // The search resumes three characters on, behind the inserted " x ". In "340x50x250" the first x
  // is at 3; after the replacement the search goes on from 6 and finds the next at 8. Starting
  // again at the same place would find the inserted x and never end.
  for (size_t at = size.find('x'); at != std::string::npos; at = size.find('x', at + 3))
    size.replace(at, 1, " x ");
  const std::string title = texts.Translate(products.GetProductTitle(products.selectedProductIdx()));
  return size.empty() ? title : title + ", " + size + " cm";
}

// Writes one line per colour set, title and chosen scheme, with the line break before each set but
// the first, so the text does not end in an empty line.
std::string CaptionColorText(const ProductController& products, const platform::Localization& texts) {
  std::string text;
  for (int set = 0; set < products.colorSchemesSetsCount(); ++set) {
    if (set > 0) text += '\n';
    text += texts.Translate(products.GetColorSchemesSetName(set)) + ": " +
            texts.Translate(products.GetSelectedColorSchemeNameOfSet(set));
  }
  return text;
}

}  // namespace

platform::Task ProductTabViewController::ScreenshotTask() {
  // Must stay ahead of the Require calls, so that a failure in one of them also makes the camera
  // button work again.
  const ClearOnExit running{lifetime(), &_screenshotRunning};
  // Nothing is hidden when no picture can be had.
  platform::RenderSystem& renderer =
      Require(_renderSystem, "product screen", "renderer (no screen to capture)");
  if (_analyticsTrackingController) _analyticsTrackingController->TrackTakeScreenshot();
  // Hidden instantly, because the very next frame is captured and a hide animation would still be
  // visible in it.
  HideOverlayViewController(A::hideInstant());
  HideUnderlayViewController();
  ShowControls(false);
  SetShown(_hintTapToEdit, false);
  SetShown(_watermark, true);
  ProductController& products = Require(_productController, "product screen", "product controller");
  platform::Localization& texts = Require(_localization, "product screen", "localization");
  const int product = products.selectedProductIdx();
  _productFamilyText->SetText(texts.Translate(products.GetProductType(product)));
  _productText->SetText(CaptionProductText(products, texts));
  _colorText->SetText(CaptionColorText(products, texts));

  // A headless run draws only the frames someone reads: this one is read back.
  if (platform::World* w = world()) w->RequestFramePicture();
  // The caption and the hidden controls reach the picture only once a frame is drawn with them, so
  // the capture has to wait for its end.
  co_await platform::EndOfFrame();
  // The frame just drawn, caption and all, read back from the renderer.
  platform::RgbImage picture = renderer.Capture();
  if (picture.empty()) {
    // The watermark is hidden separately on each way out, since OnCloseScreenshot does not touch
    // it.
    SetShown(_watermark, false);
    OnCloseScreenshot();
    throw std::runtime_error("product screen: the renderer has not drawn a frame to capture");
  }
  _sshotTexture = platform::RawImage::FromPicture(picture);
  try {
    // Saving comes before the share layer is shown because OnShareScreenshot sends the file
    // written here, not the texture. An error while storing the design counts as a failed save
    // too.
    SaveScreenshot(picture);
    KeepDesign(&picture);
  } catch (const std::exception& e) {
    // Nothing to share: the screen comes back as it was.
    platform::LogLine(std::string("Screenshot not saved: ") + e.what());
    SetShown(_watermark, false);
    OnCloseScreenshot();
    co_return;
  }

  co_await platform::EndOfFrame();
  SetShown(_watermark, false);
  _shareScreenLayer->texture = _sshotTexture;
  // The button appears only if a link can be made at this moment. OnShareDesignLink makes the link
  // again when tapped.
  SetShown(_shareLinkButton, !DesignLink().empty());
  SetShown(_shareScreenLayer->node(), true);
  if (_blinkPrefab && flowController()) {
    // Above every screen; the navigation, which outlives this screen, takes it away again.
    platform::Node* flash = world()->Instantiate(*_blinkPrefab, flowController()->node());
    // The callback captures the world and the flash but not this screen, which may be gone in half
    // a second. The lifetime test covers a flash that was released earlier.
    flowController()->Invoke("ReleaseBlink", 0.5, [w = world(), life = flash->lifetime(), flash] {
      if (!life.expired()) w->Release(flash);
    });
  }
}

// The picture is encoded once, and the same bytes go to the gallery and to the file in the data
// folder.
void ProductTabViewController::SaveScreenshot(const platform::RgbImage& picture) {
  const std::string png = platform::EncodePng(picture);
  // The gallery's answer changes nothing: a refused save still leaves the file and the share.
  const platform::Gallery::Permission result =
      Require(_gallery, "product screen", "gallery").SaveImage(png, kAlbum, kScreenshotFileName);
  platform::LogLine("Permission result: " + std::string(platform::Gallery::PermissionName(result)));
  // Through a temporary name: a crash leaves the previous picture or this one, never half.
  Require(_dataFolder, "product screen", "data folder").WriteAtomically(kScreenshotFileName, png);
}

void ProductTabViewController::OnShareScreenshot() {
  Require(_shareSheet, "product screen", "share sheet").ShareFile(screenshotFilePath());
  // Counted after the share call has returned, so a call that throws is not recorded.
  if (_analyticsTrackingController) _analyticsTrackingController->TrackShareScreenshot();
}

// An empty result means that there is no link to offer. Only a DesignError is turned into that
// result; other exceptions reach the caller.
std::string ProductTabViewController::DesignLink() const {
  if (!_deploymentSettings || !_productController || !_productController->product()) return {};
  const std::string page = _deploymentSettings->GetOr("Share.designPageUrl", "");
  // The page's own address, nothing after it: the link adds its one query of its own.
  if (!(page.starts_with("https://") || page.starts_with("http://")) ||
      page.find_first_of("?#\"<>\\ \t\r\n") != std::string::npos)
    return {};
  const std::string sun = _sceneTime ? _sceneTime->sceneTime.ToString() : std::string();
  try {
    return page + "?design=" + EncodeDesignLink(CurrentDesign(*_productController, _wallController, sun, {}));
  } catch (const DesignError& e) {
    platform::LogLine(std::string("Design link not made: ") + e.what());
    return {};
  }
}

void ProductTabViewController::OnShareDesignLink() {
  const std::string link = DesignLink();
  if (link.empty()) return;
  if (!Require(_shareSheet, "product screen", "share sheet").ShareLink(link))
    platform::LogLine("Design link not shared: this system shares no links");
}

// Undoes the hiding done by ScreenshotTask. The task itself also calls it when capture or saving
// fails, so it must work even if the share layer was not shown.
void ProductTabViewController::OnCloseScreenshot() {
  SetShown(_shareScreenLayer->node(), false);
  ShowControls(true);
  ShowOverlayViewController(A::showInstant());
  ShowUnderlayViewController();
}

void ProductTabViewController::OnHelp() {
  TutorialViewController* help = LoadTutorialViewController(*this, _helpViewControllerPrefab);
  // The tutorial step fills in the help screen before it is pushed, so its content is in place
  // when it slides in.
  _tapToEditTutorial->ConfigureView(*help);
  PushViewController(help, A::hideDown(), A::showFromTop());
}

}  // namespace parvel
