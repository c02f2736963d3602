#!/usr/bin/env bash
# How the cost of pirukado-cli gif follows the picture size: the sample's strokes without
# their flood fills (a fill covers more of a larger picture by nature) over white pictures
# of 640 x 480, 1280 x 960, 2560 x 1920 and 4096 x 4096, the strokes staying where they are.
# Prints the median CPU seconds (user + system) of each size over several rounds in which
# the sizes take turns, each as a multiple of the 640 x 480 cost, and the peak memory of the
# process against four pictures of that size plus 32 MB.
# Usage: bench/gif_sizes.sh [BUILD_DIR] [--rounds N] [--fills] [-- GIF OPTIONS...]
#   (default build, 5 rounds; --fills keeps the flood fills).
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
rounds=5
fills=--no-fills
options=()
while [ $# -gt 0 ]; do
  case $1 in
    --rounds) rounds=$2; shift 2 ;;
    --fills) fills=""; shift ;;
    --) shift; options=("$@"); break ;;
    *) build=$1; shift ;;
  esac
done
cli=$build/bin/pirukado-cli
sample=$build/bench/gif_sample_score
for tool in "$cli" "$sample"; do
  [ -x "$tool" ] || { echo "missing $tool: build pirukado-cli and gif_sample_score" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sizes=("640 480" "1280 960" "2560 1920" "4096 4096")
for s in "${sizes[@]}"; do
  # shellcheck disable=SC2086
  "$sample" "$work/${s/ /x}.pkd" $s $fills
  : > "$work/${s/ /x}.times"
done

for ((r = 1; r <= rounds; ++r)); do
  for s in "${sizes[@]}"; do
    n=${s/ /x}
    /usr/bin/time -f "%U %S %M" -o "$work/time" \
      "$cli" gif "$work/$n.pkd" -o "$work/out.gif" --quiet "${options[@]}" > /dev/null 2>&1
    awk '{printf "%.3f %d\n", $1 + $2, $3}' "$work/time" >> "$work/$n.times"
  done
done

median() { sort -n "$work/$1.times" | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }
peak() { sort -n -k2 "$work/$1.times" | tail -1 | awk '{print $2}'; }
base=$(median 640x480)
echo "strokes ${fills:+without flood fills }over white pictures, pirukado-cli gif ${options[*]}"
printf "%-11s %8s %10s %10s %10s %12s\n" picture "CPU s" "x 640x480" "peak MiB" pictures \
  "4 pict.+32"
for s in "${sizes[@]}"; do
  n=${s/ /x}
  read -r w h <<< "$s"
  picture=$(echo "$w $h" | awk '{printf "%.2f", $1 * $2 * 4 / 1048576}')
  printf "%-11s %8s %10s %10s %10s %12s\n" "$n" "$(median "$n")" \
    "$(echo "$(median "$n") $base" | awk '{printf "%.2f", $1 / $2}')" \
    "$(echo "$(peak "$n")" | awk '{printf "%.1f", $1 / 1024}')" \
    "$(echo "$(peak "$n") $picture" | awk '{printf "%.2f", $1 / 1024 / $2}')" \
    "$(echo "$picture" | awk '{printf "%.1f", 4 * $1 + 32}')"
done
