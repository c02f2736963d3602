#!/usr/bin/env bash
# Reads the animated WebP, APNG and SVG of the full sample score (500 frames, all five
# tracks, 640 x 480) back with Pillow, ffmpeg and headless Chromium and compares every frame
# and delay with the GIF (tests/cli/check_animations.py): forward, then reversed with the pen
# picture, the laser line and a picture background. Slow (ffmpeg decodes each WebP frame
# alone, Chromium starts once per SVG time); the batch-tool test runs the same check on a
# small score.
# Usage: tools/check-animations.sh [BUILD_DIR] [SVG_TIMES]   (default: build, 12)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
times=${2:-12}
cli=$build/bin/pirukado-cli
sample=$build/bench/gif_sample_score
for tool in "$cli" "$sample"; do
  [ -x "$tool" ] || { echo "missing $tool: build pirukado-cli and gif_sample_score" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$sample" "$work/full.pkd"

# A pen picture (magenta is its transparent colour) and a background with a gradient.
/usr/bin/python3 - "$work" << 'PY'
import sys
from PIL import Image
work = sys.argv[1]
pen = Image.new("RGB", (9, 12), (255, 0, 255))
for y in range(1, 12):
    pen.putpixel((4, y), (0, 0, 0))
pen.save(f"{work}/pen.bmp")
bg = Image.new("RGB", (640, 480))
bg.putdata([(x * 255 // 640, 180, y * 255 // 480) for y in range(480) for x in range(640)])
bg.save(f"{work}/bg.bmp")
PY

status=0
for options in "" "--reverse --pen-view --pen-image $work/pen.bmp --laser --laser-color #FF8000 --laser-origin 5,7 --background $work/bg.bmp"; do
  echo "== options: ${options:-(none)}"
  rm -rf "$work/frames"
  # shellcheck disable=SC2086
  {
    "$cli" gif "$work/full.pkd" -o "$work/a.gif" --quiet $options
    "$cli" frames "$work/full.pkd" -o "$work/frames" $options
    "$cli" webp "$work/full.pkd" -o "$work/a.webp" --quiet $options
    "$cli" apng "$work/full.pkd" -o "$work/a.png" --quiet $options
    "$cli" svg "$work/full.pkd" -o "$work/a.svg" --quiet $options
  }
  /usr/bin/python3 tests/cli/check_animations.py "$work/a.gif" "$work/frames" \
    "$work/a.webp" "$work/a.png" "$work/a.svg" --svg-times "$times" --score "$work/full.pkd" \
    || status=1
done
exit $status
