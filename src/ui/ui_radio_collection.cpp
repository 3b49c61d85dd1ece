/*
 * Taps and SelectElement both end in HandleRadioElementSelected, which switches one mark on and
 * the others off. SelectElement raises no didSelectElement, so the screen's own listeners stay
 * quiet.
 */
#include "ui/ui_radio_collection.h"

#include <stdexcept>
#include <string>

#include "platform/scene/node.h"
#include "ui/ui_radio_element.h"

namespace parvel {

void UIRadioCollection::AddElement(UIRadioElement* radioElement) {
  if (!radioElement) throw std::invalid_argument("radio group: no element");
  _elements.emplace_back(radioElement);
  subscriptions_ +=
      radioElement->didSelectElement.Subscribe(this, &UIRadioCollection::HandleRadioElementSelected);
}

void UIRadioCollection::SelectElement(int idx) {
  if (idx < 0 || idx >= static_cast<int>(_elements.size()))
    throw std::out_of_range("radio group: no element " + std::to_string(idx) + " of " +
                            std::to_string(_elements.size()));
  HandleRadioElementSelected(_elements[static_cast<size_t>(idx)].get());
}

void UIRadioCollection::HandleRadioElementSelected(UIRadioElement* selectedElement) {
  // Compares by pointer: choosing the second of three gives off, on, off. Elements without a mark
  // are passed over.
  for (auto& weak : _elements)
    if (UIRadioElement* e = weak.get())
      if (platform::Node* mark = e->checkMark()) mark->SetActive(e == selectedElement);
}

}  // namespace parvel
