#include "screens/form_request_view_controller.h"

#include <fmt/format.h>

#include "analytics/analytics_tracking_controller.h"
#include "app/app_controller.h"
#include "app/app_state.h"
#include "platform/content/load_context.h"
#include "platform/device/device_clock.h"
#include "platform/di/container.h"
#include "platform/log/log.h"
#include "platform/net/http_client.h"
#include "platform/scene/node.h"
#include "platform/scene/remapper.h"
#include "platform/services/localization.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/deployment_settings.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_operations.h"
#include "product/product_controller.h"
#include "resellers/order_mail_sender.h"
#include "resellers/resellers_container_model.h"
#include "screens/alert_view_controller.h"
#include "screens/product_tab_view_controller.h"
#include "screens/resellers_view_controller.h"
#include "screens/screen_services.h"
#include "ui/ui_flow_controller.h"
#include "ui/ui_tab_view_controller.h"

namespace parvel {

FormRequestViewController::FormRequestViewController(const FormRequestViewController& o)
    : ComponentOf(o),
      _resellerViewControllerPrefab(o._resellerViewControllerPrefab),
      _formAppState(o._formAppState),
      _productText(o._productText),
      _sizeAndColorText(o._sizeAndColorText),
      _resellerText(o._resellerText),
      _resellerButtonImage(o._resellerButtonImage),
      _userEmailInputField(o._userEmailInputField),
      _userPhoneInputField(o._userPhoneInputField),
      _gdprToggle(o._gdprToggle),
      _gdprToggleImage(o._gdprToggleImage),
      _sendButtonText(o._sendButtonText),
      buttonBorderSpriteValid(o.buttonBorderSpriteValid),
      buttonBorderSpriteInvalid(o.buttonBorderSpriteInvalid),
      toggleSpriteValid(o.toggleSpriteValid),
      toggleSpriteInvalid(o.toggleSpriteInvalid) {}

void FormRequestViewController::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  _resellerViewControllerPrefab = ctx.TemplateRef(j, "_resellerViewControllerPrefab");
  _formAppState = ctx.AssetRef<AppState>(j, "_formAppState");
  ctx.ComponentRef(j, "_productText", _productText);
  ctx.ComponentRef(j, "_sizeAndColorText", _sizeAndColorText);
  ctx.ComponentRef(j, "_resellerText", _resellerText);
  ctx.ComponentRef(j, "_resellerButtonImage", _resellerButtonImage);
  ctx.ComponentRef(j, "_userEmailInputField", _userEmailInputField);
  ctx.ComponentRef(j, "_userPhoneInputField", _userPhoneInputField);
  ctx.ComponentRef(j, "_gdprToggle", _gdprToggle);
  ctx.ComponentRef(j, "_gdprToggleImage", _gdprToggleImage);
  ctx.ComponentRef(j, "_sendButtonText", _sendButtonText, false);
  buttonBorderSpriteValid = ctx.AssetRef<platform::Sprite>(j, "buttonBorderSpriteValid");
  buttonBorderSpriteInvalid = ctx.AssetRef<platform::Sprite>(j, "buttonBorderSpriteInvalid");
  toggleSpriteValid = ctx.AssetRef<platform::Sprite>(j, "toggleSpriteValid");
  toggleSpriteInvalid = ctx.AssetRef<platform::Sprite>(j, "toggleSpriteInvalid");
}

void FormRequestViewController::Remap(platform::Remapper& r) {
  TabItemViewController::Remap(r);
  r(_productText);
  r(_sizeAndColorText);
  r(_resellerText);
  r(_resellerButtonImage);
  r(_userEmailInputField);
  r(_userPhoneInputField);
  r(_gdprToggle);
  r(_gdprToggleImage);
  r(_sendButtonText);
}

void FormRequestViewController::Inject(platform::Container& c) {
  TabItemViewController::Inject(c);
  _resellersContainerModel = c.TryResolve<ResellersContainerModel>();
  _analyticsTrackingController = c.TryResolve<AnalyticsTrackingController>();
  localization_ = c.TryResolve<platform::Localization>();
  deploymentSettings_ = c.TryResolve<platform::DeploymentSettings>();
  dataFolder_ = c.TryResolve<platform::DataFolder>();
  deviceClock_ = c.TryResolve<platform::DeviceClock>();
}

void FormRequestViewController::RegisterOperations(platform::UiOperations& ops) {
  ops.On("OnSelectReseller", [this] { OnSelectReseller(); });
  ops.On("OnCheckPrice", [this] { OnCheckPrice(); });
  ops.On("SendEmail", [this] { SendEmail(); });
}

void FormRequestViewController::ManualStart() {
  TabItemViewController::ManualStart();
  if (auto* scene = GetContainerForCurrentScene())
    if (auto* model = scene->TryResolve<ResellersContainerModel>()) _resellersContainerModel = model;
}

void FormRequestViewController::OnEnable() {
  TabItemViewController::OnEnable();
  if (!listening_) {
    _userEmailInputField->onEndEdit.Add(this, [this](const std::string& t) { validateEmail(t); });
    _userPhoneInputField->onEndEdit.Add(this, [this](const std::string& t) { validatePhone(t); });
    _gdprToggle->onValueChanged.Add(this, [this](bool on) { validateToggle(on); });
    listening_ = true;
  }
  // A send that was under way when the page went goes on being awaited.
  if (delivery_) StartTask(AwaitDelivery());
}

void FormRequestViewController::OnDisable() {
  if (listening_) {
    _userEmailInputField->onEndEdit.Remove(this);
    _userPhoneInputField->onEndEdit.Remove(this);
    _gdprToggle->onValueChanged.Remove(this);
    listening_ = false;
  }
  TabItemViewController::OnDisable();
}

OrderProduct FormRequestViewController::CurrentProduct() const {
  const ProductController& pc =
      Require(_productController, "FormRequestViewController", "product controller");
  OrderProduct product;
  product.productType = pc.selectedProductType();
  product.productTitle = pc.selectedProductTitle();
  product.size = pc.size();
  if (pc.product())
    for (int axis = 0; axis < 3; ++axis) product.sizeTyped[axis] = pc.IsSizeTyped(axis);
  for (int s = 0; s < pc.colorSchemesSetsCount(); ++s)
    product.colors.push_back({pc.GetColorSchemesSetName(s), pc.GetSelectedColorSchemeNameOfSet(s)});
  return product;
}

void FormRequestViewController::OnWillAppear() {
  TabItemViewController::OnWillAppear();
  const platform::Localization& loc = Require(localization_, "FormRequestViewController", "localization");
  const OrderProduct product = CurrentProduct();
  _productText->SetText(ProductText(product, loc));
  platform::LogLine(fmt::format("Selected product size: ({:.2f}, {:.2f}, {:.2f})", product.size.x,
                                product.size.y, product.size.z));
  _dimensionText = DimensionText(product.size);
  std::string summary = SizeAndColorText(product, loc);
  // A typed size is marked wherever it is shown.
  if (product.sizeTyped[0] || product.sizeTyped[1] || product.sizeTyped[2])
    summary += "\n" + SizeSourceText(product, loc);
  _sizeAndColorText->SetText(summary);
  UpdateResellerText();
  AppController& app = Require(_appController, "FormRequestViewController", "app controller");
  _previousAppState = app.currentAppState();
  app.ChangeState(_formAppState);
}

void FormRequestViewController::OnDidDissappear() {
  TabItemViewController::OnDidDissappear();
  if (_previousAppState && _appController) _appController->ChangeState(_previousAppState);
}

void FormRequestViewController::UpdateResellerText() {
  if (!_resellersContainerModel) return;
  if (const ResellerModel* r = _resellersContainerModel->selectedReseller()) {
    _resellerText->SetText(r->company);
    _resellerButtonImage->sprite = buttonBorderSpriteValid;
  }
}

void FormRequestViewController::OnSelectReseller() {
  auto* chooser = dynamic_cast<ResellersViewController*>(LoadViewController(_resellerViewControllerPrefab));
  if (!chooser) throw std::runtime_error("FormRequestViewController: the reseller chooser is not one");
  chooser->willFinish.Add(this, &FormRequestViewController::HandleResellerViewControllerWillFinished);
  PushViewController(chooser, UIViewControllerAnimation::hideLeft(),
                     UIViewControllerAnimation::showFromRight());
  HideOverlayViewController(UIViewControllerAnimation::hideUp());
}

void FormRequestViewController::HandleResellerViewControllerWillFinished(ResellersViewController* instance) {
  UpdateResellerText();
  instance->willFinish.Remove(this, &FormRequestViewController::HandleResellerViewControllerWillFinished);
}

void FormRequestViewController::ShowBorder(platform::InputField* field, bool valid) {
  if (auto* image = field->node()->GetComponent<platform::Image>())
    image->sprite = valid ? buttonBorderSpriteValid : buttonBorderSpriteInvalid;
}

void FormRequestViewController::validateEmail(const std::string& text) {
  const std::string& phone = _userPhoneInputField->text();
  if (!text.empty() && IsEmail(text)) {
    ShowBorder(_userEmailInputField, true);
    if (phone.empty()) ShowBorder(_userPhoneInputField, true);
  } else {
    ShowBorder(_userEmailInputField, !phone.empty() && IsPhone(phone));
  }
}

void FormRequestViewController::validatePhone(const std::string& text) {
  const std::string& email = _userEmailInputField->text();
  if (!text.empty() && IsPhone(text)) {
    ShowBorder(_userPhoneInputField, true);
    if (email.empty()) ShowBorder(_userEmailInputField, true);
  } else {
    ShowBorder(_userPhoneInputField, !email.empty() && IsEmail(email));
  }
}

void FormRequestViewController::validateToggle(bool isOn) {
  _gdprToggleImage->sprite = isOn ? toggleSpriteValid : toggleSpriteInvalid;
}

void FormRequestViewController::OnCheckPrice() {
  // One request at a time: a tap while one is on its way sends nothing.
  if (sending()) return;
  const std::string email = _userEmailInputField->text();
  const std::string phone = _userPhoneInputField->text();
  const bool consent = _gdprToggle->isOn();
  validateEmail(email);
  validatePhone(phone);
  validateToggle(consent);
  const bool hasReseller = _resellersContainerModel && _resellersContainerModel->selectedReseller();
  switch (DecidePriceRequest(hasReseller, email, phone, consent)) {
    case PriceRequestDecision::MarkResellerInvalid:
      _resellerButtonImage->sprite = buttonBorderSpriteInvalid;
      return;
    case PriceRequestDecision::ShowEmailAlert:
      // The dialog's own texts say what is wrong with the address.
      StartTask(OpenDialogWhenFree(nullptr, nullptr, false));
      return;
    case PriceRequestDecision::Nothing:
      return;
    case PriceRequestDecision::Send:
      SendEmailBg();
      return;
  }
}

const ResellerModel* FormRequestViewController::PrepareEmailContent(OrderMail& mail) const {
  const ResellerModel* reseller =
      _resellersContainerModel ? _resellersContainerModel->selectedReseller() : nullptr;
  if (!reseller) return nullptr;
  mail = ComposeOrderMail(CurrentProduct(), *reseller, _userPhoneInputField->text(),
                          _userEmailInputField->text(),
                          Require(localization_, "FormRequestViewController", "localization"));
  return reseller;
}

void FormRequestViewController::SendEmailBg() {
  if (sending() || !_productController || _productController->selectedProductIdx() < 0 ||
      !_resellersContainerModel || _resellersContainerModel->selectedResellerIdx() < 0)
    return;
  OrderMail mail;
  if (!PrepareEmailContent(mail)) return;
  const OrderMailSettings settings = OrderMailSettings::FromDeployment(
      Require(deploymentSettings_, "FormRequestViewController", "deployment settings"));
  delivery_ = OrderMailSender(settings, dataFolder_, deviceClock_).Start(mail);
  if (_sendButtonText) {
    sendLabel_ = _sendButtonText->term();
    _sendButtonText->SetText(localization_->Translate("PRICE_REQUEST_SENDING"));
  }
  StartTask(AwaitDelivery());
}

platform::Task FormRequestViewController::AwaitDelivery() {
  std::shared_ptr<OrderMailDelivery> delivery = delivery_;
  co_await platform::WaitFor(*delivery);
  if (delivery != delivery_) co_return;
  delivery_.reset();
  if (_sendButtonText && !sendLabel_.empty()) _sendButtonText->SetTerm(sendLabel_);
  if (delivery->outcome() == OrderMailOutcome::Failed) {
    // Said so, and the form keeps what the user typed for another try.
    StartTask(OpenDialogWhenFree("SEND_FAILED_DIALOG_TITLE", "SEND_FAILED_DIALOG_TEXT", false));
    co_return;
  }
  Delivered();
}

void FormRequestViewController::Delivered() {
  StartTask(OpenDialogWhenFree("THANK_YOU_DIALOG_TITLE", "THANK_YOU_DIALOG_TEXT", true));
  if (_analyticsTrackingController) _analyticsTrackingController->TrackSendEmail();
}

void FormRequestViewController::SendEmail() {
  if (!_productController || _productController->selectedProductIdx() < 0 || !_resellersContainerModel ||
      _resellersContainerModel->selectedResellerIdx() < 0)
    return;
  OrderMail mail;
  if (!PrepareEmailContent(mail)) return;
  platform::OpenUrl(MailtoLink(mail));
  Delivered();
}

platform::Task FormRequestViewController::OpenDialogWhenFree(const char* titleTerm, const char* textTerm,
                                                             bool closeTabAfter) {
  // A push the navigation throttle would drop must not lose the dialog.
  co_await platform::WaitUntil([this] { return !flowController() || !flowController()->throttled(); });
  auto* alert = dynamic_cast<AlertViewController*>(LoadNamedViewController("alert"));
  if (!alert) throw std::runtime_error("FormRequestViewController: the dialog \"alert\" is not an alert");
  if (titleTerm) alert->setTitle(localization_->Translate(titleTerm));
  if (textTerm) alert->setDescription(localization_->Translate(textTerm));
  if (closeTabAfter) {
    alert->didFinish.Add(this, [this] {
      // The product screen closes its tab with its tab bar item; another tab screen just closes it.
      if (auto* product = dynamic_cast<ProductTabViewController*>(tabViewController())) {
        product->ToggleTab(-1);
      } else if (auto* tabs = tabViewController()) {
        tabs->SelectTab(-1);
      }
    });
  }
  PushViewController(alert, UIViewControllerAnimation::hideDown(), UIViewControllerAnimation::showFromTop());
}

}  // namespace parvel
