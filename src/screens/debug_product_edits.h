#pragma once
// What both development panels do to the product through its controller: sizes, the colour of
// the first colour set, movements by their place in the product's list, and where a product
// first stands when no wall was built.
#include "platform/math/math.h"

namespace platform {
class Camera;
}

namespace parvel {

class ProductController;

// Adds to one axis of the scale (0 width, 1 height); the product's limits clamp it.
void AddToScale(ProductController& products, int axis, float addition);
// Selects scheme idx of colour set 0 when the product has it; returns whether it did.
bool SelectFirstSetScheme(ProductController& products, int idx);
// Moves the n-th movement of the product (0 the first) to value when the product has that many;
// returns whether it did.
bool AnimateNth(ProductController& products, int n, float value);

// Where a product stands before the camera: its back `distance` m ahead of the camera along the
// ground, facing the camera; its bottom on the ground when it stands there, otherwise its top at
// `mountHeight` (world y).
struct StandBeforeCamera {
  float distance = 4.f;
  float mountHeight = 2.5f;
  void Apply(ProductController& products, const platform::Camera& camera) const;
};

}  // namespace parvel
