#pragma once
// Screens bind their operations by name to the controls of their template: a button calls
// its operation on click, a toggle with its new value, a slider with its new value and an input
// field with its text at the end of editing. An operation that takes a number is called by a
// slider with its value and by a button with its authored argument.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/runtime/subscriptions.h"

namespace platform {

class Node;
class Selectable;

class UiOperations {
 public:
  UiOperations& On(const std::string& name, std::function<void()> fn);
  UiOperations& OnToggle(const std::string& name, std::function<void(bool)> fn);
  UiOperations& OnSlider(const std::string& name, std::function<void(float)> fn);
  UiOperations& OnEndEdit(const std::string& name, std::function<void(const std::string&)> fn);
  UiOperations& OnValue(const std::string& name, std::function<void(float)> fn);
  bool Has(const std::string& name) const;

  // Connects every control under root (inactive ones too) that names an operation; the
  // connections go to `connections`, which the binder holds. A named operation missing here fails with an
  // error that names the control, unless the names are left for another binder (`strict` false). Returns
  // "path: operation" of each control left unbound. `owns` picks the controls this binder answers for (a
  // screen leaves those of screens nested in it alone).
  std::vector<std::string> Bind(Node& root, Subscriptions& connections, bool strict = true,
                                const std::function<bool(const Selectable&)>& owns = {}) const;

 private:
  std::map<std::string, std::function<void()>> click_;
  std::map<std::string, std::function<void(bool)>> toggle_;
  std::map<std::string, std::function<void(float)>> slider_;
  std::map<std::string, std::function<void(const std::string&)>> text_;
  std::map<std::string, std::function<void(float)>> value_;
};

}  // namespace platform
