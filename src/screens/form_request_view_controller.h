#pragma once
// The price request: a tab page of the product screen. It sums up the configured product, lets
// the user pick a reseller in the chooser, asks for an e-mail address and/or a phone number and
// for consent, and sends the request to the reseller with a copy to the maker's order address.
// The relay exchange runs as a task that awaits the delivery: the frame loop never waits for the
// relay, and a second tap while a send is under way sends nothing. The dialog after it says what
// happened: sent (the thank-you), handed to the mail program, or kept in the outbox; each closes
// the tab, and only a sent mail counts as one. A failure says so and keeps the form. A refused
// field says why in words under it.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/runtime/subscriptions.h"
#include "platform/scene/task.h"
#include "resellers/order_mail.h"
#include "resellers/order_mail_sender.h"
#include "ui/tab_item_view_controller.h"

namespace platform {
class Button;
class DataFolder;
class DeviceClock;
class DeploymentSettings;
class Image;
class InputField;
class Localization;
class Sprite;
class Text;
class Toggle;
class UrlOpener;
}  // namespace platform

namespace parvel {

class SceneTime;

class AnalyticsTrackingController;
class AppState;
class OrderMailDelivery;
class ResellerModel;
class ResellersContainerModel;
class ResellersViewController;

class FormRequestViewController
    : public platform::ComponentOf<FormRequestViewController, TabItemViewController> {
 public:
  FormRequestViewController() = default;
  FormRequestViewController(const FormRequestViewController& o);

  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Remap(platform::Remapper& r) override;
  void Inject(platform::Container& c) override;
  void ManualStart() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnWillAppear() override;
  void OnDidDissappear() override;

  void OnSelectReseller();
  void HandleResellerViewControllerWillFinished(ResellersViewController* instance);
  void OnCheckPrice();
  void SendEmailBg();
  // Hands the message to the mail program as a "mailto:" link.
  void SendEmail();
  void UpdateResellerText();

  void validateEmail(const std::string& text);
  void validatePhone(const std::string& text);
  void validateToggle(bool isOn);

  // The message of the form's fields for the selected reseller; nullptr when none is selected.
  // `withPicture`: the customer's picture attached when asked for (a mail the app sends itself).
  const ResellerModel* PrepareEmailContent(OrderMail& mail, bool withPicture) const;
  bool sending() const { return delivery_ != nullptr; }
  const std::string& dimensionText() const { return _dimensionText; }

  const platform::Node* _resellerViewControllerPrefab = nullptr;
  const AppState* _formAppState = nullptr;
  platform::Text* _productText = nullptr;
  platform::Text* _sizeAndColorText = nullptr;
  platform::Text* _resellerText = nullptr;
  platform::Image* _resellerButtonImage = nullptr;
  platform::InputField* _userEmailInputField = nullptr;
  platform::InputField* _userPhoneInputField = nullptr;
  platform::Toggle* _gdprToggle = nullptr;
  platform::Image* _gdprToggleImage = nullptr;
  // Optional: "Attach my picture" (shown once a screenshot was taken, on by default) and
  // "Send me a copy".
  platform::Toggle* _attachPictureToggle = nullptr;
  platform::Toggle* _sendCopyToggle = nullptr;
  platform::Text* _sendButtonText = nullptr;  // shows that a send is under way
  // Optional: the words under the reseller button, the fields and the consent when refused.
  platform::Text* _resellerHintText = nullptr;
  platform::Text* _emailHintText = nullptr;
  platform::Text* _phoneHintText = nullptr;
  platform::Text* _consentHintText = nullptr;
  const platform::Sprite* buttonBorderSpriteValid = nullptr;
  const platform::Sprite* buttonBorderSpriteInvalid = nullptr;
  const platform::Sprite* toggleSpriteValid = nullptr;
  const platform::Sprite* toggleSpriteInvalid = nullptr;

 protected:
  void RegisterOperations(platform::UiOperations& ops) override;

 private:
  OrderProduct CurrentProduct() const;
  // The last screenshot, the customer's picture; none before one was taken.
  std::optional<std::filesystem::path> PicturePath() const;
  void ShowBorder(platform::InputField* field, bool valid);
  void ShowHint(platform::Text* hint, const char* term);
  // The e-mail alert; with an offer (the address in lower case) its button takes it.
  platform::Task OfferEmail(std::string offer);
  platform::Task AwaitDelivery();
  // Opens the dialog "alert" once the navigation takes it; without terms it keeps its own texts.
  platform::Task OpenDialogWhenFree(const char* titleTerm, const char* textTerm, bool closeTabAfter);
  void Finished(OrderMailOutcome outcome);

  ResellersContainerModel* _resellersContainerModel = nullptr;
  AnalyticsTrackingController* _analyticsTrackingController = nullptr;
  platform::Localization* localization_ = nullptr;
  platform::DeploymentSettings* deploymentSettings_ = nullptr;
  platform::DataFolder* dataFolder_ = nullptr;
  const platform::DeviceClock* deviceClock_ = nullptr;
  const SceneTime* _sceneTime = nullptr;  // the sun study the request names
  platform::UrlOpener* urlOpener_ = nullptr;
  const AppState* _previousAppState = nullptr;
  std::string _dimensionText;
  float _summaryRowHeight = -1.f;  // the summary row's authored height, its least
  std::string sendLabel_;
  std::shared_ptr<OrderMailDelivery> delivery_;
  platform::Subscriptions fields_;  // while shown
  platform::Subscriptions chooser_;
  platform::Subscriptions alerts_;
};

}  // namespace parvel
