// The reseller list as a server may send it: read, bounded, sorted, searched and shown.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "platform/content/content_limits.h"
#include "resellers/reseller_list.h"

// Reads the last field as a reseller list, then sorts it and searches it with the first field. It
// aborts when a refusal has no reason, a field exceeds its bound or a search index falls outside
// the list.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  parvel::fuzz::QuietLog();
  const auto fields = parvel::fuzz::Fields(data, size, 2);
  std::string error;
  auto list = parvel::ReadResellerList(fields.back(), &error);
  if (!list) {
    if (error.empty()) parvel::fuzz::Broken("a refused list gives a reason");
    return 0;
  }
  for (const auto& r : list->resellers)
    for (const std::string* field :
         {&r.company, &r.street, &r.town, &r.zip, &r.tel, &r.cell, &r.email, &r.latitude, &r.longitude})
      if (field->size() > platform::kMaxTextBytes) parvel::fuzz::Broken("every field is bounded");
  (void)parvel::NamesAReseller(*list);
  // Five resellers give 2 here; none or one gives 0, so an empty list is sorted too.
  parvel::SortByDistance(list->resellers, static_cast<int>(list->resellers.size()) / 2);
  for (const auto& r : list->resellers) {
    (void)parvel::DistanceText(r.distance);
    (void)r.isLocationValid();
  }
  // Input without a separator is a single field, the list itself, so the search text falls back to
  // "a".
  const auto shown = parvel::SearchResellers(list->resellers, fields.size() > 1 ? fields[0] : "a");
  for (int i : shown)
    if (i < 0 || static_cast<size_t>(i) >= list->resellers.size())
      parvel::fuzz::Broken("search index in range");
  return 0;
}
