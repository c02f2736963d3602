#!/usr/bin/env bash
# Checks with two independent readers, Pillow and ffmpeg, that `pirukado-cli gif --smallest`
# shows the frames of the default GIF: every composed frame pixel for pixel, and the waits.
# Runs on the full sample score and on the score files given, forward and reversed, with an
# own palette and with the halftone palette.
# Usage: tools/check-smallest-gif.sh [BUILD_DIR] [SCORE.pkd ...]   (default build; needs
# pirukado-cli and gif_sample_score built there). Installs python3-pil and ffmpeg when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
if [ $# -gt 0 ] && [ -d "$1" ]; then
  build=$1
  shift
fi
cli=$build/bin/pirukado-cli
sample=$build/bench/gif_sample_score
for tool in "$cli" "$sample"; do
  [ -x "$tool" ] || { echo "missing $tool: build pirukado-cli and gif_sample_score" >&2; exit 2; }
done
python=/usr/bin/python3
need=()
$python -c "import PIL" 2> /dev/null || need+=(python3-pil)
command -v ffmpeg > /dev/null || need+=(ffmpeg)
if [ ${#need[@]} -gt 0 ]; then
  echo "installing ${need[*]}" >&2
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -qq && $sudo apt-get install -y -qq "${need[@]}" > /dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$sample" "$work/sample.pkd"
scores=("$work/sample.pkd" "$@")

# Pillow: every frame composed as RGBA, and each frame's duration.
cat > "$work/pillow.py" << 'PY'
import sys
from PIL import Image
a, b = Image.open(sys.argv[1]), Image.open(sys.argv[2])
if a.n_frames != b.n_frames:
    sys.exit(f"{a.n_frames} frames against {b.n_frames}")
for i in range(a.n_frames):
    a.seek(i)
    b.seek(i)
    if a.info.get("duration") != b.info.get("duration"):
        sys.exit(f"frame {i}: duration {a.info.get('duration')} against {b.info.get('duration')}")
    if a.convert("RGBA").tobytes() != b.convert("RGBA").tobytes():
        sys.exit(f"frame {i} differs")
print(a.n_frames)
PY

# ffmpeg: a checksum of every decoded frame, with its time stamp.
frames_of() {
  ffmpeg -v error -i "$1" -fps_mode passthrough -pix_fmt rgba -f framemd5 - | grep -v '^#' |
    awk -F, '{print $3, $NF}'
}

status=0
checked=0
for score in "${scores[@]}"; do
  for options in "" "--reverse" "--colors dither" "--colors 16 --reverse --fast"; do
    # shellcheck disable=SC2086
    "$cli" gif "$score" -o "$work/default.gif" --quiet $options
    # shellcheck disable=SC2086
    "$cli" gif "$score" -o "$work/smallest.gif" --quiet --smallest $options
    what="$(basename "$score") ${options:-(default options)}"
    if ! frames=$($python "$work/pillow.py" "$work/default.gif" "$work/smallest.gif"); then
      echo "Pillow: $what: the smallest GIF shows other frames"
      status=1
    elif ! cmp -s <(frames_of "$work/default.gif") <(frames_of "$work/smallest.gif"); then
      echo "ffmpeg: $what: the smallest GIF shows other frames"
      status=1
    else
      printf "%-45s %4s frames alike, %9s bytes for %9s\n" "$what" "$frames" \
        "$(stat -c %s "$work/smallest.gif")" "$(stat -c %s "$work/default.gif")"
    fi
    checked=$((checked + 1))
  done
done
[ $status = 0 ] && echo "all $checked GIF pairs alike for Pillow and ffmpeg"
exit $status
