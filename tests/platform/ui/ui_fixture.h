#pragma once
// A live scene with one canvas group built from JSON, a screen and the toolkit over it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/content/asset_database.h"
#include "platform/di/registry.h"
#include "platform/runtime/world.h"
#include "platform/scene/node.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_types.h"

namespace uitest {

class UiFixture : public ::testing::Test {
 protected:
  UiFixture() : db(PARVEL_TEST_FIXTURES), ui(world, screen) {
    platform::Registry::Get().Reset();
    platform::RegisterUiTypes(db);
  }
  ~UiFixture() override { platform::Registry::Get().Reset(); }

  // Attaches the tree as a scene group; screen is bound first so canvases find it.
  platform::Node* Build(const nlohmann::json& tree, const std::string& group = "UI") {
    platform::Registry::Get().project().BindInstance(&screen);
    return world.AttachGroup(group, db.BuildTree(tree, "test"));
  }
  template <typename T>
  T* Get(platform::Node* root, const std::string& path) {
    platform::Node* n = root->Find(path);
    EXPECT_NE(n, nullptr) << path;
    return n ? n->GetComponent<T>() : nullptr;
  }
  void Tap(platform::Vec2 px) {
    ui.PointerDown(0, px);
    ui.PointerUp(0, px);
  }

  platform::Screen screen{1080, 1920};
  platform::AssetDatabase db;
  platform::World world;
  platform::UiSystem ui;
};

// A canvas scaled to a reference of 540 x 960 (so 2 pixels a unit on 1080 x 1920).
inline nlohmann::json CanvasWith(nlohmann::json children) {
  return {{"name", "Canvas"},
          {"components",
           {{{"type", "Canvas"}},
            {{"type", "CanvasScaler"}, {"referenceResolution", {540, 960}}, {"matchWidthOrHeight", 0}}}},
          {"children", std::move(children)}};
}

}  // namespace uitest
