#pragma once
// What the scene aids need of the product controller: where the product stands and when it
// leaves or comes back into the camera's view. The product controller implements it and binds
// itself under this type too.
#include <memory>

#include "platform/math/math.h"
#include "platform/runtime/event.h"

namespace parvel {

class ProductVisibility {
 public:
  virtual ~ProductVisibility() = default;
  // The stored placement of the product, in the scene.
  virtual const platform::Vec3& position() const = 0;
  // Expires when the implementer goes (it may go before its listeners).
  virtual std::weak_ptr<void> visibilityLifetime() const = 0;

  platform::Event<ProductVisibility> didProductBecameVisible;
  platform::Event<ProductVisibility> didProductBecameInvisible;

 protected:
  // The implementer tells, as only the owner of the events may raise them.
  void NotifyVisible() { didProductBecameVisible.Raise(); }
  void NotifyInvisible() { didProductBecameInvisible.Raise(); }
};

}  // namespace parvel
