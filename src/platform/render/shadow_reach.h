#pragma once
// Where on the screen a shadow catcher can darken anything: the part of the catcher's box that
// lies inside the shadow map's box (the only place the map's test can find a shadow), cut at the
// camera's near plane and projected. A catcher drawn only there gives the same picture.
#include "platform/math/math.h"
#include "platform/render/mesh.h"

namespace platform {

struct PixelBox {
  int x = 0, y = 0, width = 0, height = 0;  // from the lower left, like glScissor
  bool empty() const { return width <= 0 || height <= 0; }
};

// `receiver`: the catcher's world box; `lightViewProjection`: the shadow map's (orthographic)
// projection; `normalBias`: how far (metres) receivers are moved along their normal before the
// test. The box is grown by a pixel on each side and clamped to the screen.
PixelBox ShadowReachOnScreen(const Mat4& viewProjection, const Mat4& lightViewProjection, float normalBias,
                             const Bounds& receiver, int width, int height);

}  // namespace platform
