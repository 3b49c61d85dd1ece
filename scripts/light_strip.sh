#!/usr/bin/env bash
# Pictures of every family on the facade of the default yard at 09:00, 13:00, 17:00 and 22:00 on
# 21 June and 21 December, joined into one grid (a row per family and day, a column per hour):
# docs/light_strip.png, which the README shows. Needs the release build (scripts/run.sh).
# Usage: bash scripts/light_strip.sh [OUT.png]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
parvel="$root/build/release/parvel"
out=${1:-$root/docs/light_strip.png}
[ -x "$parvel" ] || { echo "light strip: build the release command first (bash scripts/run.sh)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pictures=()
for family in 0 1 2; do
  for day in 172 355; do
    for hour in 9 13 17 22; do
      picture="$work/f${family}_d${day}_h${hour}.png"
      "$parvel" render --family "$family" --product 0 --day "$day" --time "$hour" \
        --width 360 --height 640 --out "$picture" >/dev/null
      pictures+=("$picture")
    done
  done
done
python3 "$root/scripts/picture_strip.py" "$out" 4 180 "${pictures[@]}"
echo "wrote $out (rows: blinds, awning, pergola, each 21 June then 21 December; columns 09, 13, 17, 22 h)"
