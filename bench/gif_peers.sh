#!/usr/bin/env bash
# Times pirukado-cli gif against other GIF encoders on the same frames: the full sample
# score (500 frames, all five tracks) over a 640 x 480 white picture.
#   ffmpeg       palettegen + paletteuse with diff_mode=rectangle (two passes, from PNGs)
#   gifsicle     -O3 on an unoptimised GIF of the frames (every frame whole, our palette)
#   ImageMagick  -layers Optimize, with its resource limits raised (with --magick; slow)
# Times are CPU seconds (user + system) of each command, the median of several rounds in
# which the commands take turns, so that a machine shared with other work slows all of
# them alike. Prints the peers' times as multiples of ours, and the sizes: our default
# output, our --smallest output, and gifsicle -O3 run on our default output.
# Usage: bench/gif_peers.sh [BUILD_DIR] [--rounds N] [--magick]
#   (default build, 5 rounds; needs pirukado-cli and gif_sample_score built there).
# Installs ffmpeg, gifsicle (and imagemagick with --magick) when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
rounds=5
magick=0
while [ $# -gt 0 ]; do
  case $1 in
    --rounds) rounds=$2; shift 2 ;;
    --magick) magick=1; shift ;;
    *) build=$1; shift ;;
  esac
done
cli=$build/bin/pirukado-cli
sample=$build/bench/gif_sample_score
for tool in "$cli" "$sample"; do
  [ -x "$tool" ] || { echo "missing $tool: build pirukado-cli and gif_sample_score" >&2; exit 2; }
done

need=()
command -v ffmpeg > /dev/null || need+=(ffmpeg)
command -v gifsicle > /dev/null || need+=(gifsicle)
[ -x /usr/bin/time ] || need+=(time)
if [ $magick = 1 ]; then command -v convert > /dev/null || need+=(imagemagick); fi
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
echo "$frames frames of 640 x 480; $rounds rounds, CPU seconds (user + system)"
# gifsicle reads only GIFs: give it every frame whole, unoptimised, in our own palette.
"$cli" gif "$work/full.pkd" -o "$work/unoptimised.gif" --no-size-opt --quiet
pattern="$work/frames/frame_%03d.png"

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

# CPU seconds and peak KiB of a command: "seconds kib".
cpu() {
  /usr/bin/time -f "%U %S %M" -o "$work/time" "$@" > /dev/null 2>&1
  awk '{printf "%.3f %d\n", $1 + $2, $3}' "$work/time"
}
ours() { cpu "$cli" gif "$work/full.pkd" -o "$work/ours.gif" --quiet; }
smallest() { cpu "$cli" gif "$work/full.pkd" -o "$work/smallest.gif" --quiet --smallest; }
ffmpeg_two() {
  local a b
  a=$(cpu ffmpeg -y -v error -framerate 100 -i "$pattern" -vf palettegen "$work/palette.png")
  b=$(cpu ffmpeg -y -v error -framerate 100 -i "$pattern" -i "$work/palette.png" \
    -lavfi "paletteuse=diff_mode=rectangle" "$work/ffmpeg.gif")
  echo "$a $b" | awk '{printf "%.3f %d\n", $1 + $3, ($2 > $4 ? $2 : $4)}'
}
gifsicle_o3() { cpu gifsicle -O3 "$work/unoptimised.gif" -o "$work/gifsicle.gif"; }
magick_optimize() {
  MAGICK_CONFIGURE_PATH="$work/magick" cpu convert -limit memory 8GiB -limit map 16GiB \
    -limit disk 32GiB "$work/frames/frame_*.png" -layers Optimize "$work/magick.gif"
}

# A tool from before --smallest is timed without it.
has_smallest=0
"$cli" gif --help | grep -q -- --smallest && has_smallest=1
names=(ours ffmpeg_two gifsicle_o3)
[ $has_smallest = 1 ] && names+=(smallest)
[ $magick = 1 ] && names+=(magick_optimize)
for name in "${names[@]}"; do : > "$work/$name.times"; done
for ((r = 1; r <= rounds; ++r)); do
  for name in "${names[@]}"; do
    # ImageMagick takes tens of seconds: once is enough.
    if [ "$name" = magick_optimize ] && [ "$r" -gt 1 ]; then continue; fi
    $name >> "$work/$name.times"
  done
done
median() { sort -n "$work/$1.times" | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }
peak() { sort -n -k2 "$work/$1.times" | tail -1 | awk '{print $2}'; }
ours_time=$(median ours)

# Sizes: gifsicle -O3 on our default output is what --smallest is held against.
gifsicle -O3 "$work/ours.gif" -o "$work/ours_o3.gif"
size() { stat -c %s "$1"; }

printf "\n%-30s %9s %9s %10s %11s\n" encoder "CPU s" "x ours" "peak KiB" bytes
row() {
  printf "%-30s %9s %9s %10s %11s\n" "$1" "$(median "$2")" \
    "$(echo "$(median "$2") $ours_time" | awk '{printf "%.1f", $1 / $2}')" "$(peak "$2")" \
    "$(size "$3")"
}
row "pirukado-cli gif" ours "$work/ours.gif"
[ $has_smallest = 1 ] && row "pirukado-cli gif --smallest" smallest "$work/smallest.gif"
row "ffmpeg (2 passes)" ffmpeg_two "$work/ffmpeg.gif"
row "gifsicle -O3 (whole frames)" gifsicle_o3 "$work/gifsicle.gif"
[ $magick = 1 ] && row "ImageMagick" magick_optimize "$work/magick.gif"
printf "%-30s %9s %9s %10s %11s\n" "gifsicle -O3 on our default" - - - "$(size "$work/ours_o3.gif")"

ratio() { echo "$1 $2" | awk '{printf "%.2f", $1 / $2}'; }
echo
echo "ffmpeg two passes / ours:              $(ratio "$(median ffmpeg_two)" "$ours_time")  (goal >= 15)"
echo "gifsicle -O3 / ours:                   $(ratio "$(median gifsicle_o3)" "$ours_time")  (goal >= 5)"
if [ $has_smallest = 1 ]; then
  echo "ffmpeg two passes / ours --smallest:   $(ratio "$(median ffmpeg_two)" "$(median smallest)")  (goal >= 5)"
  echo "--smallest bytes / gifsicle -O3 bytes: $(ratio "$(size "$work/smallest.gif")" \
    "$(size "$work/ours_o3.gif")")  (goal <= 1)"
fi
