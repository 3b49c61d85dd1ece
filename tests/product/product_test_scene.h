/*
 * Builds the small live worlds that product-part tests hang their nodes in. A scene owns one world
 * with one group; its helpers put named nodes below a given parent and hand back plain pointers to
 * what they made, and BoxMesh supplies the geometry for AddMesh.
 */
#pragma once
// A live scene for product-part tests: a group, box meshes and nodes with box volumes.
#include <memory>
#include <string>

#include "platform/di/registry.h"
#include "platform/render/mesh.h"
#include "platform/render/renderers.h"
#include "platform/runtime/world.h"
#include "platform/scene/node.h"
#include "product/box_volume.h"

namespace parvel::test {

inline std::shared_ptr<platform::Mesh> BoxMesh(platform::Vec3 size) {
  auto m = std::make_shared<platform::Mesh>();
  const platform::Vec3 e = size * 0.5f;
  // Bits 0, 1 and 2 of i pick the sign on x, y and z: i = 5 is (+, -, +).
  for (int i = 0; i < 8; ++i)
    m->positions.push_back(e * platform::Vec3(i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? 1.f : -1.f));
  m->submeshes.push_back({0, 1, 2, 1, 3, 2, 4, 6, 5, 5, 6, 7});
  return m;
}

struct TestScene {
  // Runs after the members below are built, so the reset comes once world and group exist; the
  // destructor's comes before they go.
  TestScene() { platform::Registry::Get().Reset(); }
  ~TestScene() { platform::Registry::Get().Reset(); }

  platform::World world;
  platform::Node* group = world.CreateGroup("Test");

  platform::Node* Add(platform::Node* parent, const std::string& name,
                      platform::Vec3 pos = platform::Vec3(0.f)) {
    platform::Node* n = parent->AddChild(name);
    n->SetLocalPosition(pos);
    return n;
  }
  platform::Node* AddBox(platform::Node* parent, const std::string& name, platform::Vec3 pos,
                         platform::Vec3 boxSize) {
    platform::Node* n = Add(parent, name, pos);
    n->AddComponent<BoxVolume>()->size = boxSize;
    return n;
  }
  platform::MeshRenderer* AddMesh(platform::Node* n, platform::Vec3 size) {
    auto* r = n->AddComponent<platform::MeshRenderer>();
    r->mesh = BoxMesh(size);
    r->materials.push_back(std::make_shared<platform::Material>());
    return r;
  }
};

}  // namespace parvel::test
