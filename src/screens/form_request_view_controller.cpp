/*
 * Fills in and sends a price request for the product being fitted: it shows the product and the
 * chosen reseller, judges the contact fields and the consent, and turns them into an order mail.
 * OnCheckPrice judges the form and goes on to SendEmailBg, which starts a delivery that
 * AwaitDelivery waits for, while SendEmail hands the mail to the mail program and has its outcome
 * at once. Both routes build the mail with PrepareEmailContent and end in Finished, which opens
 * the result dialog. The delivery under way is held in delivery_, which outlives a disabled page
 * and is cleared before its outcome is reported.
 */
#include "screens/form_request_view_controller.h"

#include <algorithm>
#include <optional>

#include <fmt/format.h>

#include "analytics/analytics_tracking_controller.h"
#include "platform/content/load_context.h"
#include "platform/device/device_clock.h"
#include "platform/di/container.h"
#include "platform/log/log.h"
#include "platform/net/url_opener.h"
#include "platform/render/png.h"
#include "platform/scene/node.h"
#include "platform/scene/remapper.h"
#include "platform/services/localization.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/deployment_settings.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_operations.h"
#include "product/animation_identifier.h"
#include "product/product_controller.h"
#include "resellers/order_mail_sender.h"
#include "resellers/order_picture.h"
#include "resellers/resellers_container_model.h"
#include "screens/alert_view_controller.h"
#include "screens/product_tab_view_controller.h"
#include "screens/resellers_view_controller.h"
#include "screens/screen_services.h"
#include "state/app_controller.h"
#include "state/app_state.h"
#include "sun/scene_time.h"
#include "ui/ui_flow_controller.h"
#include "ui/ui_tab_view_controller.h"

namespace parvel {

namespace {

// The mail settings, or nothing when a number in them is not what its key takes: sent nowhere
// rather than to a port or with a time-out nobody chose (the form keeps what was typed).
std::optional<OrderMailSettings> ReadMailSettings(const platform::DeploymentSettings& deployment) {
  // Only a SettingError becomes an empty result; another exception passes through to the caller.
  // Both callers report the empty result as a failed send, so the user still gets a dialog.
  try {
    return OrderMailSettings::FromDeployment(deployment);
  } catch (const platform::SettingError& e) {
    platform::LogLine(std::string("Price request not sent: ") + e.what());
    return std::nullopt;
  }
}

}  // namespace

// The copied component pointers still name the source's components until Remap has run over them.
// The delivery, the subscriptions and the injected services are not carried over, so a copy never
// waits for a request started by its source.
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
      _attachPictureToggle(o._attachPictureToggle),
      _sendCopyToggle(o._sendCopyToggle),
      _sendButtonText(o._sendButtonText),
      _resellerHintText(o._resellerHintText),
      _emailHintText(o._emailHintText),
      _phoneHintText(o._phoneHintText),
      _consentHintText(o._consentHintText),
      buttonBorderSpriteValid(o.buttonBorderSpriteValid),
      buttonBorderSpriteInvalid(o.buttonBorderSpriteInvalid),
      toggleSpriteValid(o.toggleSpriteValid),
      toggleSpriteInvalid(o.toggleSpriteInvalid) {}

void FormRequestViewController::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  _resellerViewControllerPrefab = ctx.TemplateRef(j, "_resellerViewControllerPrefab");
  _formAppState = ctx.AssetRef<AppState>(j, "_formAppState");
  _sceneTime = ctx.OptionalAssetRef<SceneTime>(j, "_sceneTime");
  ctx.ComponentRef(j, "_productText", _productText);
  ctx.ComponentRef(j, "_sizeAndColorText", _sizeAndColorText);
  ctx.ComponentRef(j, "_resellerText", _resellerText);
  ctx.ComponentRef(j, "_resellerButtonImage", _resellerButtonImage);
  ctx.ComponentRef(j, "_userEmailInputField", _userEmailInputField);
  ctx.ComponentRef(j, "_userPhoneInputField", _userPhoneInputField);
  ctx.ComponentRef(j, "_gdprToggle", _gdprToggle);
  ctx.ComponentRef(j, "_gdprToggleImage", _gdprToggleImage);
  // From here on the components are looked up with false, and the code that uses them tests for
  // null first. Those above are dereferenced without a test, so a layout has to provide them.
  ctx.ComponentRef(j, "_attachPictureToggle", _attachPictureToggle, false);
  ctx.ComponentRef(j, "_sendCopyToggle", _sendCopyToggle, false);
  ctx.ComponentRef(j, "_sendButtonText", _sendButtonText, false);
  ctx.ComponentRef(j, "_resellerHintText", _resellerHintText, false);
  ctx.ComponentRef(j, "_emailHintText", _emailHintText, false);
  ctx.ComponentRef(j, "_phoneHintText", _phoneHintText, false);
  ctx.ComponentRef(j, "_consentHintText", _consentHintText, false);
  buttonBorderSpriteValid = ctx.AssetRef<platform::Sprite>(j, "buttonBorderSpriteValid");
  buttonBorderSpriteInvalid = ctx.AssetRef<platform::Sprite>(j, "buttonBorderSpriteInvalid");
  toggleSpriteValid = ctx.AssetRef<platform::Sprite>(j, "toggleSpriteValid");
  toggleSpriteInvalid = ctx.AssetRef<platform::Sprite>(j, "toggleSpriteInvalid");
}

// Covers the pointers to components inside the page. The prefab, the app state and the sprites are
// assets shared between copies and stay as they are.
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
  r(_attachPictureToggle);
  r(_sendCopyToggle);
  r(_sendButtonText);
  r(_resellerHintText);
  r(_emailHintText);
  r(_phoneHintText);
  r(_consentHintText);
}

// The services are resolved with TryResolve, so a gap shows up where one is used: localization and
// the deployment settings go through Require at that point, while a null reseller model, data
// folder or analytics controller just turns off the part that needs it.
void FormRequestViewController::Inject(platform::Container& c) {
  TabItemViewController::Inject(c);
  _resellersContainerModel = c.TryResolve<ResellersContainerModel>();
  _analyticsTrackingController = c.TryResolve<AnalyticsTrackingController>();
  localization_ = c.TryResolve<platform::Localization>();
  deploymentSettings_ = c.TryResolve<platform::DeploymentSettings>();
  dataFolder_ = c.TryResolve<platform::DataFolder>();
  deviceClock_ = c.TryResolve<platform::DeviceClock>();
  urlOpener_ = c.TryResolve<platform::UrlOpener>();
}

void FormRequestViewController::RegisterOperations(platform::UiOperations& ops) {
  ops.On("OnSelectReseller", [this] { OnSelectReseller(); });
  ops.On("OnCheckPrice", [this] { OnCheckPrice(); });
  ops.On("SendEmail", [this] { SendEmail(); });
}

void FormRequestViewController::ManualStart() {
  TabItemViewController::ManualStart();
  // A reseller model found in the current scene's container replaces the one from Inject; without
  // one, the injected model stays in use.
  if (auto* scene = GetContainerForCurrentScene())
    if (auto* model = scene->TryResolve<ResellersContainerModel>()) _resellersContainerModel = model;
}

void FormRequestViewController::OnEnable() {
  TabItemViewController::OnEnable();
  // The empty test keeps a repeated enable from subscribing twice, which would run each check
  // twice per edit. OnDisable clears the list, so the next enable subscribes again.
  if (fields_.empty()) {
    fields_ += _userEmailInputField->onEndEdit.Subscribe([this](const std::string& t) { validateEmail(t); });
    fields_ += _userPhoneInputField->onEndEdit.Subscribe([this](const std::string& t) { validatePhone(t); });
    fields_ += _gdprToggle->onValueChanged.Subscribe([this](bool on) { validateToggle(on); });
  }
  // A send that was under way when the page went goes on being awaited.
  if (delivery_) StartTask(AwaitDelivery());
}

// delivery_ is left alone on purpose: OnEnable looks at it to take up the waiting again.
void FormRequestViewController::OnDisable() {
  fields_.Clear();
  TabItemViewController::OnDisable();
}

// Takes a fresh snapshot from the product controller on each call. The summary on the page and the
// mail are both built from it, so a change made in between reaches the mail. Sizes count as typed
// only when a product is present, null animation entries are skipped, and the sun time is left out
// when there is no scene time.
OrderProduct FormRequestViewController::CurrentProduct() const {
  const ProductController& pc =
      Require(_productController, "FormRequestViewController", "product controller");
  OrderProduct product;
  product.productType = pc.selectedProductType();
  product.productTitle = pc.selectedProductTitle();
  product.size = pc.size();
  if (pc.product())
    for (int axis = 0; axis < 3; ++axis) product.sizeTyped[axis] = pc.IsSizeTyped(axis);
  for (const AnimationIdentifier* a : pc.animationIdentifiers())
    if (a) product.movements.emplace_back(a->title(), pc.GetAnimationValue(a));
  if (_sceneTime) product.sunDateTime = _sceneTime->sceneTime.ToString();
  for (int s = 0; s < pc.colorSchemesSetsCount(); ++s)
    product.colors.push_back({pc.GetColorSchemesSetName(s), pc.GetSelectedColorSchemeNameOfSet(s)});
  return product;
}

// The texts are rebuilt at each appearance, since the product may have been refitted or recoloured
// since the last one.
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
  // The summary grows with the colour sets and the typed sizes: its row takes every line, so that
  // the reseller button below never covers one.
  if (auto* rt = _sizeAndColorText->GetComponent<platform::RectTransform>()) {
    // A negative height means not measured yet. The row's laid-out height is kept once, before the
    // first resize overwrites it, and serves as the minimum from then on; measuring again later
    // would let the row grow but never shrink back.
    if (_summaryRowHeight < 0.f) _summaryRowHeight = rt->sizeDelta().y;
    // Line breaks plus one gives the number of lines. With a font size of 30 and a laid-out height
    // of 100, a summary with three breaks has 4 lines and needs 4 * 30 * 1.2 = 144, so the row
    // grows to 144; a later one-line summary needs 36 and the row returns to 100.
    const float lines = 1.f + static_cast<float>(std::count(summary.begin(), summary.end(), '\n'));
    rt->SetSizeDelta(
        {rt->sizeDelta().x, std::max(_summaryRowHeight, lines * _sizeAndColorText->fontSize * 1.2f)});
  }
  UpdateResellerText();
  // Only a picture the customer took can be attached.
  if (_attachPictureToggle) _attachPictureToggle->node()->SetActive(PicturePath().has_value());
  AppController& app = Require(_appController, "FormRequestViewController", "app controller");
  // Read before ChangeState, or the state to go back to would be the form's own. OnDidDissappear
  // restores it.
  _previousAppState = app.currentAppState();
  app.ChangeState(_formAppState);
}

void FormRequestViewController::OnDidDissappear() {
  TabItemViewController::OnDidDissappear();
  if (_previousAppState && _appController) _appController->ChangeState(_previousAppState);
}

// Without a selection nothing is touched, so a missing-reseller mark set by a send attempt stays
// until a reseller is chosen. A selection replaces the border and hides the hint together.
void FormRequestViewController::UpdateResellerText() {
  if (!_resellersContainerModel) return;
  if (const ResellerModel* r = _resellersContainerModel->selectedReseller()) {
    _resellerText->SetText(r->company);
    _resellerButtonImage->sprite = buttonBorderSpriteValid;
    ShowHint(_resellerHintText, nullptr);
  }
}

void FormRequestViewController::OnSelectReseller() {
  auto* chooser = dynamic_cast<ResellersViewController*>(LoadViewController(_resellerViewControllerPrefab));
  if (!chooser) throw std::runtime_error("FormRequestViewController: the reseller chooser is not one");
  // Subscribed before the push, so the chooser cannot finish unheard.
  chooser_ += chooser->willFinish.Subscribe(
      this, &FormRequestViewController::HandleResellerViewControllerWillFinished);
  PushViewController(chooser, UIViewControllerAnimation::hideLeft(),
                     UIViewControllerAnimation::showFromRight());
  HideOverlayViewController(UIViewControllerAnimation::hideUp());
}

void FormRequestViewController::HandleResellerViewControllerWillFinished(ResellersViewController*) {
  UpdateResellerText();
  // Drops the subscription to the chooser that is finishing, so that they do not pile up over
  // repeated visits.
  chooser_.Clear();
}

void FormRequestViewController::ShowBorder(platform::InputField* field, bool valid) {
  if (auto* image = field->node()->GetComponent<platform::Image>())
    image->sprite = valid ? buttonBorderSpriteValid : buttonBorderSpriteInvalid;
}

// A null term hides the hint and leaves its old words in place; a term is translated before the
// hint is shown. A layout without this hint is accepted.
void FormRequestViewController::ShowHint(platform::Text* hint, const char* term) {
  if (!hint) return;
  if (term)
    hint->SetText(Require(localization_, "FormRequestViewController", "localization").Translate(term));
  hint->node()->SetActive(term != nullptr);
}

// A refused value shows the invalid border and says why under its field. An empty field is
// refused only when the other one does not give a contact either.
void FormRequestViewController::validateEmail(const std::string& text) {
  const std::string& phone = _userPhoneInputField->text();
  const ContactProblem problem = EmailProblem(text);
  if (!text.empty() && problem == ContactProblem::None) {
    ShowBorder(_userEmailInputField, true);
    // One good contact is enough, so a valid address also clears the mark on an empty phone field.
    // A phone number that was typed keeps its own verdict.
    if (phone.empty()) {
      ShowBorder(_userPhoneInputField, true);
      ShowHint(_phoneHintText, nullptr);
    }
  } else {
    // Reached with a refused address or an empty one. Valid is shown only for an empty address
    // beside a phone number that passes its own check; with both fields empty, or with a bad
    // number in the other, the border turns invalid.
    ShowBorder(_userEmailInputField, problem == ContactProblem::None && !phone.empty() &&
                                         PhoneProblem(phone) == ContactProblem::None);
  }
  ShowHint(_emailHintText, ProblemTerm(problem));
}

// Mirrors validateEmail with the fields swapped, so a change to the rule in one has to be made in
// the other. For example, an empty number beside a good address gets the valid border, and a
// malformed number gets the invalid one even though the address would do.
void FormRequestViewController::validatePhone(const std::string& text) {
  const std::string& email = _userEmailInputField->text();
  const ContactProblem problem = PhoneProblem(text);
  if (!text.empty() && problem == ContactProblem::None) {
    ShowBorder(_userPhoneInputField, true);
    if (email.empty()) {
      ShowBorder(_userEmailInputField, true);
      ShowHint(_emailHintText, nullptr);
    }
  } else {
    ShowBorder(_userPhoneInputField, problem == ContactProblem::None && !email.empty() &&
                                         EmailProblem(email) == ContactProblem::None);
  }
  ShowHint(_phoneHintText, ProblemTerm(problem));
}

// Unticking the box changes its picture at once, but the hint asking for consent is shown only
// when a send is tried.
void FormRequestViewController::validateToggle(bool isOn) {
  _gdprToggleImage->sprite = isOn ? toggleSpriteValid : toggleSpriteInvalid;
  if (isOn) ShowHint(_consentHintText, nullptr);
}

void FormRequestViewController::OnCheckPrice() {
  // One request at a time: a tap while one is on its way sends nothing.
  if (sending()) return;
  const std::string email = _userEmailInputField->text();
  const std::string phone = _userPhoneInputField->text();
  const bool consent = _gdprToggle->isOn();
  // The checks run again here because a field or toggle the user never touched has raised no event
  // and so carries no mark yet.
  validateEmail(email);
  validatePhone(phone);
  validateToggle(consent);
  const bool hasReseller = _resellersContainerModel && _resellersContainerModel->selectedReseller();
  // Has to follow validateEmail, which sets the same hint from the address alone and would hide
  // this one or replace its words.
  if (email.empty() && phone.empty()) ShowHint(_emailHintText, "CONTACT_MISSING_HINT");
  if (!consent) ShowHint(_consentHintText, "CONSENT_MISSING_HINT");
  // Picks one follow-up for the whole form. The marks and hints for contact and consent are
  // already up by now, which is why the Nothing case has no more to show.
  switch (DecidePriceRequest(hasReseller, email, phone, consent)) {
    case PriceRequestDecision::MarkResellerInvalid:
      _resellerButtonImage->sprite = buttonBorderSpriteInvalid;
      ShowHint(_resellerHintText, "RESELLER_MISSING_HINT");
      return;
    case PriceRequestDecision::ShowEmailAlert:
      // The dialog's own texts say what is wrong with the address; an address that is one in
      // lower case is offered so, taken with the dialog's button.
      StartTask(OfferEmail(LowerCaseEmailOffer(email)));
      return;
    case PriceRequestDecision::Nothing:
      return;
    case PriceRequestDecision::Send:
      SendEmailBg();
      return;
  }
}

// The offer is taken by value because the task may wait before using it, after the caller's string
// is gone. An empty offer leaves the dialog with its own texts and changes no field.
platform::Task FormRequestViewController::OfferEmail(std::string offer) {
  co_await platform::WaitUntil([this] { return !flowController() || !flowController()->throttled(); });
  auto* alert = dynamic_cast<AlertViewController*>(LoadNamedViewController("alert"));
  if (!alert) throw std::runtime_error("FormRequestViewController: the dialog \"alert\" is not an alert");
  if (!offer.empty()) {
    const platform::Localization& loc = Require(localization_, "FormRequestViewController", "localization");
    alert->setDescription(loc.Format("EMAIL_LOWER_CASE_TEXT", {{"email", offer}}));
    alert->setButtonText(loc.Translate("EMAIL_LOWER_CASE_USE"));
    alerts_ += alert->willFinish.Subscribe([this, offer] {
      _userEmailInputField->SetText(offer);
      // Called directly so that the border and the hint match the address just put in.
      validateEmail(offer);
    });
  }
  PushViewController(alert, UIViewControllerAnimation::hideDown(), UIViewControllerAnimation::showFromTop());
}

// Returns the reseller the mail is for, or null with the mail untouched when none is selected;
// both callers then stop.
const ResellerModel* FormRequestViewController::PrepareEmailContent(OrderMail& mail, bool withPicture) const {
  const ResellerModel* reseller =
      _resellersContainerModel ? _resellersContainerModel->selectedReseller() : nullptr;
  if (!reseller) return nullptr;
  const std::string email = _userEmailInputField->text();
  // Replaces the whole mail, so the attachment and the copy address have to be added after it.
  mail = ComposeOrderMail(CurrentProduct(), *reseller, _userPhoneInputField->text(), email,
                          Require(localization_, "FormRequestViewController", "localization"));
  // A hidden toggle can still be on, so its visibility is tested too: OnWillAppear hides it when
  // there is no picture. The path is looked up again because the file may have gone since then.
  if (withPicture && _attachPictureToggle && _attachPictureToggle->node()->activeSelf() &&
      _attachPictureToggle->isOn())
    if (const auto picture = PicturePath()) {
      try {
        mail.attachments.push_back(OrderPicture(platform::ReadPng(*picture)));
      } catch (const std::exception& e) {
        // The request goes without it rather than not at all; the log says why.
        platform::LogLine(std::string("Price request without the picture: ") + e.what());
      }
    }
  // Only an address the form takes gets a copy: it becomes a header of its own.
  if (_sendCopyToggle && _sendCopyToggle->isOn() && EmailProblem(email) == ContactProblem::None &&
      !email.empty())
    mail.copyTo = email;
  return reseller;
}

std::optional<std::filesystem::path> FormRequestViewController::PicturePath() const {
  if (!dataFolder_) return std::nullopt;
  const std::filesystem::path file = dataFolder_->File(ProductTabViewController::kScreenshotFileName);
  std::error_code ec;
  // symlink_status does not follow links, so a link under this name counts as no picture. With the
  // error code passed in, a missing file gives an empty result instead of an exception.
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(file, ec))) return std::nullopt;
  return file;
}

void FormRequestViewController::SendEmailBg() {
  // A negative index means nothing is selected. The return is silent, since OnCheckPrice has
  // already marked what it found wanting.
  if (sending() || !_productController || _productController->selectedProductIdx() < 0 ||
      !_resellersContainerModel || _resellersContainerModel->selectedResellerIdx() < 0)
    return;
  OrderMail mail;
  if (!PrepareEmailContent(mail, true)) return;
  const auto settings =
      ReadMailSettings(Require(deploymentSettings_, "FormRequestViewController", "deployment settings"));
  if (!settings) {
    // No delivery has been started at this point, so the button keeps its label and the user can
    // try again.
    Finished(OrderMailOutcome::Failed);
    return;
  }
  // Set before AwaitDelivery starts, since that task takes its own copy of the pointer on entry.
  delivery_ = OrderMailSender(*settings, dataFolder_, deviceClock_, urlOpener_).Start(mail);
  if (_sendButtonText) {
    // The term is kept rather than the shown words, so AwaitDelivery can put the label back
    // through SetTerm.
    sendLabel_ = _sendButtonText->term();
    _sendButtonText->SetText(localization_->Translate("PRICE_REQUEST_SENDING"));
  }
  StartTask(AwaitDelivery());
}

platform::Task FormRequestViewController::AwaitDelivery() {
  // Needs delivery_ to be set. The copy keeps the delivery alive through the wait and records
  // which one this task is waiting for.
  std::shared_ptr<OrderMailDelivery> delivery = delivery_;
  co_await platform::WaitFor(*delivery);
  // Several tasks can wait for one delivery, as OnEnable starts another when the page returns. The
  // first to resume clears delivery_; the others find it changed and leave, so the outcome is
  // reported once.
  if (delivery != delivery_) co_return;
  // Cleared before Finished, so the request no longer counts as under way when the dialog comes
  // up.
  delivery_.reset();
  if (_sendButtonText && !sendLabel_.empty()) _sendButtonText->SetTerm(sendLabel_);
  Finished(delivery->outcome());
}

void FormRequestViewController::Finished(OrderMailOutcome outcome) {
  // Each outcome in its own words; only a mail that left counts as sent. A failure keeps the
  // form open with what the user typed, for another try.
  const OrderMailNotice notice = NoticeFor(outcome);
  // The terms are passed on as bare pointers and read after a possible wait, so the text behind
  // them has to outlive this call.
  StartTask(OpenDialogWhenFree(notice.titleTerm, notice.textTerm, notice.closesForm));
  if (notice.mailLeft && _analyticsTrackingController) _analyticsTrackingController->TrackSendEmail();
}

// Needs a product and a reseller but leaves delivery_ unset, as there is nothing to wait for on
// this route.
void FormRequestViewController::SendEmail() {
  if (sending() || !_productController || _productController->selectedProductIdx() < 0) return;
  if (!_resellersContainerModel || !_resellersContainerModel->selectedReseller()) {
    // The mail program needs the reseller's address: say so as the send button does.
    _resellerButtonImage->sprite = buttonBorderSpriteInvalid;
    ShowHint(_resellerHintText, "RESELLER_MISSING_HINT");
    return;
  }
  OrderMail mail;
  // A mailto link carries no attachment: the picture is not even made.
  if (!PrepareEmailContent(mail, false)) return;
  const auto settings =
      ReadMailSettings(Require(deploymentSettings_, "FormRequestViewController", "deployment settings"));
  if (!settings) {
    Finished(OrderMailOutcome::Failed);
    return;
  }
  Finished(OrderMailSender(*settings, dataFolder_, deviceClock_, urlOpener_).HandToMailProgram(mail));
}

// A null term leaves that part of the dialog with the text it was loaded with.
platform::Task FormRequestViewController::OpenDialogWhenFree(const char* titleTerm, const char* textTerm,
                                                             bool closeTabAfter) {
  // A push the navigation throttle would drop must not lose the dialog.
  co_await platform::WaitUntil([this] { return !flowController() || !flowController()->throttled(); });
  auto* alert = dynamic_cast<AlertViewController*>(LoadNamedViewController("alert"));
  if (!alert) throw std::runtime_error("FormRequestViewController: the dialog \"alert\" is not an alert");
  if (titleTerm) alert->setTitle(localization_->Translate(titleTerm));
  if (textTerm) alert->setDescription(localization_->Translate(textTerm));
  if (closeTabAfter) {
    // Hooked to didFinish rather than willFinish, so the tab is closed after the dialog and not
    // along with it. The product screen is tested first because it would satisfy the general
    // branch as well.
    alerts_ += alert->didFinish.Subscribe([this] {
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
