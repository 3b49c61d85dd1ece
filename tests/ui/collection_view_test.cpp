/*
 * Builds collection and table views from JSON trees in a live world, feeds them through small
 * hand-written delegates, and checks the cells that come out. A test attaches a canvas, keeps the
 * cell template outside the scene, sets the delegate and then calls ReloadData, which asks the
 * delegate for a count and a prefab. New cells can be read as soon as ReloadData returns, but
 * replaced ones stay in the tree until the frame ends, so child counts are taken after a Step.
 * Grid and table tests share one fixture with the screen, the asset database and the UI system.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/content/asset_database.h"
#include "platform/di/registry.h"
#include "platform/runtime/world.h"
#include "platform/scene/node.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"
#include "test_support.h"
#include "ui/ui_collection_cell.h"
#include "ui/ui_collection_view.h"
#include "ui/ui_collection_view_delegate.h"
#include "ui/ui_table_cell.h"
#include "ui/ui_table_view.h"
#include "ui/ui_table_view_delegate.h"

namespace {

using nlohmann::json;
using parvel::UICollectionCell;
using parvel::UICollectionView;
using parvel::UITableCell;
using parvel::UITableView;
using platform::Node;
using platform::Vec2;

// A canvas of 1080 x 1920 units on a screen of the same size.
class Lists : public parvel::testing::SceneTest {
 protected:
  // The body runs after the base constructor has reset the registry, so the screen bound here
  // survives that reset. The registry is given the address of the fixture's own screen.
  Lists() : db(PARVEL_TEST_FIXTURES), ui(world(), screen) {
    parvel::RegisterAllTypes(db);
    platform::Registry::Get().project().BindInstance(&screen);
  }
  // The world takes the tree, so the returned pointer is borrowed. Matching on width gives a scale
  // of 1080 / 1080 = 1, which lets the tests treat canvas units as pixels.
  Node* Canvas(json children) {
    json tree = {
        {"name", "Canvas"},
        {"components",
         {{{"type", "Canvas"}},
          {{"type", "CanvasScaler"}, {"referenceResolution", {1080, 1920}}, {"matchWidthOrHeight", 0}}}},
        {"children", std::move(children)}};
    return world().AttachGroup("UI", db.BuildTree(tree, "test"));
  }
  // The tree is built but not attached: the caller owns it and must keep it while a view can still
  // ask for cells, because the delegates hand out a bare pointer into it.
  std::unique_ptr<Node> Template(json tree) { return db.BuildTree(tree, "template"); }

  // Members are initialised in this order, and ui is constructed with screen, so screen has to
  // stay above it.
  platform::Screen screen{1080, 1920};
  platform::AssetDatabase db;
  platform::UiSystem ui;
};

struct Grid : parvel::IUICollectionViewDelegate {
  const UICollectionCell* prefab = nullptr;
  int count = 0;
  std::vector<int> configured;
  const UICollectionCell* GetCellPrefab(UICollectionView*) override { return prefab; }
  int GetNumberOfCells(UICollectionView*) override { return count; }
  // Notes the index the cell carries at the moment of the call, so a cell configured twice would
  // show up as an extra entry.
  void ConfigureCell(UICollectionView*, UICollectionCell* cell) override {
    configured.push_back(cell->idx());
  }
};

// Both anchors sit on the parent's top-left corner, so sizeDelta is the full size. With the
// default pivot anchoredPosition is the cell's centre; the container passes {0, 1} instead, so
// that its own top-left corner is the point being placed.
json Rect(Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
  return {{"type", "RectTransform"},
          {"anchorMin", {0, 1}},
          {"anchorMax", {0, 1}},
          {"pivot", {pivot.x, pivot.y}},
          {"sizeDelta", {size.x, size.y}}};
}

// The layout numbers of the grid: cells of 100 x 80, indents 10 and 5, spacings 10 and 20.
TEST_F(Lists, CollectionPlacesCellsInRowsAndReportsTheContentSize) {
  struct Case {
    const char* what;
    float width;  // of the container
    int cells;
    std::vector<Vec2> centres;  // from the container's top-left, y down as placed (negative)
    float contentHeight;
  };
  // The first centre is x = 10 + 50 = 60 and y = -(5 + 40) = -45. A step right adds 100 + 10 and a
  // step down 80 + 20. Heights count the indent at both ends but spacing only between rows: 5 + 80
  // + 5 = 90 for one row, 5 + 80 + 20 + 80 + 5 = 190 for two.
  const std::vector<Case> cases = {
      {"no cells", 340, 0, {}, 0},
      {"one cell", 340, 1, {{60, -45}}, 90},
      // 10 + 3 x 100 + 2 x 10 + 10 = 340: the third cell still fits, its wrap adds no row.
      {"a row that fits exactly", 340, 3, {{60, -45}, {170, -45}, {280, -45}}, 90},
      {"one unit too narrow", 339, 3, {{60, -45}, {170, -45}, {60, -145}}, 190},
      {"the fourth cell opens a row", 340, 4, {{60, -45}, {170, -45}, {280, -45}, {60, -145}}, 190},
      {"one cell a row", 150, 3, {{60, -45}, {60, -145}, {60, -245}}, 290},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::Registry::Get().Reset();
    platform::Registry::Get().project().BindInstance(&screen);
    world_ = std::make_unique<platform::World>();
    Node* canvas = Canvas({{{"name", "Grid"},
                            {"components",
                             {Rect({c.width, 600}, {0, 1}),
                              {{"type", "UICollectionView"},
                               {"_horizontalIndent", 10},
                               {"_verticalIndent", 5},
                               {"_horizontalSpacing", 10},
                               {"_verticalSpacing", 20}}}}}});
    auto cellTemplate =
        Template({{"name", "Cell"}, {"components", {Rect({100, 80}), {{"type", "UICollectionCell"}}}}});
    auto* view = canvas->Find("Grid")->GetComponent<UICollectionView>();
    EXPECT_EQ(view->contentSize(), Vec2(0.f));
    Grid grid;
    grid.prefab = cellTemplate->GetComponent<UICollectionCell>();
    grid.count = c.cells;
    view->setCollectionViewDelegate(&grid);
    view->ReloadData();
    // The width is the container's even without cells, while the height then is 0, with no indents
    // added.
    EXPECT_EQ(view->contentSize(), Vec2(c.width, c.contentHeight));
    const auto cells = view->cells();
    ASSERT_EQ(cells.size(), c.centres.size());
    for (size_t i = 0; i < cells.size(); ++i) {
      EXPECT_EQ(cells[i]->idx(), static_cast<int>(i));
      EXPECT_EQ(cells[i]->rectTransform()->anchoredPosition(), c.centres[i]) << "cell " << i;
      EXPECT_EQ(cells[i]->rectTransform()->anchorMin(), Vec2(0.f, 1.f));
      // Placed in the canvas: the centre lies where the table says, under the container's top-left.
      const platform::UiBox box = cells[i]->rectTransform()->CanvasRect();
      // Canvas y grows upwards from the bottom, so the first cell's centre is at 1920 - 45 = 1875.
      EXPECT_EQ(box.center(), Vec2(c.centres[i].x, 1920.f + c.centres[i].y)) << "cell " << i;
    }
    EXPECT_EQ(grid.configured.size(), cells.size());
  }
}

// A cell with _autoPosition off keeps the position authored in its template, so both cells lie on
// the same spot. The second half checks that a reload replaces cells instead of adding to them.
TEST_F(Lists, CollectionReloadReplacesEveryCellAndKeepsUnplacedOnesWhereTheyWere) {
  Node* canvas = Canvas(
      {{{"name", "Grid"}, {"components", {Rect({340, 600}, {0, 1}), {{"type", "UICollectionView"}}}}}});
  auto fixed =
      Template({{"name", "Cell"},
                {"components",
                 {{{"type", "RectTransform"}, {"anchoredPosition", {7, -9}}, {"sizeDelta", {100, 80}}},
                  {{"type", "UICollectionCell"}, {"_autoPosition", false}}}}});
  auto* view = canvas->Find("Grid")->GetComponent<UICollectionView>();
  Grid grid;
  grid.prefab = fixed->GetComponent<UICollectionCell>();
  grid.count = 2;
  view->setCollectionViewDelegate(&grid);
  view->ReloadData();
  for (auto* cell : view->cells()) EXPECT_EQ(cell->rectTransform()->anchoredPosition(), Vec2(7, -9));
  // Taking no slot, they add only the one row's height.
  EXPECT_EQ(view->contentSize(), Vec2(340, 80));
  // The new count has no effect until the next reload asks the delegate for it.
  grid.count = 3;
  view->ReloadData();
  world().Step();  // the first reload's cells leave at the end of the frame
  // If the first two cells were kept, this would be 5.
  EXPECT_EQ(canvas->Find("Grid")->childCount(), 3u);
  EXPECT_EQ(view->cells().size(), 3u);
}

// Answers the table with a fixed row height of 120 and records what the table does with it: how
// often the prefab was requested, and the index of each selected row in order.
struct Rows : parvel::IUITableViewDelegate {
  const UITableCell* prefab = nullptr;
  int count = 0;
  int prefabAsked = 0;
  std::vector<int> selected;
  const UITableCell* GetCellPrefab() override {
    ++prefabAsked;
    return prefab;
  }
  int GetNumberOfCells() override { return count; }
  float GetCellHeight() override { return 120.f; }
  void ConfigureCell(UITableCell*) override {}
  void HandleCellSelected(UITableCell* cell) override { selected.push_back(cell->idx()); }
};

// Sets up a list whose content area hangs from the top edge and stacks its children, with three
// rows on offer. The constructor stops short of ReloadData, so each test decides when rows appear.
class Table : public Lists {
 protected:
  Table() {
    const json content = {
        {"name", "Content"},
        {"components",
         {{{"type", "RectTransform"}, {"anchorMin", {0, 1}}, {"anchorMax", {1, 1}}, {"pivot", {0.5, 1}}},
          {{"type", "VerticalLayoutGroup"}, {"controlChildWidth", true}}}}};
    // The path to the content area starts with List itself, as seen from the canvas; RowsInContent
    // looks it up the same way.
    const json list = {
        {"name", "List"},
        {"components",
         {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}},
          {{"type", "UITableView"}, {"_contentRectTransform", "List/Content"}}}},
        {"children", json::array({content})}};
    canvas = Canvas(json::array({list}));
    row = Template({{"name", "Row"},
                    {"components",
                     {{{"type", "RectTransform"}, {"sizeDelta", {0, 120}}},
                      {{"type", "Image"}},
                      {{"type", "Button"}},
                      {{"type", "UITableCell"}}}}});
    table = canvas->Find("List")->GetComponent<UITableView>();
    rows.prefab = row->GetComponent<UITableCell>();
    rows.count = 3;
    table->setTableViewDelegate(&rows);
  }
  // Clicks the row's button directly, without pointer positions or layout, so it works before the
  // rows have been laid out.
  void TapRow(int i) { table->cells().at(static_cast<size_t>(i))->GetComponent<platform::Button>()->Click(); }
  size_t RowsInContent() { return canvas->Find("List/Content")->childCount(); }

  Node* canvas = nullptr;
  std::unique_ptr<Node> row;
  UITableView* table = nullptr;
  Rows rows;
};

TEST_F(Table, ReloadTwiceLeavesOneSetOfRowsEachSelectableOnce) {
  table->ReloadData();
  table->ReloadData();
  world().Step();
  ASSERT_EQ(RowsInContent(), 3u);
  ASSERT_EQ(table->cells().size(), 3u);
  auto* first = table->cells()[0]->rectTransform();
  // The row template names no anchors or pivot, yet the rows end up stretched across the content's
  // width and hung from its top-left corner.
  EXPECT_EQ(first->anchorMin(), Vec2(0.f, 1.f));
  EXPECT_EQ(first->anchorMax(), Vec2(1.f, 1.f));
  EXPECT_EQ(first->pivot(), Vec2(0.f, 1.f));
  // A selection still wired from the first reload would repeat an index here.
  for (int i = 0; i < 3; ++i) TapRow(i);
  EXPECT_EQ(rows.selected, (std::vector<int>{0, 1, 2}));
}

TEST_F(Table, SearchShowsOnlyTheNamedRows) {
  table->ReloadData();
  // The list holds indices of rows to show, in no particular order; the others stay in the table
  // but are inactive.
  table->ApplySearch({2, 0});
  auto active = [&] {
    std::vector<bool> out;
    for (auto* c : table->cells()) out.push_back(c->node()->activeSelf());
    return out;
  };
  EXPECT_EQ(active(), (std::vector<bool>{true, false, true}));
  // An empty list means that nothing matched, so it hides every row. Ending the search takes
  // DisableSearch.
  table->ApplySearch({});
  EXPECT_EQ(active(), (std::vector<bool>{false, false, false}));
  table->DisableSearch();
  EXPECT_EQ(active(), (std::vector<bool>{true, true, true}));
}

TEST_F(Table, RemovedRowsReportNothingAndNoContentAreaMakesNoRows) {
  table->ReloadData();
  UITableCell* old = table->cells()[1];
  table->RemoveAllCells();
  old->GetComponent<platform::Button>()->Click();  // still there until the end of the frame
  EXPECT_TRUE(rows.selected.empty());
  world().Step();
  EXPECT_EQ(RowsInContent(), 0u);

  // Without a content area the reload still asks for the prefab once, then makes no rows. The
  // counter is cleared first because the reload above has already raised it.
  table->_contentRectTransform = nullptr;
  rows.prefabAsked = 0;
  table->ReloadData();
  EXPECT_EQ(rows.prefabAsked, 1);
  EXPECT_TRUE(table->cells().empty());
}

TEST_F(Table, RowsTakeTheTapsOfTheFingerThroughTheToolkit) {
  table->ReloadData();
  world().Step();
  world().Step();  // the content area lays the rows out
  const platform::UiBox box = table->cells()[1]->rectTransform()->CanvasRect();
  EXPECT_NEAR(box.size().y, 120.f, 1e-3);
  Vec2 px;
  // The press and release land on the same pixel with the same pointer id, inside the middle row,
  // so index 1 alone must be reported.
  ASSERT_TRUE(ui.ScreenCenterOf(*table->cells()[1]->node(), px));
  ui.PointerDown(0, px);
  ui.PointerUp(0, px);
  EXPECT_EQ(rows.selected, std::vector<int>{1});
}

}  // namespace
