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
      : ComponentOf(o), _titleText(o._titleText), _descriptionText(o._descriptionText) {}

  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Remap(platform::Remapper& r) override;
  void OnDidDissappear() override;

  void setTitle(const std::string& text);
  void setDescription(const std::string& text);
  void OnDoneButton();

  platform::Event<> willFinish;
  platform::Event<> didFinish;

  platform::Text* _titleText = nullptr;
  platform::Text* _descriptionText = nullptr;

 protected:
  void RegisterOperations(platform::UiOperations& ops) override;
};

}  // namespace parvel
