/*
 * Keeps callbacks by operation name, in one map per callback shape, and connects them to the
 * controls whose operation string matches. The registering calls return the object so that they
 * chain, and a name given twice to the same one keeps the later callback. Bind only reads the
 * maps, so operations have to be registered before it runs.
 */
#include "platform/ui/ui_operations.h"

#include <stdexcept>

#include "platform/scene/node.h"
#include "platform/ui/selectable.h"

namespace platform {

UiOperations& UiOperations::On(const std::string& name, std::function<void()> fn) {
  click_[name] = std::move(fn);
  return *this;
}
UiOperations& UiOperations::OnToggle(const std::string& name, std::function<void(bool)> fn) {
  toggle_[name] = std::move(fn);
  return *this;
}
UiOperations& UiOperations::OnSlider(const std::string& name, std::function<void(float)> fn) {
  slider_[name] = std::move(fn);
  return *this;
}
UiOperations& UiOperations::OnEndEdit(const std::string& name, std::function<void(const std::string&)> fn) {
  text_[name] = std::move(fn);
  return *this;
}

UiOperations& UiOperations::OnValue(const std::string& name, std::function<void(float)> fn) {
  value_[name] = std::move(fn);
  return *this;
}

// Looks in all five maps, so true does not mean that every kind of control can use the name: one
// held only in text_ still leaves a button unbound in Bind.
bool UiOperations::Has(const std::string& name) const {
  return click_.count(name) || toggle_.count(name) || slider_.count(name) || text_.count(name) ||
         value_.count(name);
}

std::vector<std::string> UiOperations::Bind(Node& root, Subscriptions& connections, bool strict,
                                            const std::function<bool(const Selectable&)>& owns) const {
  std::vector<std::string> unbound;
  for (Selectable* s : root.GetComponentsInChildren<Selectable>(true)) {
    // An empty `owns` accepts every control.
    if (s->operation.empty() || (owns && !owns(*s))) continue;
    const std::string& op = s->operation;
    bool bound = false;
    if (auto* b = dynamic_cast<Button*>(s)) {
      if (auto it = click_.find(op); it != click_.end()) {
        connections += b->onClick.Subscribe(it->second);
        bound = true;
      } else if (auto v = value_.find(op); v != value_.end()) {
        // The callback is copied, so the connection does not depend on the map entry. The argument
        // is read through b at each click, so a later change of it counts.
        auto fn = v->second;
        connections += b->onClick.Subscribe([fn, b] { fn(b->argument); });
        bound = true;
      }
    } else if (auto* t = dynamic_cast<Toggle*>(s)) {
      if (auto it = toggle_.find(op); it != toggle_.end()) {
        connections += t->onValueChanged.Subscribe(it->second);
        bound = true;
      } else if (auto c = click_.find(op); c != click_.end()) {
        auto fn = c->second;
        // A plain operation on a toggle drops the new value and runs on every change, to on and to
        // off alike.
        connections += t->onValueChanged.Subscribe([fn](bool) { fn(); });
        bound = true;
      }
    } else if (auto* sl = dynamic_cast<Slider*>(s)) {
      if (auto it = slider_.find(op); it != slider_.end()) {
        connections += sl->onValueChanged.Subscribe(it->second);
        bound = true;
      } else if (auto v = value_.find(op); v != value_.end()) {
        connections += sl->onValueChanged.Subscribe(v->second);
        bound = true;
      }
    } else if (auto* f = dynamic_cast<InputField*>(s)) {
      if (auto it = text_.find(op); it != text_.end()) {
        connections += f->onEndEdit.Subscribe(it->second);
        bound = true;
      }
    }
    if (bound) continue;
    const std::string path = s->node()->PathFromRoot();
    // Connections made for earlier controls are already in `connections` when this throws.
    if (strict)
      throw std::out_of_range("control '" + path + "' calls '" + op + "', which its screen does not offer");
    unbound.push_back(path + ": " + op);
  }
  return unbound;
}

}  // namespace platform
