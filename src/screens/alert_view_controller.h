#pragma once
// A dialog with a title, a text and one button. The opener sets the texts and its callbacks:
// willFinish runs on the press, before the dialog leaves; didFinish once it has disappeared.
#include <string>

#include "platform/runtime/event.h"
#include "ui/ui_view_controller.h"

namespace platform {
class Text;
}

namespace parvel {

class AlertViewController : public platform::ComponentOf<AlertViewController, UIViewController> {
 public:
  AlertViewController() = default;
  AlertViewController(const AlertViewController& o)
      : ComponentOf(o),
        _titleText(o._titleText),
        _descriptionText(o._descriptionText),
        _buttonText(o._buttonText) {}

  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Remap(platform::Remapper& r) override;
  void OnDidDissappear() override;

  void setTitle(const std::string& text);
  void setDescription(const std::string& text);
  // The button's label, where the press does more than close (an offer taken with one tap).
  void setButtonText(const std::string& text);
  void OnDoneButton();

  platform::Event<AlertViewController> willFinish;
  platform::Event<AlertViewController> didFinish;

  platform::Text* _titleText = nullptr;
  platform::Text* _descriptionText = nullptr;
  platform::Text* _buttonText = nullptr;  // optional

 protected:
  void RegisterOperations(platform::UiOperations& ops) override;
};

}  // namespace parvel
