#pragma once
// What a table asks of the screen that fills it.
namespace parvel {

class UITableCell;

class IUITableViewDelegate {
 public:
  virtual ~IUITableViewDelegate() = default;
  // The row template: a component on the template's root node.
  virtual const UITableCell* GetCellPrefab() = 0;
  virtual int GetNumberOfCells() = 0;
  virtual float GetCellHeight() = 0;
  // Fills row cell->idx().
  virtual void ConfigureCell(UITableCell* cell) = 0;
  virtual void HandleCellSelected(UITableCell* cell) = 0;
};

}  // namespace parvel
