#pragma once
// Drawn user-interface elements: a colour and whether touches stop at them (raycast target).
#include <memory>
#include <string>
#include <vector>

#include "platform/content/asset.h"
#include "platform/math/math.h"
#include "platform/render/texture.h"
#include "platform/render/ui_draw_list.h"
#include "platform/runtime/event.h"
#include "platform/runtime/subscriptions.h"
#include "platform/scene/component.h"

namespace platform {

class Localization;
struct RgbImage;

class Graphic : public Component {
 public:
  Vec4 color{1.f};
  bool raycastTarget = true;
  void SetAlpha(float a) { color.w = a; }
  void Enlist(SceneHost& host) override;
  void Delist(SceneHost& host) override;

 protected:
  void LoadGraphic(const nlohmann::json& data, LoadContext& ctx);
};

// A picture from a PNG file of content/ (an asset: {"type": "Sprite", "id", "file"}).
class Sprite : public Asset {
 public:
  void Load(const nlohmann::json& data, LoadContext& ctx) override;
  const std::shared_ptr<Texture>& texture() const { return texture_; }

 private:
  std::shared_ptr<Texture> texture_;
};

class Image : public ComponentOf<Image, Graphic> {
 public:
  void Load(const nlohmann::json& data, LoadContext& ctx) override;
  const Sprite* sprite = nullptr;  // none: plain colour
  // A background: where its rectangle, as laid out, meets an edge of the screen's safe area, it
  // is drawn on over the unsafe strip to the screen's edge (under a notch, a gesture bar).
  bool bleed = false;
};

// Shows a texture made at run time, such as a captured screenshot or a video frame.
class RawImage : public ComponentOf<RawImage, Graphic> {
 public:
  void Load(const nlohmann::json& data, LoadContext& ctx) override;
  // A texture of a captured picture (opaque), to show a screenshot.
  static std::shared_ptr<Texture> FromPicture(const RgbImage& picture, std::string name = "Screenshot");
  std::shared_ptr<Texture> texture;
  Vec2 uvMin{0.f};
  Vec2 uvMax{1.f};
  bool bleed = false;  // as an Image's
};

// A label. The text may hold the bold markup <b>...</b>; with a term key it shows the term's
// translation in the current language and follows language changes.
class Text : public ComponentOf<Text, Graphic> {
 public:
  Text();
  void Load(const nlohmann::json& data, LoadContext& ctx) override;
  void Inject(Container& c) override;
  void OnEnable() override;
  void OnDisable() override;

  // The shown text, markup included.
  const std::string& text() const { return text_; }
  void SetText(std::string text);
  const std::string& term() const { return term_; }
  void SetTerm(std::string term);
  // The shown text without markup.
  std::string plainText() const;
  // The shown text split at the bold markup; parsed again only when the text or `bold` changed.
  const std::vector<UiTextRun>& runs() const;

  float fontSize = 36.f;  // canvas units
  bool bold = false;
  TextAlign align = TextAlign::Left;
  TextVerticalAlign verticalAlign = TextVerticalAlign::Middle;
  bool wrap = true;

  // Splits the bold markup into runs; other tags stay as they are written.
  static std::vector<UiTextRun> ParseRichText(const std::string& text, bool bold = false);

 private:
  void Translate();
  std::string text_;
  std::string term_;
  Localization* localization_ = nullptr;
  Subscriptions subscriptions_;
  // What runs() last parsed, and from what.
  mutable std::vector<UiTextRun> runs_;
  mutable std::string runsText_;
  mutable bool runsBold_ = false;
  mutable bool runsParsed_ = false;
};

}  // namespace platform
