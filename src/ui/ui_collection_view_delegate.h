#pragma once
// What a grid asks of the screen that fills it. A screen with several grids is the delegate of
// each and tells them apart by the first argument.
namespace parvel {

class UICollectionCell;
class UICollectionView;

class IUICollectionViewDelegate {
 public:
  virtual ~IUICollectionViewDelegate() = default;
  // The cell template: a component on the template's root node; its rectangle is the cell size.
  virtual const UICollectionCell* GetCellPrefab(UICollectionView* collectionView) = 0;
  virtual int GetNumberOfCells(UICollectionView* collectionView) = 0;
  // Fills cell cell->idx().
  virtual void ConfigureCell(UICollectionView* collectionView, UICollectionCell* cell) = 0;
};

}  // namespace parvel
