#pragma once
// A grid cell (a collection cell) with a title and a slider; the label shows the title, followed by " | " and
// a second label when that one is set.
#include <string>

#include "ui/ui_collection_cell.h"

namespace platform {
class Slider;
class Text;
}  // namespace platform

namespace parvel {

class LabelSliderView : public platform::ComponentOf<LabelSliderView, UICollectionCell> {
 public:
  void Load(const nlohmann::json& data, platform::LoadContext& ctx) override;
  void Remap(platform::Remapper& r) override;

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
