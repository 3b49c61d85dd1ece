#pragma once
// What the ground and wall need of the product controller: the selected product family
// (0 external blinds, 1 awnings, 2 pergolas). The product controller implements it and binds
// itself under this type too.
namespace parvel {

class ProductSelection {
 public:
  virtual ~ProductSelection() = default;
  virtual int selectedFamilyIdx() const = 0;
};

}  // namespace parvel
