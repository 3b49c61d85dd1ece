#!/usr/bin/env bash
# Runs the fuzz targets of tests/fuzz with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer:
#   bash scripts/fuzz.sh                   every target, 300 s each
#   bash scripts/fuzz.sh TARGET SECONDS    one target (gltf, mail_composition, ...) for as long as asked
#   bash scripts/fuzz.sh all SECONDS       every target for as long as asked
# PARVEL_FUZZ_JOBS=N runs that many targets at once. The corpus grows in build/fuzz/corpus/TARGET
# (the committed seeds are in tests/fuzz/corpus/TARGET); a finding is written to build/fuzz/findings/.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${PARVEL_FUZZ_BUILD:-$root/build/fuzz}
cxx=${PARVEL_FUZZ_CXX:-/usr/bin/clang++}

all=()
for f in "$root"/tests/fuzz/*_fuzz.cpp; do
  name=$(basename "$f" .cpp)
  all+=("${name%_fuzz}")
done
if [ $# -ge 1 ] && [ "$1" != all ]; then
  targets=("$1")
  if [ ! -f "$root/tests/fuzz/$1_fuzz.cpp" ]; then
    echo "fuzz.sh: no target '$1' (known: ${all[*]})" >&2
    exit 2
  fi
else
  targets=("${all[@]}")
fi
seconds=${2:-300}
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "fuzz.sh: SECONDS must be a whole number of at least 1, not '$seconds'" >&2
  exit 2
fi

if [ -z "${PARVEL_FUZZ_NO_BUILD:-}" ]; then
  if [ ! -x "$cxx" ]; then
    echo "fuzz.sh: needs clang ($cxx; apt-get install clang libclang-rt-dev)" >&2
    exit 2
  fi
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S "$root" -B "$build" -G Ninja -DPARVEL_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER="$cxx" "${launcher[@]}" >/dev/null
  cmake --build "$build" -j "${PARVEL_FUZZ_BUILD_JOBS:-$(nproc)}" >/dev/null
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"

run_one() {
  local t=$1 corpus="$build/corpus/$1" log="$build/logs/$1.$$.log"
  mkdir -p "$corpus" "$build/findings" "$build/logs"
  if "$build/tests/fuzz/${t}_fuzz" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$build/findings/$t-" "$corpus" "$root/tests/fuzz/corpus/$t" \
    >"$log" 2>&1; then
    local execs
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    echo "fuzz $t: ${seconds} s, ${execs:-?} executions, corpus $(ls "$corpus" | wc -l) inputs, no finding"
  else
    echo "fuzz $t: FINDING (log: $log)" >&2
    tail -n 60 "$log" >&2
    return 1
  fi
}

jobs=${PARVEL_FUZZ_JOBS:-1}
failed=0
pids=()
for t in "${targets[@]}"; do
  run_one "$t" &
  pids+=($!)
  if [ "${#pids[@]}" -ge "$jobs" ]; then
    wait "${pids[0]}" || failed=1
    pids=("${pids[@]:1}")
  fi
done
for p in "${pids[@]}"; do wait "$p" || failed=1; done
exit $failed
