#pragma once
// The button of one tab in a tab bar. Selecting it plays its selection clip forwards from the
// start, deselecting plays it backwards from the end.
#include "platform/scene/component.h"
#include "platform/ui/clip_player.h"
#include "platform/ui/selectable.h"

namespace platform {
class Button;
class ClipPlayer;
}  // namespace platform

namespace parvel {

class TabBarItemView : public platform::ComponentOf<TabBarItemView> {
 public:
  static constexpr const char* kClip = "TabBarItemViewSelect";
  template <typename V>
  void Fields(V& v) {
    v.ComponentRef("_animation", _animation, false);
    v.ComponentRef("_button", _button, false);
  }

  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;

  bool isSelected() const { return _isSelected; }
  void setIsSelected(bool value);
  // The tap target: the authored one, else the button on the item's node.
  platform::Button* button() const;

  platform::ClipPlayer* _animation = nullptr;  // none: the player on the item's node
  platform::Button* _button = nullptr;

 private:
  platform::ClipPlayer* player() const;
  bool _isSelected = false;
};

}  // namespace parvel
