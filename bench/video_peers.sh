#!/usr/bin/env bash
# Times `pirukado-cli video` against the road other tools take: `pirukado-cli frames` to
# PNG files, then the ffmpeg program encoding those PNGs with the same codec settings (H.264
# by libx264 at preset medium and CRF 18, yuv420p, 30 frames a second, each step of the
# sample's 10 hundredths held for 3 frames, +faststart). The input is the full sample score:
# 500 frames, all five tracks, over a 640 x 480 white picture.
# Times are CPU seconds (user + system), the median of several rounds in which the two roads
# take turns, so that a machine shared with other work slows both alike. Prints the ratio
# and the peak memory of each.
# Usage: bench/video_peers.sh [BUILD_DIR] [--rounds N] [--codec h264|vp9]
#   (default build, 3 rounds; needs pirukado-cli and gif_sample_score built there).
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
rounds=3
codec=h264
while [ $# -gt 0 ]; do
  case $1 in
    --rounds) rounds=$2; shift 2 ;;
    --codec) codec=$2; shift 2 ;;
    *) build=$1; shift ;;
  esac
done
cli=$build/bin/pirukado-cli
sample=$build/bench/gif_sample_score
for tool in "$cli" "$sample"; do
  [ -x "$tool" ] || { echo "missing $tool: build pirukado-cli and gif_sample_score" >&2; exit 2; }
done
command -v ffmpeg > /dev/null || { echo "needs the ffmpeg program" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$sample" "$work/full.pkd"

case $codec in
  h264)
    ext=mp4
    ffargs=(-c:v libx264 -preset medium -crf 18 -pix_fmt yuv420p -movflags +faststart) ;;
  vp9)
    ext=webm
    ffargs=(-c:v libvpx-vp9 -deadline good -cpu-used 4 -row-mt 1 -crf 28 -b:v 0
            -pix_fmt yuv420p) ;;
  *) echo "unknown codec $codec" >&2; exit 2 ;;
esac

# CPU seconds and peak kilobytes of one command, through GNU time.
measure() {
  /usr/bin/time -f "%U %S %M" -o "$work/time" "$@" > /dev/null 2>&1
  awk '{ printf "%.2f %d\n", $1 + $2, $3 }' "$work/time"
}

ours=()
theirs=()
ourMemory=0
theirMemory=0
for ((r = 0; r < rounds; ++r)); do
  read -r t m < <(measure "$cli" video "$work/full.pkd" -o "$work/ours.$ext" --codec "$codec" --quiet)
  ours+=("$t")
  ((m > ourMemory)) && ourMemory=$m
  rm -rf "$work/frames"
  read -r t1 m1 < <(measure "$cli" frames "$work/full.pkd" -o "$work/frames")
  # The 500 steps of 10 hundredths each, at 10 pictures a second, become 30 frames a second.
  read -r t2 m2 < <(measure ffmpeg -y -v error -framerate 10 -i "$work/frames/frame_%03d.png" \
    -r 30 "${ffargs[@]}" "$work/theirs.$ext")
  theirs+=("$(echo "$t1 $t2" | awk '{ printf "%.2f", $1 + $2 }')")
  ((m1 > theirMemory)) && theirMemory=$m1
  ((m2 > theirMemory)) && theirMemory=$m2
done

median() { printf '%s\n' "$@" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
o=$(median "${ours[@]}")
t=$(median "${theirs[@]}")
echo "$codec video of 500 frames of 640 x 480; $rounds rounds, CPU seconds (user + system)"
echo "  pirukado-cli video:             $o s, peak $((ourMemory / 1024)) MB"
echo "  frames + ffmpeg from PNG files: $t s, peak $((theirMemory / 1024)) MB"
echo "  ours take $(echo "$o $t" | awk '{ printf "%.2f", $1 / $2 }') of their CPU time"
