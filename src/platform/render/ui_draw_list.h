#pragma once
// What the user-interface toolkit hands the renderer each frame: rectangles and text runs in
// screen pixels (origin at the lower left, y up), in drawing order, above the 3D view.
#include <memory>
#include <string>
#include <vector>

#include "platform/math/math.h"
#include "platform/render/texture.h"

namespace platform {

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

struct UiRect {
  Vec2 min{0.f};  // lower-left corner, pixels
  Vec2 max{0.f};  // upper-right corner, pixels
  Vec4 color{1.f};
  std::shared_ptr<Texture> texture;  // none: plain colour
  Vec2 uvMin{0.f, 0.f};
  Vec2 uvMax{1.f, 1.f};
  // Turned counter-clockwise by this many degrees about `pivot` (pixels), as its node is turned.
  float rotation = 0.f;
  Vec2 pivot{0.f};
  // Drawn only inside this box (a scrolling list's viewport) when clipped.
  bool clipped = false;
  Vec2 clipMin{0.f};
  Vec2 clipMax{0.f};
};

struct UiTextRun {
  std::string text;  // UTF-8, without markup
  bool bold = false;
};

struct UiText {
  Vec2 min{0.f};  // layout box, pixels
  Vec2 max{0.f};
  std::vector<UiTextRun> runs;  // rich text split into runs
  float fontSize = 32.f;        // pixels
  Vec4 color{0.f, 0.f, 0.f, 1.f};
  TextAlign align = TextAlign::Left;
  TextVerticalAlign verticalAlign = TextVerticalAlign::Middle;
  bool wrap = true;
  bool clipped = false;
  Vec2 clipMin{0.f};
  Vec2 clipMax{0.f};
};

struct UiDrawItem {
  enum class Kind { Rect, Text } kind = Kind::Rect;
  UiRect rect;
  UiText text;
};

struct UiDrawList {
  std::vector<UiDrawItem> items;
  void Clear() { items.clear(); }
  void AddRect(UiRect r) { items.push_back({UiDrawItem::Kind::Rect, std::move(r), {}}); }
  void AddText(UiText t) { items.push_back({UiDrawItem::Kind::Text, {}, std::move(t)}); }

  // Builds the list again over the last one's items, so that a frame like the last allocates
  // nothing: Begin, then one Next... per item in drawing order, then End.
  void Begin() { used_ = 0; }
  UiRect& NextRect() {
    UiDrawItem& item = Next(UiDrawItem::Kind::Rect);
    item.rect = UiRect{};
    return item.rect;
  }
  // Every field but `runs` starts afresh; the caller assigns the runs (into their old storage).
  UiText& NextText() {
    UiDrawItem& item = Next(UiDrawItem::Kind::Text);
    std::vector<UiTextRun> runs = std::move(item.text.runs);
    item.text = UiText{};
    item.text.runs = std::move(runs);
    return item.text;
  }
  void End() { items.resize(used_); }

 private:
  UiDrawItem& Next(UiDrawItem::Kind kind) {
    if (used_ == items.size()) items.emplace_back();
    UiDrawItem& item = items[used_++];
    item.kind = kind;
    return item;
  }
  size_t used_ = 0;
};

}  // namespace platform
