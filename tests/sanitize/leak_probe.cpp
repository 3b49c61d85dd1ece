// A planted leak: the leak checker, with the options built into every sanitized executable, must
// still report it (and make the exit status non-zero).
#include <cstdlib>

namespace {
void* volatile kept = nullptr;
}

int main() {
  kept = std::malloc(64);
  kept = nullptr;  // the only pointer to the block is gone
  return 0;
}
