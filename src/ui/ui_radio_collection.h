#pragma once
// A plain object that gives a set of cells one shared check mark. It only moves the mark: the
// screen that owns the cells reacts to their taps itself. Elements released before the group
// are skipped.
#include <vector>

#include "platform/runtime/subscriptions.h"
#include "platform/scene/component.h"

namespace parvel {

class UIRadioElement;

class UIRadioCollection {
 public:
  UIRadioCollection() = default;
  ~UIRadioCollection() = default;
  UIRadioCollection(const UIRadioCollection&) = delete;
  UIRadioCollection& operator=(const UIRadioCollection&) = delete;

  void AddElement(UIRadioElement* radioElement);
  // Shows the current choice without a tap; an index outside the elements fails
  // (std::out_of_range) and changes nothing.
  void SelectElement(int idx);
  void HandleRadioElementSelected(UIRadioElement* selectedElement);

  size_t size() const { return _elements.size(); }

 private:
  std::vector<platform::Weak<UIRadioElement>> _elements;
  platform::Subscriptions subscriptions_;
};

}  // namespace parvel
