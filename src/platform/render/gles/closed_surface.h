#pragma once
// Whether a triangle list bounds a solid: every edge (vertices welded by position, as exporters
// split them for normals and UVs) shared by exactly two triangles that run it in opposite
// directions. Such a surface's back faces are always hidden behind its front faces, so an
// opaque draw of it may cull them: the same picture for half the fragments.
#include <cstdint>
#include <span>

#include "platform/math/math.h"

namespace platform::gles {

// +1: closed, its triangles counter-clockwise seen from outside (positive volume); -1: closed
// and wound inwards; 0: open, inconsistent or degenerate. `indices` are taken three at a time;
// an index out of range makes the surface open.
int ClosedWinding(std::span<const Vec3> positions, std::span<const uint32_t> indices);

}  // namespace platform::gles
