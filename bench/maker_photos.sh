#!/usr/bin/env bash
# Measures kavoli-serie making a series from twelve 12-megapixel JPEGs (4000x3000, half of them
# stored turned and tagged with an EXIF orientation, as phones do): the wall time and the peak
# resident memory of each run, from GNU time. Run by hand; no test.
# Usage: maker_photos.sh GAME_DIR [RUNS]   (GAME_DIR: the built program folder, e.g. build/game)
set -euo pipefail

game_dir=${1:?usage: maker_photos.sh GAME_DIR [RUNS]}
runs=${2:-3}
[[ -x $game_dir/kavoli-serie ]] || { echo "no $game_dir/kavoli-serie" >&2; exit 1; }
for tool in convert /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (run scripts/setup)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/kavoli-bench-serie.XXXXXX")
trap 'rm -rf "$work"' EXIT
# The program writes beside itself: a copy keeps the real program folder clean.
cp "$game_dir/kavoli-serie" "$work/"

# Noise over a gradient: as much detail to decode as a real photo has, or more.
echo "making twelve 4000x3000 JPEGs..."
photos=()
hues=(red orange yellow green cyan blue purple magenta brown pink navy olive)
for i in "${!hues[@]}"; do
  photo=$work/photo$i.jpg
  if ((i % 2)); then
    # Stored 3000x4000 and tagged to be shown turned a quarter anticlockwise.
    convert -size 3000x4000 "gradient:${hues[i]}-white" -attenuate 0.4 +noise Gaussian \
      -orient LeftBottom -quality 90 "$photo"
  else
    convert -size 4000x3000 "gradient:${hues[i]}-white" -attenuate 0.4 +noise Gaussian \
      -quality 90 "$photo"
  fi
  photos+=("$photo")
done
du -ch "${photos[@]}" | tail -n1

for ((run = 1; run <= runs; run++)); do
  /usr/bin/time -v -o "$work/time.txt" "$work/kavoli-serie" --erstat Bench "${photos[@]}" >/dev/null
  awk -v run="$run" -F': ' '
    /Elapsed \(wall clock\)/ { split($2, t, ":"); wall = t[1] * 60 + t[2] }
    /Maximum resident set size/ { rss = $2 / 1024 }
    END { printf "run %d: %.2f s, peak memory %.0f MB\n", run, wall, rss }' "$work/time.txt"
done
