/*
 * Applies small development edits through the product controller; without a product they do
 * nothing. In StandBeforeCamera::Apply the order matters: rotate, place roughly, measure the
 * bounds, then correct the position by what was measured.
 */
#include "screens/debug_product_edits.h"

#include <cmath>

#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/scene/node.h"
#include "product/color_scheme.h"
#include "product/product.h"
#include "product/product_controller.h"

namespace parvel {

using platform::Vec3;

void AddToScale(ProductController& products, int axis, float addition) {
  if (!products.product()) return;
  Vec3 s = products.scale();
  s[axis] += addition;
  products.SetScale(s);
}

bool SelectFirstSetScheme(ProductController& products, int idx) {
  if (!products.product() || products.colorSchemesSetsCount() == 0) return false;
  // The panel's buttons are authored for any product: an index past this product's schemes
  // (or before the first) selects nothing.
  if (idx < 0 || idx >= static_cast<int>(products.GetColorSchemes(0).size())) return false;
  products.SelectColorSchemeOfSet(idx, 0);
  return true;
}

bool AnimateNth(ProductController& products, int n, float value) {
  if (!products.product() || n < 0 || n >= products.animationsCount()) return false;
  products.Animate(products.animationIdentifiers()[static_cast<size_t>(n)], value);
  return true;
}

void StandBeforeCamera::Apply(ProductController& products, const platform::Camera& camera) const {
  Product* product = products.product();
  if (!product) return;
  const Vec3 eye = camera.node()->position();
  Vec3 ahead = camera.node()->forward();
  ahead.y = 0.f;
  // A camera looking straight up or down has no heading along the ground, and normalizing a zero
  // vector would give NaN, so a fixed direction stands in.
  ahead = glm::length(ahead) > 1e-4f ? glm::normalize(ahead) : platform::math::kForward;
  products.SetRotation(platform::math::LookRotation(-ahead));
  Vec3 at = eye + ahead * distance;
  at.y = mountHeight;
  products.SetPosition(at);
  // Its back where the wall would be, its top at the mounting height.
  const platform::Bounds b = products.Bounds();
  // Half the box's depth along the view: extents (1, 2, 0.3) and ahead (0, 0, 1) sum to 0.3. With
  // the centre 4 m out, back is 4.3, so at distance 4 the product moves 0.3 m towards the camera.
  const Vec3 reach = glm::abs(b.extents) * glm::abs(ahead);
  const float back = glm::dot(b.center - eye, ahead) + reach.x + reach.y + reach.z;
  at += ahead * (distance - back);
  at.y += mountHeight - (b.center.y + b.extents.y);
  products.SetPosition(at);
  // Comes last, so that it works on the corrected position.
  products.StickOnGroundCheck();
}

}  // namespace parvel
