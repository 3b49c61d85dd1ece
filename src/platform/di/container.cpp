/*
 * Looks a type up in its own bindings, making lazy instances once, then asks the parents in order.
 */
#include "platform/di/container.h"

namespace platform {

void* Container::TryResolve(std::type_index type) {
  auto it = bindings_.find(type);
  if (it != bindings_.end()) {
    Binding& b = it->second;
    if (!b.instance && b.make) {
      // Nested makes raise the counter, so a cycle ends in an error instead of a stack overflow.
      if (resolving_ > 32) throw ResolveError(name_ + ": cyclic resolution of " + std::string(type.name()));
      ++resolving_;
      auto make = b.make;
      void* made = nullptr;
      try {
        made = make();
      } catch (...) {
        --resolving_;
        throw;
      }
      --resolving_;
      // The maker may have resolved others and rehashed nothing (std::map keeps iterators).
      bindings_[type].instance = made;
    }
    // A binding found here ends the search, even when its instance is null.
    return bindings_[type].instance;
  }
  for (Container* p : parents_)
    if (void* v = p->TryResolve(type)) return v;
  return nullptr;
}

}  // namespace platform
