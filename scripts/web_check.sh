#!/usr/bin/env bash
# The browser check of the test command: builds the browser build (scripts/web.sh), plays the
# typical run in the page in headless Chromium and compares it with the native run (the same
# analytics.jsonl, pictures within the tolerance of web/checks/compare_pictures.js), then
# drives the page with synthetic mouse and key events, and plays the wall flow in an emulated
# AR session (iwer). Without the web toolchain it says so and ends well; with it, any failure
# fails.
#   bash scripts/web_check.sh NATIVE_PARVEL
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
native=${1:?the native parvel command}
missing=()
command -v emcc >/dev/null 2>&1 || missing+=(emscripten)
[ -x /usr/bin/chromium ] || missing+=(chromium)
command -v node >/dev/null 2>&1 || missing+=(nodejs)
command -v npm >/dev/null 2>&1 || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "web check: not run, the web toolchain is missing (${missing[*]}); scripts/setup.sh installs it"
  exit 0
fi
started=$(date +%s)
bash "$root/scripts/web.sh" checks
out="$root/build/web-check"
rm -rf "$out"
mkdir -p "$out"
# The reference: the same typical run natively (a sanitized build need not check leaks here).
ASAN_OPTIONS=detect_leaks=0 "$native" run --out "$out/native" >"$out/native.txt" 2>&1 ||
  { cat "$out/native.txt"; echo "web check: the native typical run failed"; exit 1; }
node "$root/web/checks/play_scenario.js" "$root/build/web/site" typical_run "$out/web"
if ! cmp -s "$out/native/analytics.jsonl" "$out/web/analytics.jsonl"; then
  diff "$out/native/analytics.jsonl" "$out/web/analytics.jsonl" | head -20
  echo "web check: FAILED: the page's analytics.jsonl differs from the native run's"
  exit 1
fi
echo "web: the page's analytics.jsonl equals the native run's ($(wc -l <"$out/web/analytics.jsonl") events)"
node "$root/web/checks/compare_pictures.js" "$out/native/frames" "$out/web/frames"
mkdir -p "$out/page"
node "$root/web/checks/page_controls.js" "$root/build/web/site" "$out/page"
node "$root/web/checks/webxr.js" "$root/build/web/site" "$out/page"
echo "web check: passed in $(($(date +%s) - started)) s"
