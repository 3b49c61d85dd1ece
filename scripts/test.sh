#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer, runs every test.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/setup.sh"
build="$root/build/sanitize"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPARVEL_SANITIZE=ON -DPARVEL_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
(cd "$build" && ctest --output-on-failure -j "$(nproc)" "$@")

# Where clang and its fuzzer runtime are installed: the fuzz targets of tests/fuzz, built in a
# folder of their own from the few sources they need, each run a few seconds from its seeds.
if [ -x /usr/bin/clang++ ] && compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-*.a" >/dev/null; then
  fuzz="$root/build/fuzz"
  cmake -S "$root" -B "$fuzz" -G Ninja -DPARVEL_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=/usr/bin/clang++ >/dev/null
  cmake --build "$fuzz" -j "$(nproc)"
  (cd "$fuzz" && ctest --output-on-failure -j "$(nproc)")
else
  echo "test.sh: no clang with its fuzzer runtime: the fuzz targets are not run"
fi

# The browser build, checked against the native run (needs emscripten, chromium and Node.js).
bash "$root/scripts/web_check.sh" "$build/parvel"
