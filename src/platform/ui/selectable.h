#pragma once
// Controls that take touches. Each names the screen operation it calls (`operation`), which
// the screen binds by name (ui_bindings.h). A control takes touches only while it is
// interactable, active and enabled and no canvas group above it forbids it.
#include <string>

#include "platform/math/math.h"
#include "platform/runtime/event.h"
#include "platform/scene/component.h"
#include "platform/ui/rect_transform.h"

namespace platform {

class Graphic;
class Text;

struct PointerEvent {
  int fingerId = 0;
  Vec2 screenPosition{0.f};  // pixels
  Vec2 canvasPosition{0.f};  // canvas units
  Vec2 canvasDelta{0.f};     // canvas units since the previous event of this finger
};

class Selectable : public Component {
 public:
  bool interactable = true;
  std::string operation;
  // Drawn dimmed while the control is not interactable; by default the graphic on its node.
  Graphic* targetGraphic = nullptr;

  bool IsInteractable() const;
  void SetInteractable(bool value) { interactable = value; }
  Graphic* tintedGraphic() const;

  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
  // Whether a drag stays with this control instead of going to a scroll area around it.
  virtual bool handlesDrag() const { return false; }

  void Remap(Remapper& map) override;
  void Enlist(SceneHost& host) override;
  void Delist(SceneHost& host) override;

 protected:
  void LoadSelectable(const nlohmann::json& data, LoadContext& ctx);
};

class Button : public ComponentOf<Button, Selectable> {
 public:
  void Load(const nlohmann::json& data, LoadContext& ctx) override;
  void OnPointerClick(const PointerEvent&) override { Click(); }
  // A press as the user makes it: nothing when the button is not interactable.
  void Click();
  Event<Button> onClick;
  // Passed to an operation that takes a number (a step of +0.1, a model's index).
  float argument = 0.f;
};

class Toggle : public ComponentOf<Toggle, Selectable> {
 public:
  void Load(const nlohmann::json& data, LoadContext& ctx) override;
  void Awake() override { ShowState(); }
  void OnPointerClick(const PointerEvent&) override;
  void Remap(Remapper& map) override;

  bool isOn() const { return isOn_; }
  // Raises onValueChanged when the value changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  Event<Toggle, bool> onValueChanged;
  // Shown while on (a check mark).
  Node* graphic = nullptr;

 private:
  void ShowState();
  bool isOn_ = false;
};

class Slider : public ComponentOf<Slider, Selectable> {
 public:
  void Load(const nlohmann::json& data, LoadContext& ctx) override;
  void Awake() override { ShowValue(); }
  void OnPointerDown(const PointerEvent& e) override { SetFromPointer(e); }
  void OnDrag(const PointerEvent& e) override { SetFromPointer(e); }
  bool handlesDrag() const override { return true; }
  void Remap(Remapper& map) override;

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  float value() const { return value_; }
  bool wholeNumbers() const { return whole_; }
  // Setting the range or whole numbers keeps the value inside (and raises when it moves).
  void SetMinValue(float v);
  void SetMaxValue(float v);
  void SetWholeNumbers(bool whole);
  // Clamped to the range, rounded in whole-number mode; raises onValueChanged when it changed.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float t);
  Event<Slider, float> onValueChanged;

  // The filled part (its right anchor follows the value) and the handle (its anchors).
  RectTransform* fillRect = nullptr;
  RectTransform* handleRect = nullptr;

 private:
  float Constrain(float v) const;
  void Set(float v, bool notify);
  void SetFromPointer(const PointerEvent& e);
  void ShowValue();
  float min_ = 0.f;
  float max_ = 1.f;
  float value_ = 0.f;
  bool whole_ = false;
};

class InputField : public ComponentOf<InputField, Selectable> {
 public:
  void Load(const nlohmann::json& data, LoadContext& ctx) override;
  void Awake() override { ShowText(); }
  void OnPointerClick(const PointerEvent&) override;
  void OnDisable() override;
  void Remap(Remapper& map) override;

  const std::string& text() const { return text_; }
  // Raises onValueChanged when the text changed (not onEndEdit).
  void SetText(std::string text);
  void SetTextWithoutNotify(std::string text);
  // Typing while focused: appends within the character limit, one value change per character.
  void Type(const std::string& characters);
  void Backspace();
  bool isFocused() const { return focused_; }
  void ActivateInputField();
  // Leaves editing and raises onEndEdit with the text (nothing when not focused).
  void DeactivateInputField();

  int characterLimit = 0;  // 0: none
  // What the field takes, for a phone's keyboard: "standard", "email", "tel" or "search".
  std::string contentType = "standard";
  Event<InputField, const std::string&> onValueChanged;
  Event<InputField, const std::string&> onEndEdit;
  Text* textComponent = nullptr;
  Node* placeholder = nullptr;

 private:
  void ShowText();
  std::string text_;
  bool focused_ = false;
};

}  // namespace platform
