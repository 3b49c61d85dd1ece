#pragma once
// A grid cell (a collection cell) with a title and a slider; the label shows the title, followed by " | " and
// a second label when that one is set.
#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "ui/ui_collection_cell.h"

namespace platform {
class Slider;
class Text;
}  // namespace platform

namespace parvel {

class LabelSliderView : public platform::ComponentOf<LabelSliderView, UICollectionCell> {
 public:
  template <typename V>
  void Fields(V& v) {
    v.ComponentRef("_titleText", _titleText);
    v.ComponentRef("_slider", _slider);
    v.Optional("_titleString", _titleString);
    v.Optional("_titleLabel", _titleLabel);
  }
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;

  platform::Slider* slider() const { return _slider; }
  const std::string& TitleString() const { return _titleString; }
  void SetTitleString(std::string value);
  const std::string& TitleLabel() const { return _titleLabel; }
  void SetTitleLabel(std::string value);
  // What the title label shows.
  static std::string Compose(const std::string& titleString, const std::string& titleLabel);

  platform::Text* _titleText = nullptr;
  platform::Slider* _slider = nullptr;

 private:
  void Refresh();
  std::string _titleString;
  std::string _titleLabel;
};

}  // namespace parvel
