/*
 * Turns the bytes of a reseller list into ResellerModel values and does the sorting, distance text
 * and search on them. Both ReadResellerList overloads parse with pugixml and end in FromDocument,
 * which gives a whole list or a reason. A search answers with positions in the list, so a
 * ResellerSearchIndex fits its vector only while the order stays the same; after SortByDistance it
 * has to be built again.
 */
#include "resellers/reseller_list.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <sstream>

#include "platform/text/numbers.h"
#include "platform/text/unicode.h"

namespace parvel {

namespace {

// A parse error or a wrong root refuses the document; an item with missing fields still becomes a
// reseller, with empty strings and kUnknownDistance. A field given twice keeps the later value.
std::optional<ResellersContainer> FromDocument(const pugi::xml_parse_result& parsed,
                                               const pugi::xml_document& doc, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<ResellersContainer> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (!parsed)
    return fail(std::string("not XML: ") + parsed.description() + " at byte " +
                std::to_string(parsed.offset));
  pugi::xml_node root = doc.document_element();
  if (std::string_view(root.name()) != "channel")
    return fail(std::string("the root is not \"channel\" but \"") + root.name() + "\"");
  ResellersContainer list;
  list.resellers.reserve(
      static_cast<size_t>(std::distance(root.children("item").begin(), root.children("item").end())));
  for (pugi::xml_node item : root.children("item")) {
    ResellerModel r;
    for (pugi::xml_node field : item.children()) {
      if (field.type() != pugi::node_element) continue;
      std::string_view name = field.name();
      std::string value = platform::SanitizeUtf8(field.text().get());
      if (name == "company")
        r.company = std::move(value);
      else if (name == "street")
        r.street = std::move(value);
      else if (name == "town")
        r.town = std::move(value);
      else if (name == "zip")
        r.zip = std::move(value);
      else if (name == "tel")
        r.tel = std::move(value);
      else if (name == "cell")
        r.cell = std::move(value);
      else if (name == "email")
        r.email = std::move(value);
      else if (name == "latitude")
        r.latitude = std::move(value);
      else if (name == "longitude")
        r.longitude = std::move(value);
      else if (name == "distance")
        r.distance = platform::ParseInvariantFloat(value).value_or(ResellerModel::kUnknownDistance);
    }
    list.resellers.push_back(std::move(r));
  }
  return list;
}

// Total order of floats: not-a-number before every number.
bool DistanceBefore(float a, float b) {
  // std::sort needs a strict weak ordering, which a plain less-than breaks once a NaN is present.
  // Two NaNs count as equal.
  if (std::isnan(a)) return !std::isnan(b);
  if (std::isnan(b)) return false;
  return a < b;
}

}  // namespace

std::optional<ResellersContainer> ReadResellerList(std::istream& in, std::string* error) {
  // Read as a plain sequence of bytes: the XML reader's own stream path seeks to learn the size,
  // which a stream that cannot seek (a folder opened as a file) answers with nonsense.
  std::ostringstream bytes;
  // An empty stream, or one that failed to open, leaves no bytes here; the parser then refuses the
  // empty text.
  if (in.good() && in.rdbuf()) bytes << in.rdbuf();
  if (in.bad()) {
    if (error) *error = "the file cannot be read";
    return std::nullopt;
  }
  // The bytes are ours: parsed in place rather than copied once more.
  std::string xml = std::move(bytes).str();
  // Declared after `xml` so that it is destroyed first: the parsed nodes point into that buffer.
  pugi::xml_document doc;
  auto parsed = doc.load_buffer_inplace(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_auto);
  return FromDocument(parsed, doc, error);
}

std::optional<ResellersContainer> ReadResellerList(std::string_view xml, std::string* error) {
  pugi::xml_document doc;
  // The caller's text is read-only, so the parser works on its own copy here.
  auto parsed = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_auto);
  return FromDocument(parsed, doc, error);
}

// Sorts positions first, so that the selection can be found again. Distances 5, 2, 9 with index 0
// selected give the order 1, 0, 2 and return 1. Equal distances may change places, as std::sort is
// not stable.
int SortByDistance(std::vector<ResellerModel>& resellers, int selectedIdx) {
  std::vector<int> order(resellers.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(),
            [&](int a, int b) { return DistanceBefore(resellers[a].distance, resellers[b].distance); });
  std::vector<ResellerModel> sorted;
  sorted.reserve(resellers.size());
  int newSelected = selectedIdx;
  for (size_t i = 0; i < order.size(); ++i) {
    if (order[i] == selectedIdx) newSelected = static_cast<int>(i);
    // Each position occurs once in `order`, so no model is moved from twice.
    sorted.push_back(std::move(resellers[order[i]]));
  }
  resellers = std::move(sorted);
  return newSelected;
}

std::string DistanceText(float distance, std::string_view decimalSeparator) {
  // The negated test also catches not-a-number. With "," as separator, 12.34 becomes "12,3 km".
  if (!(distance < 9999.f)) return "? km";
  std::string text = platform::FormatFixed(distance, 1);
  if (const size_t point = text.find('.'); point != std::string::npos)
    text.replace(point, 1, decimalSeparator);
  return text + " km";
}

std::vector<int> SearchResellers(const std::vector<ResellerModel>& resellers, std::string_view text) {
  // Folds the whole list for a single search; repeated searches should keep a ResellerSearchIndex.
  return ResellerSearchIndex(resellers).Search(text);
}

ResellerSearchIndex::ResellerSearchIndex(const std::vector<ResellerModel>& resellers) {
  fields_.reserve(resellers.size());
  for (const auto& r : resellers)
    fields_.push_back({platform::FoldForSearch(r.company), platform::FoldForSearch(r.town),
                       platform::FoldForSearch(r.street)});
}

std::vector<int> ResellerSearchIndex::Search(std::string_view text) const {
  const std::string folded = platform::FoldForSearch(text);
  std::vector<int> shown;
  // Counts code points, not bytes, so one letter stored in several bytes still shows the whole
  // list.
  const bool all = platform::CodePointCount(folded) < 2;
  for (size_t i = 0; i < fields_.size(); ++i) {
    const Folded& f = fields_[i];
    if (all || f.company.find(folded) != std::string::npos || f.town.find(folded) != std::string::npos ||
        f.street.find(folded) != std::string::npos)
      shown.push_back(static_cast<int>(i));
  }
  return shown;
}

}  // namespace parvel
