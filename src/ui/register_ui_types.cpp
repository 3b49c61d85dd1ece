/*
 * Adds the list, grid, tab and radio components to the database's component table, each under a
 * string equal to its class name; the string is what data refers to, so it has to stay when a
 * class is renamed.
 */
#include "ui/register_ui_types.h"

#include "platform/content/asset_database.h"
#include "ui/tab_bar_item_view.h"
#include "ui/tab_item_view_controller.h"
#include "ui/ui_collection_cell.h"
#include "ui/ui_collection_view.h"
#include "ui/ui_radio_element.h"
#include "ui/ui_tab_view_controller.h"
#include "ui/ui_table_cell.h"
#include "ui/ui_table_view.h"

namespace parvel {

void RegisterUiShellTypes(platform::AssetDatabase& db) {
  // Held by reference, since entries added to a copy would be lost.
  auto& c = db.componentTypes();
  c.Register<UITableView>("UITableView");
  c.Register<UITableCell>("UITableCell");
  c.Register<UICollectionView>("UICollectionView");
  c.Register<UICollectionCell>("UICollectionCell");
  c.Register<UITabViewController>("UITabViewController");
  c.Register<TabItemViewController>("TabItemViewController");
  c.Register<TabBarItemView>("TabBarItemView");
  c.Register<UIRadioElement>("UIRadioElement");
}

}  // namespace parvel
