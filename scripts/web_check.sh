#!/usr/bin/env bash
# The browser check of the test command: builds the browser build (scripts/web.sh), plays the
# typical run in the page in headless Chromium and compares it with the native run (the same
# analytics.jsonl; the pictures, as the page's canvas shows them, within the tolerance of
# web/checks/compare_pictures.js), the same for the photo journey with its photo given through
# the page's file input, then drives the page through real input events (a phone's
# fingers through the whole journey, a desktop's mouse and keys) and measures it, and plays the
# wall flow in an emulated AR session (iwer). Without the web toolchain it says so and ends
# well; with it, any failure fails.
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
site="$root/build/web/site"
node "$root/web/checks/play_scenario.js" "$site" typical_run "$out/web"
if ! cmp -s "$out/native/analytics.jsonl" "$out/web/analytics.jsonl"; then
  diff "$out/native/analytics.jsonl" "$out/web/analytics.jsonl" | head -20
  echo "web check: FAILED: the page's analytics.jsonl differs from the native run's"
  exit 1
fi
echo "web: the page's analytics.jsonl equals the native run's ($(wc -l <"$out/web/analytics.jsonl") events)"
node "$root/web/checks/compare_pictures.js" "$out/native/frames" "$out/web/frames"
# The photo journey: the photo given through the page's file input, decoded by the browser.
ASAN_OPTIONS=detect_leaks=0 "$native" run --scenario "$root/content/scenarios/photo_run.json" --out "$out/native-photo" \
  >"$out/native-photo.txt" 2>&1 || { cat "$out/native-photo.txt"; echo "web check: the native photo run failed"; exit 1; }
node "$root/web/checks/play_scenario.js" "$site" photo_run "$out/web-photo"
if ! cmp -s "$out/native-photo/analytics.jsonl" "$out/web-photo/analytics.jsonl"; then
  diff "$out/native-photo/analytics.jsonl" "$out/web-photo/analytics.jsonl" | head -20
  echo "web check: FAILED: the page's photo run's analytics.jsonl differs from the native run's"
  exit 1
fi
echo "web: the page's photo run's analytics.jsonl equals the native run's ($(wc -l <"$out/web-photo/analytics.jsonl") events)"
node "$root/web/checks/compare_pictures.js" "$out/native-photo/frames" "$out/web-photo/frames"
mkdir -p "$out/page"
node "$root/web/checks/page_controls.js" "$site" "$out/page" "$out/page/performance.json"
node "$root/web/checks/webxr.js" "$site" "$out/page"
echo "web check: passed in $(($(date +%s) - started)) s"
