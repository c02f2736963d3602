#!/usr/bin/env bash
# Draws a small face into a fresh window on a virtual display and saves the window as the
# screenshot the AppStream description shows: data/screenshots/main-window.png.
# Usage: tools/take-screenshot.sh [BUILD_DIR]   (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(realpath "${1:-build}/bin/pirukado")
out=$PWD/data/screenshots/main-window.png
missing=()
for p in xdotool imagemagick xvfb xauth; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cat > "$scratch/draw.sh" <<'DRAW'
set -euo pipefail
# Screen position of a picture pixel at zoom 2, for the window's layout at 1240 x 840.
P() { echo $((547 + 2 * $1)) $((48 + 2 * $2)); }
click() { xdotool mousemove "$1" "$2" click 1; sleep 0.3; }
drag() {  # from (x0, y0) to (x1, y1) in picture pixels
  xdotool mousemove $(P "$1" "$2") mousedown 1; sleep 0.2
  xdotool mousemove $(P $((($1 + $3) / 2)) $((($2 + $4) / 2))); sleep 0.2
  xdotool mousemove $(P "$3" "$4"); sleep 0.2
  xdotool mouseup 1; sleep 0.4
}
stroke() {  # through the picture points given
  xdotool mousemove $(P "$1" "$2") mousedown 1; sleep 0.15; shift 2
  while [ $# -ge 2 ]; do xdotool mousemove $(P "$1" "$2"); sleep 0.12; shift 2; done
  xdotool mouseup 1; sleep 0.4
}
"$PROGRAM" & sleep 4
click 324 138                                             # zoom 2
xdotool mousemove 360 64 click --repeat 3 1; xdotool type 3; xdotool key Tab  # pen size 3
click 185 314; drag 40 28 160 148                         # ellipse: the face
click 33 350; drag 68 62 84 84; drag 116 62 132 84        # filled ellipses: the eyes
click 148 350; click $(P 99 96)                           # dot: the nose
click 33 314; stroke 66 106 74 116 84 123 96 127 108 126 118 121 128 113 134 104  # the mouth
click 147 314; drag 64 150 136 190                        # rectangle: the body
click 148 350; for x in 82 100 118; do click $(P $x 170); done  # dots: the buttons
xdotool mousemove 1400 900; sleep 1
geometry=$(xdotool search --name "ピルカド" getwindowgeometry | awk '/Geometry/ {print $2}')
import -window root -crop "$geometry+0+0" +repage -strip "$OUT"
kill %1
DRAW
PROGRAM=$program OUT=$out xvfb-run -a -s "-screen 0 1600x1000x24" bash "$scratch/draw.sh"
echo "wrote $out"
