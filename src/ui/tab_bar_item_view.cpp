/*
 * Keeps a tab item's selected flag and shows each change of it with one clip, run in either
 * direction. The player and the button are looked up at each call, an authored reference first.
 */
#include "ui/tab_bar_item_view.h"

#include <stdexcept>

#include "platform/content/field_loader.h"
#include "platform/scene/remapper.h"
#include "platform/ui/clip_player.h"
#include "platform/ui/selectable.h"

namespace parvel {

void TabBarItemView::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  platform::LoadFields(*this, j, ctx);
}

platform::ClipPlayer* TabBarItemView::player() const {
  return _animation ? _animation : GetComponent<platform::ClipPlayer>();
}

platform::Button* TabBarItemView::button() const {
  return _button ? _button : GetComponent<platform::Button>();
}

void TabBarItemView::setIsSelected(bool value) {
  // Setting the same value again doesn't restart the clip; as the flag starts false, a first call
  // with false plays nothing.
  if (value == _isSelected) return;
  _isSelected = value;
  platform::ClipPlayer* clip = player();
  if (!clip) throw std::runtime_error("tab bar item " + name() + " has no clip player");
  clip->Stop();
  clip->SetNormalizedTime(kClip, value ? 0.f : 1.f);
  clip->SetSpeed(kClip, value ? 1.f : -1.f);
  clip->Play(kClip);
}

}  // namespace parvel
