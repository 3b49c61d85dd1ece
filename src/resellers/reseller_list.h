#pragma once
// The reseller list file: root "channel" (no namespace), one "item" per reseller as a direct
// child, the item's children named after the fields in any order; unknown elements and
// attributes are ignored. And the list operations the model and the command share.
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "resellers/reseller_model.h"

namespace parvel {

struct ResellersContainer {
  std::vector<ResellerModel> resellers;
};

// The list, or nothing with the reason in `error`. Invalid UTF-8 in a field becomes U+FFFD.
std::optional<ResellersContainer> ReadResellerList(std::istream& in, std::string* error = nullptr);
std::optional<ResellersContainer> ReadResellerList(std::string_view xml, std::string* error = nullptr);

// Sorts by distance, ascending, in the floats' total order (not-a-number first). Returns the new
// index of the reseller that was at `selectedIdx` (or `selectedIdx` when it named none).
int SortByDistance(std::vector<ResellerModel>& resellers, int selectedIdx);

// The chooser's distance text: one decimal and " km", or "? km" for a distance not known.
std::string DistanceText(float distance, std::string_view decimalSeparator = ".");

// Indices of the resellers a search text shows: its folded form is a substring of the folded
// company, town or street; a folded text of fewer than 2 characters shows all.
std::vector<int> SearchResellers(const std::vector<ResellerModel>& resellers, std::string_view text);

// The same search over fields folded once: made when the list is loaded and in its order (after
// sorting), so that a keystroke folds only the search text.
class ResellerSearchIndex {
 public:
  ResellerSearchIndex() = default;
  explicit ResellerSearchIndex(const std::vector<ResellerModel>& resellers);
  std::vector<int> Search(std::string_view text) const;
  size_t size() const { return fields_.size(); }

 private:
  struct Folded {
    std::string company, town, street;
  };
  std::vector<Folded> fields_;
};

}  // namespace parvel
