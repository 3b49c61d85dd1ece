#pragma once
// Copies of an element template under a part node, and the world bounds of any renderer.
#include "platform/render/mesh.h"

namespace platform {
class Node;
class Renderer;
}  // namespace platform

namespace parvel {

// Most copies one row may hold: a guard against a row that would never end.
inline constexpr int kMaxPartCopies = 4096;

// Copies the template under parent (a live node) and brings the copy alive.
platform::Node* CopyPart(const platform::Node& templ, platform::Node* parent);
// World bounds of a mesh or skinned-mesh renderer (empty bounds for other kinds).
platform::Bounds RendererWorldBounds(const platform::Renderer& renderer);
// Local bounds of the renderer's mesh (empty when it has none).
platform::Bounds RendererLocalBounds(const platform::Renderer& renderer);

}  // namespace parvel
