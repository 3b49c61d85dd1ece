/*
 * Times two UI calls on a synthetic list screen: building a frame's draw list, and asking whether
 * a touch point lies over a control. Each run turns a JSON tree into a live node group before its
 * timed loop starts, so that only the UI calls are measured. The scene relies on the process-wide
 * registry, which it empties at both ends of its life.
 */
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "platform/content/asset_database.h"
#include "platform/di/registry.h"
#include "platform/runtime/world.h"
#include "platform/scene/node.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_types.h"

namespace {

using nlohmann::json;

// A scrolling list of `rows` rows (image, button, two labels) under a scaled canvas.
struct ListScene {
  explicit ListScene(int rows) : db(PARVEL_CONTENT_DIR), ui(world, screen) {
    // The registry is shared by the whole process, so bindings of an earlier scene must go before
    // this one adds its own.
    platform::Registry::Get().Reset();
    platform::RegisterUiTypes(db);
    json children = json::array();
    for (int i = 0; i < rows; ++i) {
      auto label = [](const char* name, const char* text, float x) {
        return json{{"name", name},
                    {"components",
                     {{{"type", "RectTransform"}, {"anchoredPosition", {x, 0}}, {"sizeDelta", {400, 60}}},
                      {{"type", "Text"}, {"text", text}, {"fontSize", 40}}}}};
      };
      children.push_back(
          {{"name", "Row" + std::to_string(i)},
           {"components",
            {{{"type", "RectTransform"}, {"sizeDelta", {0, 120}}},
             {{"type", "Image"}, {"color", "#ffffff"}},
             {{"type", "Button"}}}},
           {"children", {label("Name", "Reseller <b>name</b>", -200), label("Km", "12.4 km", 300)}}});
    }
    // With fitHeight the content grows with its rows: 20 rows of 120 and 19 gaps of 8 come to 2552
    // units, so even the short list is taller than the 1920 of the screen.
    json tree = {
        {"name", "Canvas"},
        {"components",
         {{{"type", "Canvas"}}, {{"type", "CanvasScaler"}, {"referenceResolution", {1080, 1920}}}}},
        {"children",
         {{{"name", "List"},
           {"components",
            {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}},
             {{"type", "RectMask"}},
             {{"type", "ScrollRect"}, {"content", "List/Content"}}}},
           {"children",
            {{{"name", "Content"},
              {"components",
               {{{"type", "RectTransform"},
                 {"anchorMin", {0, 1}},
                 {"anchorMax", {1, 1}},
                 {"pivot", {0.5, 1}}},
                {{"type", "VerticalLayoutGroup"}, {"spacing", 8}, {"fitHeight", true}}}},
              {"children", children}}}}}}}};
    // Bound before the tree is attached, so that components can resolve the screen as they come
    // up.
    platform::Registry::Get().project().BindInstance(&screen);
    world.AttachGroup("UI", db.BuildTree(tree, "bench"));
  }
  // The registry refers to the screen member; this body runs before the members are destroyed, so
  // the binding goes first.
  ~ListScene() { platform::Registry::Get().Reset(); }
  // Declaration order matters: the UI system is built from the world and the screen, so both must
  // stand above it.
  platform::Screen screen{1080, 1920};
  platform::AssetDatabase db;
  platform::World world;
  platform::UiSystem ui;
};

// Layout and draw list of a frame, for a list the size of the reseller chooser's.
void BM_UiDrawList(benchmark::State& state) {
  ListScene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(scene.ui.BuildDrawList().items.size());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UiDrawList)->Arg(20)->Arg(200);

// One finger's over-a-control question, asked for every touch every frame.
void BM_UiIsOverControl(benchmark::State& state) {
  ListScene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(scene.ui.IsOverControl(platform::Vec2(540, 1500)));
}
BENCHMARK(BM_UiIsOverControl)->Arg(20)->Arg(200);

}  // namespace
