/*
 * Holds the state of the touch controls and keeps their visuals and listeners in step with it.
 * Load only fills fields; Awake then shows the loaded state. Clicks and slider drags are dropped
 * unless IsInteractable allows them, while value setters called from code skip that test. The
 * notifying setters store the value, update the visuals and raise the event last, so a listener
 * finds the control already up to date.
 */
#include "platform/ui/selectable.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/content/load_context.h"
#include "platform/scene/node.h"
#include "platform/scene/remapper.h"
#include "platform/scene/scene_host.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

namespace platform {

namespace {
// Number of UTF-8 code points.
size_t CodePoints(const std::string& s) {
  // Counts the bytes that are not continuation bytes (binary 10xxxxxx), so a two-byte letter such
  // as é counts once.
  return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}
}  // namespace

// Checks the control itself, then the canvas groups on its own node and on every ancestor. One
// enabled group that is not interactable is enough to refuse; a disabled group has no say.
bool Selectable::IsInteractable() const {
  if (!interactable || !IsActiveAndEnabled()) return false;
  for (const Node* n = node(); n; n = n->parent())
    for (const auto& c : n->components())
      if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->enabled() && !g->interactable)
        return false;
  return true;
}

Graphic* Selectable::tintedGraphic() const {
  return targetGraphic ? targetGraphic : GetComponent<Graphic>();
}

// An override must call this as well, or targetGraphic is left out of the mapping.
void Selectable::Remap(Remapper& map) {
  map(targetGraphic);
}

void Selectable::LoadSelectable(const nlohmann::json& data, LoadContext& ctx) {
  interactable = ctx.Optional<bool>(data, "interactable", interactable);
  operation = ctx.Optional<std::string>(data, "operation", operation);
  ctx.ComponentRef(data, "targetGraphic", targetGraphic, false);
}

void Button::Load(const nlohmann::json& data, LoadContext& ctx) {
  LoadSelectable(data, ctx);
  argument = ctx.Optional<float>(data, "argument", argument);
}

void Button::Click() {
  if (IsInteractable()) onClick.Raise();
}

void Toggle::Load(const nlohmann::json& data, LoadContext& ctx) {
  LoadSelectable(data, ctx);
  isOn_ = ctx.Optional<bool>(data, "isOn", isOn_);
  ctx.NodeRef(data, "graphic", graphic, false);
}

void Toggle::Remap(Remapper& map) {
  Selectable::Remap(map);
  map(graphic);
}

void Toggle::OnPointerClick(const PointerEvent&) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::SetIsOn(bool on) {
  // Setting the same value again raises nothing, which also stops a listener that writes the value
  // back from looping.
  if (on == isOn_) return;
  isOn_ = on;
  ShowState();
  onValueChanged.Raise(on);
}

// Refreshes the graphic even when the value is unchanged.
void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowState();
}

void Toggle::ShowState() {
  if (graphic) graphic->SetActive(isOn_);
}

void Slider::Load(const nlohmann::json& data, LoadContext& ctx) {
  LoadSelectable(data, ctx);
  min_ = ctx.Optional<float>(data, "minValue", min_);
  max_ = ctx.Optional<float>(data, "maxValue", max_);
  whole_ = ctx.Optional<bool>(data, "wholeNumbers", whole_);
  // Written as a negation so that a NaN limit is refused too.
  if (!(min_ <= max_)) ctx.Fail("maxValue", "must not be below minValue");
  // Constrain reads the range and the whole-number flag, so they have to be loaded first.
  value_ = Constrain(ctx.Optional<float>(data, "value", min_));
  ctx.ComponentRef(data, "fillRect", fillRect, false);
  ctx.ComponentRef(data, "handleRect", handleRect, false);
}

void Slider::Remap(Remapper& map) {
  Selectable::Remap(map);
  map(fillRect);
  map(handleRect);
}

float Slider::Constrain(float v) const {
  // NaN and both infinities become min_, so even positive infinity does not end up at the maximum.
  if (!std::isfinite(v)) v = min_;
  // A reversed range (min above max) clamps to either end, like the range itself.
  const float lo = std::min(min_, max_);
  const float hi = std::max(min_, max_);
  v = std::clamp(v, lo, hi);
  if (whole_) v = std::round(v);
  return v;
}

void Slider::Set(float v, bool notify) {
  const float c = Constrain(v);
  // Compares after constraining: pushing past the end of the range while already there raises no
  // event.
  if (c == value_) return;
  value_ = c;
  ShowValue();
  if (notify) onValueChanged.Raise(value_);
}

void Slider::SetValue(float v) {
  Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
  Set(v, false);
}

void Slider::SetMinValue(float v) {
  min_ = v;
  Set(value_, true);
  ShowValue();
}

void Slider::SetMaxValue(float v) {
  max_ = v;
  Set(value_, true);
  // Set returns early when the value does not move, but its share of the range still changes:
  // value 5 with the maximum going from 10 to 20 drops from 0.5 to 0.25, and the anchors must
  // follow.
  ShowValue();
}

void Slider::SetWholeNumbers(bool whole) {
  whole_ = whole;
  Set(value_, true);
}

float Slider::normalizedValue() const {
  // An empty range would divide by zero; the slider then shows as empty.
  if (max_ == min_) return 0.f;
  // Works for a reversed range as well: from 10 to 0, the value 7.5 gives -2.5 / -10 = 0.25.
  return math::Clamp01((value_ - min_) / (max_ - min_));
}

void Slider::SetNormalizedValue(float t) {
  SetValue(min_ + (max_ - min_) * math::Clamp01(t));
}

void Slider::SetFromPointer(const PointerEvent& e) {
  if (!IsInteractable()) return;
  const auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  const UiBox box = rt->CanvasRect();
  // Prevents a division by zero, and also covers the empty rectangle returned when there is no
  // canvas above.
  if (box.size().x <= 0.f) return;
  // A finger dragged beyond either edge gives a fraction outside 0 to 1, which SetNormalizedValue
  // clamps to that end.
  SetNormalizedValue((e.canvasPosition.x - box.min.x) / box.size().x);
}

void Slider::ShowValue() {
  const float t = normalizedValue();
  if (fillRect) {
    // Only the x anchors are driven; the y anchors keep what the layout gave them.
    fillRect->SetAnchorMin(Vec2(0.f, fillRect->anchorMin().y));
    fillRect->SetAnchorMax(Vec2(t, fillRect->anchorMax().y));
  }
  if (handleRect) {
    handleRect->SetAnchorMin(Vec2(t, handleRect->anchorMin().y));
    handleRect->SetAnchorMax(Vec2(t, handleRect->anchorMax().y));
  }
}

void InputField::Load(const nlohmann::json& data, LoadContext& ctx) {
  LoadSelectable(data, ctx);
  text_ = ctx.Optional<std::string>(data, "text", text_);
  characterLimit = ctx.Optional<int>(data, "characterLimit", characterLimit);
  if (characterLimit < 0) ctx.Fail("characterLimit", "must not be negative");
  ctx.ComponentRef(data, "textComponent", textComponent, false);
  ctx.NodeRef(data, "placeholder", placeholder, false);
  contentType = ctx.Optional<std::string>(data, "contentType", contentType);
  if (contentType != "standard" && contentType != "email" && contentType != "tel" && contentType != "search")
    ctx.Fail("contentType", "expected standard, email, tel or search");
}

void InputField::Remap(Remapper& map) {
  Selectable::Remap(map);
  map(textComponent);
  map(placeholder);
}

void InputField::OnPointerClick(const PointerEvent&) {
  if (IsInteractable()) ActivateInputField();
}

void InputField::OnDisable() {
  // Hiding a field ends its editing, as closing the keyboard does.
  if (focused_) DeactivateInputField();
}

void InputField::SetText(std::string text) {
  if (characterLimit > 0 && CodePoints(text) > static_cast<size_t>(characterLimit)) {
    // Finds the first byte of the code point after the last one allowed, so the cut never splits a
    // character. With limit 2, "aéb" stops at byte 3 and keeps "aé".
    size_t kept = 0, i = 0;
    for (; i < text.size(); ++i)
      if ((text[i] & 0xC0) != 0x80 && kept++ == static_cast<size_t>(characterLimit)) break;
    text.resize(i);
  }
  // Tested after the cut, so text that differs only beyond the limit raises no event.
  if (text == text_) return;
  text_ = std::move(text);
  ShowText();
  onValueChanged.Raise(text_);
}

void InputField::SetTextWithoutNotify(std::string text) {
  text_ = std::move(text);
  ShowText();
}

void InputField::Type(const std::string& characters) {
  if (!focused_) return;
  for (size_t i = 0; i < characters.size();) {
    // Takes a lead byte together with its continuation bytes, so each SetText call appends a
    // complete character.
    size_t len = 1;
    while (i + len < characters.size() && (characters[i + len] & 0xC0) == 0x80) ++len;
    // Checked again for each character, because the text grows with every pass and a listener may
    // have changed it.
    if (characterLimit > 0 && CodePoints(text_) >= static_cast<size_t>(characterLimit)) break;
    SetText(text_ + characters.substr(i, len));
    i += len;
  }
}

void InputField::Backspace() {
  if (!focused_ || text_.empty()) return;
  // Steps back over continuation bytes to the lead byte: for "aé", 3 bytes long, end goes from 2
  // to 1 and "a" remains.
  size_t end = text_.size() - 1;
  while (end > 0 && (text_[end] & 0xC0) == 0x80) --end;
  SetText(text_.substr(0, end));
}

void InputField::ActivateInputField() {
  if (IsInteractable()) focused_ = true;
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the event, so a listener that ends editing again returns at once and does not
  // raise it twice.
  focused_ = false;
  onEndEdit.Raise(text_);
}

void InputField::ShowText() {
  if (textComponent) textComponent->SetText(text_);
  // The placeholder is active only while the text is empty.
  if (placeholder) placeholder->SetActive(text_.empty());
}

// Listed under the base type, so controls that do not override this share one list; Delist must
// use the same type to find them.
void Selectable::Enlist(SceneHost& host) {
  host.List<Selectable>().Add(this);
}
void Selectable::Delist(SceneHost& host) {
  host.List<Selectable>().Remove(this);
}

}  // namespace platform
