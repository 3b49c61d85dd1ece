#pragma once
// A stable sort that takes no heap memory, for the short lists a frame sorts (ray hits,
// canvases): std::stable_sort asks for a buffer on every call.
#include <algorithm>
#include <iterator>

namespace platform {

template <typename It, typename Less>
void SmallStableSort(It first, It last, Less less) {
  for (It i = first; i != last; ++i) std::rotate(std::upper_bound(first, i, *i, less), i, std::next(i));
}

}  // namespace platform
