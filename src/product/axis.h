#pragma once
// Helpers shared by the axis behaviours and the animators: the checked axis component of a
// vector, reading an authored axis, the root parent of a node, and releasing a part copy.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/math/math.h"

namespace platform {
class LoadContext;
class Node;
}  // namespace platform

namespace parvel {

// The component of v along axis 0, 1 or 2; any other axis is an out-of-range error.
float AxisOf(const platform::Vec3& v, int axis);
platform::Vec3 WithAxis(platform::Vec3 v, int axis, float value);
// Reads "X", "Y", "Z" or 0, 1, 2; anything else fails to load.
int ReadAxis(const nlohmann::json& data, platform::LoadContext& ctx, const std::string& field,
             int fallback = 0);
// The grandparent of a node when it has one, otherwise its parent.
platform::Node* RootParentOf(const platform::Node& node);
// Takes a part copy out of every search at once and destroys it at the end of the frame.
void DestroyPart(platform::Node* node);
// lerp(a, b, t) with t clamped to [0, 1].
float Lerp01(float a, float b, float t);

}  // namespace parvel
