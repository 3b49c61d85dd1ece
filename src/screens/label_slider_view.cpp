/*
 * Keeps the text of a slider cell in step with its two strings: each setter stores its part, then
 * Refresh joins both and writes the text.
 */
#include "screens/label_slider_view.h"

#include "platform/content/field_loader.h"
#include "platform/scene/remapper.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

namespace parvel {

void LabelSliderView::Load(const nlohmann::json& j, platform::LoadContext& ctx) {
  UICollectionCell::Load(j, ctx);
  platform::LoadFields(*this, j, ctx);
}

// "Width" with "120 cm" gives "Width | 120 cm"; an empty label drops the separator too.
std::string LabelSliderView::Compose(const std::string& titleString, const std::string& titleLabel) {
  return titleLabel.empty() ? titleString : titleString + " | " + titleLabel;
}

void LabelSliderView::SetTitleString(std::string value) {
  _titleString = std::move(value);
  Refresh();
}

void LabelSliderView::SetTitleLabel(std::string value) {
  _titleLabel = std::move(value);
  Refresh();
}

void LabelSliderView::Refresh() {
  if (_titleText) _titleText->SetText(Compose(_titleString, _titleLabel));
}

}  // namespace parvel
