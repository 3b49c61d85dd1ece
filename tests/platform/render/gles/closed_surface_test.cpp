/*
 * Checks ClosedWinding, which returns 0 for an open or inconsistent set of triangles and otherwise
 * a number whose sign tells which way they are wound. The tests start from a box mesh, alter its
 * index list and leave the positions alone.
 */
#include "platform/render/gles/closed_surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/render/primitives.h"

namespace platform::gles {
namespace {

std::vector<uint32_t> Triangles(const Mesh& m) {
  return m.submeshes.at(0);
}

// The box's faces have their own vertices (split for normals): welded by position it is closed.
TEST(ClosedSurface, WeldedBoxIsClosedAndItsReverseIsWoundInwards) {
  const auto box = MakeBoxMesh(Vec3(1.f, 2.f, 0.5f));
  std::vector<uint32_t> tris = Triangles(*box);
  const int winding = ClosedWinding(box->positions, tris);
  // Needed for the last check, which would hold for 0 as well, since -0 equals 0.
  ASSERT_NE(winding, 0);
  for (size_t t = 0; t < tris.size(); t += 3) std::swap(tris[t + 1], tris[t + 2]);
  EXPECT_EQ(ClosedWinding(box->positions, tris), -winding);
}

TEST(ClosedSurface, AnythingButAClosedConsistentSurfaceIsOpen) {
  const auto box = MakeBoxMesh();
  const std::vector<uint32_t> whole = Triangles(*box);
  struct Case {
    const char* name;
    std::vector<uint32_t> tris;
  };
  std::vector<Case> cases;
  // Six indices are two triangles, one face of the box.
  cases.push_back({"a face missing", {whole.begin() + 6, whole.end()}});
  auto flipped = whole;
  std::swap(flipped[1], flipped[2]);
  cases.push_back({"one triangle turned", flipped});
  // The copy gives each of that triangle's edges a third user, where a closed surface has two.
  auto fin = whole;
  fin.insert(fin.end(), whole.begin(), whole.begin() + 3);
  cases.push_back({"a triangle twice", fin});
  auto outOfRange = whole;
  // Valid indices end at size - 1.
  outOfRange[4] = static_cast<uint32_t>(box->positions.size());
  cases.push_back({"an index out of range", outOfRange});
  cases.push_back({"no triangles", {}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ClosedWinding(box->positions, c.tris), 0);
  }
  // The plane's outer edges belong to a single triangle each.
  const auto plane = MakePlaneMesh();
  EXPECT_EQ(ClosedWinding(plane->positions, Triangles(*plane)), 0);
}

}  // namespace
}  // namespace platform::gles
