/*
 * Keeps a node on the side of its parent where the camera is, by flipping the sign of its local x.
 */
#include "ar/viewer_side.h"

#include <cmath>

#include "platform/di/container.h"
#include "platform/render/camera.h"
#include "platform/scene/node.h"

namespace parvel {

void ViewerSide::Inject(platform::Container& c) {
  _sessionCamera = c.TryResolve<platform::Camera>();
}

void ViewerSide::LateUpdate() {
  platform::Node* self = node();
  platform::Node* parent = self->parent();
  if (!_sessionCamera || !_sessionCamera->node() || !parent) return;
  // Brought into the parent's space, so left and right follow the parent's rotation.
  const platform::Vec3 camera = platform::Vec3(glm::inverse(parent->localToWorld()) *
                                               platform::Vec4(_sessionCamera->node()->position(), 1.f));
  platform::Vec3 p = self->localPosition();
  // With the camera at x -2, a node at 0.4 moves to -0.4; at exactly 0 it keeps its side.
  if (camera.x != 0.f && (camera.x < 0.f) != (p.x < 0.f)) {
    p.x = -p.x;
    self->SetLocalPosition(p);
  }
}

}  // namespace parvel
