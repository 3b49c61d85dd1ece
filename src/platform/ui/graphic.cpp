/*
 * Loads the drawn elements of the user interface and keeps the text of labels up to date. Pictures
 * and labels share the color and touch settings read by LoadGraphic and add their own fields after
 * it. A label's text is either set directly or translated from a term, and is translated again
 * when the language changes. For drawing, runs() splits that text at its bold markup and caches
 * the result.
 */
#include "platform/ui/graphic.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/content/asset_database.h"
#include "platform/content/content_limits.h"
#include "platform/content/load_context.h"
#include "platform/di/container.h"
#include "platform/log/log.h"
#include "platform/render/image.h"
#include "platform/render/image_file.h"
#include "platform/scene/node.h"
#include "platform/scene/scene_host.h"
#include "platform/services/localization.h"

namespace platform {

namespace {
// Matches the exact lower-case words. Nothing is returned after the last line, so this relies on
// Fail not returning.
TextAlign ReadAlign(const LoadContext& ctx, const nlohmann::json& data) {
  const auto s = ctx.Optional<std::string>(data, "align", "left");
  if (s == "left") return TextAlign::Left;
  if (s == "center") return TextAlign::Center;
  if (s == "right") return TextAlign::Right;
  ctx.Fail("align", "expected left, center or right");
}

TextVerticalAlign ReadVerticalAlign(const LoadContext& ctx, const nlohmann::json& data) {
  const auto s = ctx.Optional<std::string>(data, "verticalAlign", "middle");
  if (s == "top") return TextVerticalAlign::Top;
  if (s == "middle") return TextVerticalAlign::Middle;
  if (s == "bottom") return TextVerticalAlign::Bottom;
  ctx.Fail("verticalAlign", "expected top, middle or bottom");
}
}  // namespace

void Graphic::LoadGraphic(const nlohmann::json& data, LoadContext& ctx) {
  color = ctx.OptionalColor(data, "color", color);
  // Read after the color, so an authored alpha replaces the color's own fourth component.
  if (data.contains("alpha")) color.w = ctx.Required<float>(data, "alpha");
  raycastTarget = ctx.Optional<bool>(data, "raycastTarget", raycastTarget);
}

void Sprite::Load(const nlohmann::json& data, LoadContext& ctx) {
  const auto file = ctx.Required<std::string>(data, "file");
  // Refuses two dots in a row anywhere in the path, so a name like "a..b.png" is turned down as
  // well.
  if (file.find("..") != std::string::npos) ctx.Fail("file", "must stay inside the content folder");
  // Errors from finding or reading the file are reported as a load failure on the "file" field,
  // with their own message.
  try {
    texture_ = LoadImageFile(ctx.assets().RequireContentFile(file, ctx, "file"));
    texture_->SetWrap(TextureWrap::Clamp);
  } catch (const std::exception& e) {
    ctx.Fail("file", e.what());
  }
}

void Image::Load(const nlohmann::json& data, LoadContext& ctx) {
  LoadGraphic(data, ctx);
  sprite = ctx.OptionalAssetRef<Sprite>(data, "sprite");
  bleed = ctx.Optional<bool>(data, "bleed", bleed);
}

void RawImage::Load(const nlohmann::json& data, LoadContext& ctx) {
  LoadGraphic(data, ctx);
  uvMin = ctx.OptionalVec2(data, "uvMin", uvMin);
  uvMax = ctx.OptionalVec2(data, "uvMax", uvMax);
  bleed = ctx.Optional<bool>(data, "bleed", bleed);
}

// Expands three bytes per pixel to four and sets alpha to 255 for the pixels it copies. Negative
// dimensions count as zero in the pixel total.
std::shared_ptr<Texture> RawImage::FromPicture(const RgbImage& picture, std::string name) {
  auto tex = std::make_shared<Texture>();
  tex->name = std::move(name);
  tex->width = picture.width;
  tex->height = picture.height;
  tex->SetWrap(TextureWrap::Clamp);
  const size_t pixels =
      static_cast<size_t>(std::max(0, picture.width)) * static_cast<size_t>(std::max(0, picture.height));
  tex->rgba.resize(pixels * 4);
  // The second condition stops at the end of a buffer shorter than its dimensions claim. For a 2x1
  // picture with 3 bytes, pixel 0 is copied and pixel 1 stays all zero.
  for (size_t i = 0; i < pixels && i * 3 + 2 < picture.rgb.size(); ++i) {
    tex->rgba[i * 4] = picture.rgb[i * 3];
    tex->rgba[i * 4 + 1] = picture.rgb[i * 3 + 1];
    tex->rgba[i * 4 + 2] = picture.rgb[i * 3 + 2];
    tex->rgba[i * 4 + 3] = 255;
  }
  return tex;
}

// Replaces the white, touchable defaults of Graphic. Load keeps these values for fields that the
// data leaves out.
Text::Text() {
  color = Vec4(0.f, 0.f, 0.f, 1.f);
  raycastTarget = false;
}

void Text::Load(const nlohmann::json& data, LoadContext& ctx) {
  LoadGraphic(data, ctx);
  text_ = ctx.OptionalText(data, "text", text_);
  term_ = ctx.Optional<std::string>(data, "term", term_);
  fontSize = ctx.Optional<float>(data, "fontSize", fontSize);
  if (fontSize <= 0.f) ctx.Fail("fontSize", "must be above 0");
  bold = ctx.Optional<bool>(data, "bold", bold);
  wrap = ctx.Optional<bool>(data, "wrap", wrap);
  align = ReadAlign(ctx, data);
  verticalAlign = ReadVerticalAlign(ctx, data);
}

void Text::Inject(Container& c) {
  // May be null; the label then shows its plain text and its term is never translated.
  localization_ = c.TryResolve<Localization>();
}

void Text::OnEnable() {
  if (!localization_) return;
  // Subscribed just while enabled, so the text is translated right afterwards to catch a language
  // change that happened in between. Inject must have run before this.
  subscriptions_ += localization_->didChangeLanguage.Subscribe(this, &Text::Translate);
  Translate();
}

void Text::OnDisable() {
  subscriptions_.Clear();
}

void Text::SetText(std::string text) {
  // Without this, the next language change would replace the new text with the old term's
  // translation.
  term_.clear();
  // Texts set while the app runs come from lists, answers and typing: bounded as loaded ones are.
  const size_t bytes = text.size();
  if (CutText(text)) {
    // The path can be empty, in which case the message falls back to the node's name.
    const std::string path = node() ? node()->PathFromRoot() : std::string();
    LogLine("Text of '" + (path.empty() && node() ? node()->name() : path) + "': a text of " +
            std::to_string(bytes) + " bytes, cut to " + std::to_string(text.size()));
  }
  text_ = std::move(text);
}

void Text::SetTerm(std::string term) {
  term_ = std::move(term);
  Translate();
}

void Text::Translate() {
  // With no term or no localization the current text stays, so setting an empty term does not
  // blank the label.
  if (localization_ && !term_.empty()) text_ = localization_->Translate(term_);
}

std::string Text::plainText() const {
  std::string out;
  for (const auto& r : ParseRichText(text_)) out += r.text;
  return out;
}

const std::vector<UiTextRun>& Text::runs() const {
  // The public bold field can change without a setter, so the inputs of the last parse are
  // compared instead of a dirty flag being kept. The returned reference shows new contents after a
  // later call that parses again.
  if (!runsParsed_ || runsBold_ != bold || runsText_ != text_) {
    runs_ = ParseRichText(text_, bold);
    runsText_ = text_;
    runsBold_ = bold;
    runsParsed_ = true;
  }
  return runs_;
}

// Tags nest by counting. "a<b>b<b>c</b>d</b>e" gives "a" plain, "bcd" bold and "e" plain, because
// neighboring pieces of equal weight are merged. An unclosed <b> stays in force to the end of the
// text.
std::vector<UiTextRun> Text::ParseRichText(const std::string& text, bool bold) {
  std::vector<UiTextRun> runs;
  int depth = 0;
  std::string current;
  auto flush = [&] {
    if (current.empty()) return;
    const bool b = bold || depth > 0;
    if (!runs.empty() && runs.back().bold == b)
      runs.back().text += current;
    else
      runs.push_back({current, b});
    current.clear();
  };
  size_t i = 0;
  while (i < text.size()) {
    if (text.compare(i, 3, "<b>") == 0) {
      // The pending text must be flushed before the depth changes, since flush takes its weight
      // from the current depth.
      flush();
      ++depth;
      i += 3;
    } else if (text.compare(i, 4, "</b>") == 0 && depth > 0) {
      flush();
      --depth;
      i += 4;
    } else {
      // A closing tag with nothing open also lands here, so "x</b>" keeps the tag as visible text.
      current += text[i++];
    }
  }
  flush();
  return runs;
}

// Listed under the base type, so pictures and labels enlisted through here share one list.
void Graphic::Enlist(SceneHost& host) {
  host.List<Graphic>().Add(this);
}
void Graphic::Delist(SceneHost& host) {
  host.List<Graphic>().Remove(this);
}

}  // namespace platform
