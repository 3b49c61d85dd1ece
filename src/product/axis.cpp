/*
 * Reads and replaces single vector components by axis index, finds a part's root and releases
 * parts; ReadAxis yields only the indices 0 to 2 that AxisOf and WithAxis accept without throwing.
 */
#include "product/axis.h"

#include <algorithm>
#include <stdexcept>

#include "platform/content/load_context.h"
#include "platform/runtime/world.h"
#include "platform/scene/node.h"

namespace parvel {

float AxisOf(const platform::Vec3& v, int axis) {
  if (axis < 0 || axis > 2) throw std::out_of_range("axis " + std::to_string(axis) + " is outside X, Y, Z");
  return v[axis];
}

platform::Vec3 WithAxis(platform::Vec3 v, int axis, float value) {
  if (axis < 0 || axis > 2) throw std::out_of_range("axis " + std::to_string(axis) + " is outside X, Y, Z");
  v[axis] = value;
  return v;
}

int ReadAxis(const nlohmann::json& data, platform::LoadContext& ctx, const std::string& field, int fallback) {
  if (!data.is_object() || !data.contains(field) || data.at(field).is_null()) return fallback;
  const auto& v = data.at(field);
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    if (s == "X" || s == "x") return 0;
    if (s == "Y" || s == "y") return 1;
    if (s == "Z" || s == "z") return 2;
  } else if (v.is_number_integer()) {
    const int i = v.get<int>();
    if (i >= 0 && i <= 2) return i;
  }
  // Floats such as 1.0 land here too, as do booleans and lists. Nothing is returned after this
  // call, so it relies on Fail not coming back.
  ctx.Fail(field, "axis outside X, Y, Z: " + v.dump());
}

platform::Node* RootParentOf(const platform::Node& node) {
  platform::Node* p = node.parent();
  // A node directly below the root gets that root; only a node without a parent gives null.
  if (p && p->parent()) return p->parent();
  return p;
}

void DestroyPart(platform::Node* node) {
  if (!node) return;
  platform::World* w = node->world();
  if (!w) throw std::logic_error("part " + node->name() + " is not in a live scene");
  node->SetActive(false);
  w->Release(node);
}

float Lerp01(float a, float b, float t) {
  // Clamping t rather than the result also works when b is below a: from 6 to 2, t = 1.5 gives 2.
  return a + (b - a) * std::clamp(t, 0.f, 1.f);
}

}  // namespace parvel
