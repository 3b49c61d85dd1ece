#!/usr/bin/env bash
# Installs what is missing, builds the release command and plays the headless session.
# Extra arguments go to `parvel run` (default output folder: out/session).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/setup.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPARVEL_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target parvel
if [ $# -eq 0 ]; then set -- --out "$root/out/session"; fi
exec "$build/parvel" run "$@"
