#pragma once
// Heap allocations counted by the benchmark binary's own global operator new (alloc_counter.cpp):
// the count of those made on this thread since the process began.
#include <cstdint>

namespace bench {
uint64_t Allocations();
}  // namespace bench
