#!/usr/bin/env bash
# Times pirukado-cli gif against other GIF encoders on the same frames: the full sample
# score (500 frames, all five tracks) over a 640 x 480 white picture.
#   ffmpeg       palettegen + paletteuse with diff_mode=rectangle (two passes)
#   ImageMagick  -layers Optimize, with its resource limits raised
#   gifsicle     -O2 on an unoptimised GIF of the frames
# Usage: bench/gif_peers.sh [BUILD_DIR]   (default: build; needs pirukado-cli and
# gif_sample_score built there). Installs ffmpeg, imagemagick or gifsicle when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cli=$build/bin/pirukado-cli
sample=$build/bench/gif_sample_score
for tool in "$cli" "$sample"; do
  [ -x "$tool" ] || { echo "missing $tool: build pirukado-cli and gif_sample_score" >&2; exit 2; }
done

need=()
command -v ffmpeg > /dev/null || need+=(ffmpeg)
command -v convert > /dev/null || need+=(imagemagick)
command -v gifsicle > /dev/null || need+=(gifsicle)
if [ ${#need[@]} -gt 0 ]; then
  echo "installing ${need[*]}" >&2
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -qq && $sudo apt-get install -y -qq "${need[@]}" > /dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$sample" "$work/full.pkd"
"$cli" frames "$work/full.pkd" -o "$work/frames"
frames=$(ls "$work/frames" | wc -l)
echo "$frames frames of 640 x 480 in $work/frames"

# Seconds of wall time for a command, to the millisecond.
seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" > /dev/null 2>&1
  end=$(date +%s.%N)
  echo "$start $end" | awk '{printf "%.3f", $2 - $1}'
}
size() { stat -c %s "$1"; }

ours=$(seconds "$cli" gif "$work/full.pkd" -o "$work/ours.gif" --quiet)
peak=$( { /usr/bin/time -f %M "$cli" gif "$work/full.pkd" -o "$work/again.gif" --quiet; } 2>&1 \
  | tail -1 || echo "?")

pattern="$work/frames/frame_%03d.png"
ff1=$(seconds ffmpeg -y -v error -framerate 100 -i "$pattern" -vf palettegen "$work/palette.png")
ff2=$(seconds ffmpeg -y -v error -framerate 100 -i "$pattern" -i "$work/palette.png" \
  -lavfi "paletteuse=diff_mode=rectangle" "$work/ffmpeg.gif")
ffmpeg_time=$(echo "$ff1 $ff2" | awk '{printf "%.3f", $1 + $2}')

# ImageMagick reads its limits as maximums from policy.xml; give it a policy of its own.
mkdir -p "$work/magick"
cat > "$work/magick/policy.xml" << 'POLICY'
<policymap>
  <policy domain="resource" name="memory" value="8GiB"/>
  <policy domain="resource" name="map" value="16GiB"/>
  <policy domain="resource" name="area" value="16GP"/>
  <policy domain="resource" name="disk" value="32GiB"/>
  <policy domain="resource" name="list-length" value="100000"/>
</policymap>
POLICY
magick_time=$(MAGICK_CONFIGURE_PATH="$work/magick" seconds convert \
  -limit memory 8GiB -limit map 16GiB -limit disk 32GiB \
  "$work/frames/frame_*.png" -layers Optimize "$work/magick.gif")

# gifsicle reads only GIFs: give it every frame whole, unoptimised, in our own palette.
"$cli" gif "$work/full.pkd" -o "$work/unoptimised.gif" --no-size-opt --quiet
gifsicle_time=$(seconds gifsicle -O2 "$work/unoptimised.gif" -o "$work/gifsicle.gif")

printf "\n%-22s %9s %9s %11s %10s\n" encoder seconds "x ours" "bytes" "size/ours"
row() {
  printf "%-22s %9s %9s %11s %10s\n" "$1" "$2" \
    "$(echo "$2 $ours" | awk '{printf "%.1f", $1 / $2}')" "$(size "$3")" \
    "$(echo "$(size "$3") $(size "$work/ours.gif")" | awk '{printf "%.2f", $1 / $2}')"
}
row "pirukado-cli gif" "$ours" "$work/ours.gif"
row "ffmpeg (2 passes)" "$ffmpeg_time" "$work/ffmpeg.gif"
row "ImageMagick" "$magick_time" "$work/magick.gif"
row "gifsicle -O2" "$gifsicle_time" "$work/gifsicle.gif"
echo "peak memory of pirukado-cli gif: $peak KiB"
