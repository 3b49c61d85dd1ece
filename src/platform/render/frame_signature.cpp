/*
 * Flattens what a frame would draw into a list of 32-bit words that can be compared with another
 * frame's. The parts go in a fixed order through one writer, whose overloads break structures down
 * to words. Textures and meshes count by address and version, not by content, so changed pixels or
 * vertices show only through a new version. A drawn property that is not written here goes
 * unnoticed in a comparison. When an opaque panel covers the screen, the scene behind it is left
 * out.
 */
#include "platform/render/frame_signature.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/render_frame.h"
#include "platform/render/ui_draw_list.h"

namespace platform {

namespace {

// Appends to the caller's vector, which must outlive it. The argument's type picks the overload: a
// bare char pointer would count by its address, so text has to come as a string or string_view.
class Words {
 public:
  explicit Words(std::vector<uint32_t>& w) : w_(w) {}
  void Add(uint32_t v) { w_.push_back(v); }
  void Add(bool v) { w_.push_back(v ? 1u : 0u); }
  void Add(int v) { w_.push_back(static_cast<uint32_t>(v)); }
  // Low word first: 0x100000002 becomes 2, then 1.
  void Add(uint64_t v) {
    w_.push_back(static_cast<uint32_t>(v));
    w_.push_back(static_cast<uint32_t>(v >> 32));
  }
  // The cast gives a count two words whatever the width of size_t, and avoids an ambiguous
  // overload where size_t is neither of the fixed-width types.
  void Size(size_t n) { Add(static_cast<uint64_t>(n)); }
  void Add(const void* p) { Add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p))); }
  void Add(float v) {
    // The bits are compared, not the value: 0 and -0 count as different, while a NaN matches one
    // with the same bits.
    uint32_t u = 0;
    std::memcpy(&u, &v, sizeof u);
    w_.push_back(u);
  }
  // Writes no length, so a caller with a varying n must write the size first, as the blend weights
  // do.
  void Add(const float* v, size_t n) {
    for (size_t i = 0; i < n; ++i) Add(v[i]);
  }
  void Add(const Vec2& v) { Add(glm::value_ptr(v), 2); }
  void Add(const Vec3& v) { Add(glm::value_ptr(v), 3); }
  void Add(const Vec4& v) { Add(glm::value_ptr(v), 4); }
  void Add(const Mat4& m) { Add(glm::value_ptr(m), 16); }
  // Text by its bytes, four to a word, after its length.
  void Add(std::string_view s) {
    Size(s.size());
    for (size_t i = 0; i < s.size(); i += 4) {
      uint32_t u = 0;
      // The last piece may be short and leaves zero bytes: "hello" gives its length 5, then
      // "hell", then "o" with three zeros. The length tells such padding from real zero bytes in
      // the text.
      std::memcpy(&u, s.data() + i, std::min<size_t>(4, s.size() - i));
      w_.push_back(u);
    }
  }
  void Add(const std::shared_ptr<Texture>& t) {
    // A null texture writes address 0 and version 0, keeping the word count the same.
    Add(static_cast<const void*>(t.get()));
    Add(t ? t->version : uint64_t{0});
  }
  void Add(const Material* m) {
    // The address alone would miss a colour or number edited in place, so the values follow it.
    Add(static_cast<const void*>(m));
    if (!m) return;
    Add(m->shader.name());
    Add(static_cast<int>(m->alphaMode));
    Add(m->mainTextureScale);
    Add(m->mainTextureOffset);
    for (const auto& [name, c] : m->colors()) Add(name), Add(c);
    for (const auto& [name, v] : m->floats()) Add(name), Add(v);
    for (const auto& [name, t] : m->textures()) Add(name), Add(t);
    for (const auto& [name, map] : m->mappings()) {
      Add(name);
      Add(map.uvSet);
      Add(map.m0), Add(map.m1), Add(map.m2);
    }
  }
  void Add(const MeshDraw& d) {
    Add(static_cast<const void*>(d.mesh.get()));
    Add(d.mesh ? d.mesh->version : uint64_t{0});
    Size(d.submesh);
    Add(d.material);
    Add(d.model);
    Add(d.lightMask);
    Add(d.castShadows);
    Add(d.receiveShadows);
    Size(d.blendWeights.size());
    Add(d.blendWeights.data(), d.blendWeights.size());
  }
  void Add(const std::vector<MeshDraw>& list) {
    Size(list.size());
    for (const MeshDraw& d : list) Add(d);
  }

 private:
  std::vector<uint32_t>& w_;
};

// The last item that covers the whole screen with opaque colour: nothing drawn before it shows.
size_t CoveredUpTo(const RenderFrame& f) {
  if (!f.ui) return 0;
  const auto& items = f.ui->items;
  // Walks from the topmost item down, so the last cover wins. The decrement inside the test lets
  // the unsigned index stop at 0 and copes with an empty list.
  for (size_t i = items.size(); i-- > 0;) {
    const UiDrawItem& item = items[i];
    if (item.kind != UiDrawItem::Kind::Rect) continue;
    const UiRect& r = item.rect;
    // A textured, translucent, turned or clipped rectangle might let something show through, so it
    // does not count as a cover. In a 1080 x 1920 frame, an opaque one from (0, 0) to (1080, 1920)
    // at index 2 returns 3; 0 is left to mean no cover.
    if (!r.texture && r.color.w >= 1.f && r.rotation == 0.f && !r.clipped && r.min.x <= 0.f &&
        r.min.y <= 0.f && r.max.x >= static_cast<float>(f.width) && r.max.y >= static_cast<float>(f.height))
      return i + 1;
  }
  return 0;
}

// first must not exceed the item count, or the unsigned subtraction wraps; Take passes 0 or the
// result of CoveredUpTo.
void AddUi(Words& w, const UiDrawList& ui, size_t first) {
  w.Size(ui.items.size() - first);
  for (size_t i = first; i < ui.items.size(); ++i) {
    const UiDrawItem& item = ui.items[i];
    // The kind comes before the fields because rectangles and texts write different sets of words.
    w.Add(static_cast<int>(item.kind));
    if (item.kind == UiDrawItem::Kind::Rect) {
      const UiRect& r = item.rect;
      w.Add(r.min), w.Add(r.max), w.Add(r.color), w.Add(r.texture), w.Add(r.uvMin), w.Add(r.uvMax);
      w.Add(r.rotation), w.Add(r.pivot), w.Add(r.clipped), w.Add(r.clipMin), w.Add(r.clipMax);
    } else {
      const UiText& t = item.text;
      w.Add(t.min), w.Add(t.max), w.Add(t.fontSize), w.Add(t.color);
      w.Add(static_cast<int>(t.align)), w.Add(static_cast<int>(t.verticalAlign)), w.Add(t.wrap);
      w.Add(t.clipped), w.Add(t.clipMin), w.Add(t.clipMax);
      w.Size(t.runs.size());
      for (const UiTextRun& run : t.runs) w.Add(run.text), w.Add(run.bold);
    }
  }
}

}  // namespace

void FrameSignature::Take(const RenderFrame& f) {
  // clear keeps the vector's storage, so later frames can reuse it.
  words_.clear();
  Words w(words_);
  // The size precedes the shortcut below, so a resize shows even behind a panel.
  w.Add(f.width), w.Add(f.height);
  if (const size_t covered = CoveredUpTo(f); covered > 0) {
    // Behind an opaque panel the scene may move as it likes: the panel and what is over it count.
    w.Add(f.ui->items[covered - 1].rect.color);
    // covered is one past the panel, so this starts with the first item on top of it.
    AddUi(w, *f.ui, covered);
    return;
  }
  w.Add(f.view), w.Add(f.projection), w.Add(f.cameraPosition);
  w.Add(f.clearColor), w.Add(f.clearTransparent), w.Add(f.sunDirection), w.Add(f.ambient);
  // The flag marks whether the background's fields follow, as they are skipped when there is none.
  w.Add(f.background != nullptr);
  if (const BackgroundDraw* b = f.background) {
    w.Add(b->image), w.Add(b->skyZenith), w.Add(b->skyHorizon), w.Add(b->drawSky);
    w.Add(b->geometry), w.Add(b->light.direction), w.Add(b->light.color), w.Add(b->ambient);
  }
  w.Add(f.sky);
  w.Size(f.lights.size());
  for (const LightDraw& l : f.lights) w.Add(l.direction), w.Add(l.color);
  const ShadowDraw& s = f.shadow;
  // Written even when shadows are disabled, so a changed bias alters the words then too.
  w.Add(s.enabled), w.Add(s.light), w.Add(s.strength), w.Add(s.lightViewProjection), w.Add(s.mapSize);
  w.Add(s.bias), w.Add(s.normalBias);
  w.Add(f.catchers), w.Add(f.opaque), w.Add(f.transparent);
  w.Size(f.lines.size());
  for (const LineDraw& l : f.lines) {
    // The point count separates one line's positions from the widths and colours after them.
    w.Size(l.positions.size());
    for (const Vec3& p : l.positions) w.Add(p);
    w.Add(l.startWidth), w.Add(l.endWidth), w.Add(l.startColor), w.Add(l.endColor);
  }
  w.Size(f.texts.size());
  for (const TextDraw& t : f.texts) {
    w.Add(t.text), w.Add(t.characterSize), w.Add(t.fontSize), w.Add(static_cast<int>(t.anchor));
    w.Add(t.color), w.Add(t.model);
  }
  w.Size(f.flares.size());
  for (const FlareDraw& fl : f.flares) w.Add(fl.viewport), w.Add(fl.color), w.Add(fl.brightness);
  // Tells a frame without a UI list from one whose list is empty.
  w.Add(f.ui != nullptr);
  if (f.ui) AddUi(w, *f.ui, 0);
}

}  // namespace platform
