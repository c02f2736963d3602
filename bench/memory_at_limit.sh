#!/usr/bin/env bash
# Peak memory (maximum resident set, from /usr/bin/time -v) and wall time of every batch
# command at the picture limit: scores of 8192 x 8192 (the most pixels allowed), empty and
# with strokes, small pictures that declare that size (RLE8 BMP, JPEG), and inputs over the
# limit, which must be refused before any pixel is made. One picture at the limit is
# 8192 x 8192 x 4 bytes = 256 MiB.
# The score "every" uses every mode in all five tracks; the animation exports run on it.
# Usage: bench/memory_at_limit.sh [BUILD_DIR [PATTERN]]   (default: build; needs pirukado-cli
# there). With PATTERN (an extended regular expression), only the commands whose label
# matches it are measured.
# Installs time and python3-pil when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
only=${2:-}
cli=$(realpath "$build/bin/pirukado-cli")
[ -x "$cli" ] || { echo "missing $cli: build pirukado-cli" >&2; exit 2; }

need=()
[ -x /usr/bin/time ] || need+=(time)
/usr/bin/python3 -c 'import PIL' 2> /dev/null || need+=(python3-pil)
if [ ${#need[@]} -gt 0 ]; then
  echo "installing ${need[*]}" >&2
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -qq && $sudo apt-get install -y -qq "${need[@]}" > /dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The inputs: score files laid out as the reader expects, a run-length BMP of one colour
# and a JPEG of one colour, each declaring the size given.
/usr/bin/python3 - "$work" << 'EOF'
import io, struct, sys
from PIL import Image
work = sys.argv[1]

def score(path, w, h, cells):
    out = [b"pirukado11"]
    for t in range(5):
        pts = [(0, 0)] * 500; used = [0] * 500; pen = [0] * 500; brush = [0] * 500
        size = [0] * 500; mode = [0] * 500; rect = [(0, 0, 0, 0)] * 500
        for (tt, f, m, x, y, colour, s, r) in cells:
            if tt != t:
                continue
            pts[f] = (x, y); used[f] = 1; pen[f] = colour; brush[f] = 0x00FFFF
            size[f] = s; mode[f] = m; rect[f] = r
        out += [struct.pack("<ii", *p) for p in pts]
        out.append(bytes(used))
        out += [struct.pack("<I", c) for c in pen]
        out += [struct.pack("<I", c) for c in brush]
        out.append(bytes(size)); out.append(bytes(mode))
        out += [struct.pack("<iiii", *q) for q in rect]
    out += [struct.pack("<i", 2)] * 500
    out.append(struct.pack("<ii", w, h))
    data = b"".join(out)
    assert len(data) == 89518
    open(path, "wb").write(data)

# Modes: 0 pen, 3 rectangle, 5 filled rectangle, 6 filled ellipse.
n = 8192
strokes = []
for f in range(12):
    strokes.append((0, f, 0, 300 + f * 600, 400 + f * 550, 0x0000FF, 9, (0, 0, 0, 0)))
strokes.append((1, 4, 5, 0, 0, 0x00FF00, 3, (1000, 1000, 5000, 4000)))
strokes.append((2, 8, 6, 0, 0, 0xFF0000, 5, (2000, 3000, 7500, 8000)))
strokes.append((3, 11, 3, 0, 0, 0x808080, 20, (100, 100, 8000, 8000)))
score(f"{work}/empty.pkd", n, n, [])
score(f"{work}/strokes.pkd", n, n, strokes)

# Every mode in all five tracks: pen and Bezier runs, polygon fills after each, flood fills,
# the boxes and their filled forms, dots and rounded boxes, spread over the picture.
every = []
for t in range(5):
    f = t
    def put(mode, x, y, rect=(0, 0, 0, 0), size=4):
        global f
        if f < 500:
            every.append((t, f, mode, x, y, 0x102030 * (t + 1) + mode, size, rect))
        f += 1
    base = 700 * t
    for k in range(6): put(0, base + 300 * k, 500 + 900 * k)          # pen
    put(9, 0, 0)                                                       # polygon fill
    for k in range(7): put(8, 6000 - 700 * k + t, 300 + 1000 * k)      # Bezier, 2 curves
    put(9, 0, 0)
    put(2, 4000 + 50 * t, 4000)                                        # flood fill
    put(3, 0, 0, (100 + base, 200, 3000 + base, 3000))
    put(4, 0, 0, (2000, 2000 + base, 6000, 5000 + base))
    put(5, 0, 0, (5000, 100 + base, 7000, 900 + base))
    put(6, 0, 0, (300, 6000, 1200 + base, 8000))
    put(10, 1000 + base, 7000, size=30)                                # dot
    put(11, 0, 0, (3000 + base, 6000, 5000 + base, 7500))
    put(12, 0, 0, (6500, 6500 - base, 8100, 8100 - base))
score(f"{work}/every.pkd", n, n, every)
score(f"{work}/over.pkd", 16384, 16384, [])

def rle8(path, w, h):
    runs = bytearray()
    for _ in range(h):
        left = w
        while left > 0:
            k = min(255, left); runs += bytes([k, 1]); left -= k
        runs += b"\0\0"
    runs += b"\0\1"
    off = 14 + 40 + 8
    head = b"BM" + struct.pack("<IIII", off + len(runs), 0, off, 40)
    head += struct.pack("<iiHHIIiiII", w, h, 1, 8, 1, len(runs), 2835, 2835, 2, 0)
    open(path, "wb").write(head + bytes([0, 0, 0, 0, 40, 160, 220, 0]) + runs)

rle8(f"{work}/limit.bmp", n, n)
rle8(f"{work}/over.bmp", 16384, 16384)
buffer = io.BytesIO()
Image.new("RGB", (n, n), (40, 160, 220)).save(buffer, "JPEG", quality=90)
open(f"{work}/limit.jpg", "wb").write(buffer.getvalue())
EOF

printf '%-46s %10s %9s %s\n' "command" "peak MiB" "seconds" "exit"
measure() {  # label, then the arguments of pirukado-cli
  local label=$1
  shift
  [[ -z "$only" || "$label" =~ $only ]] || return 0
  local log=$work/time.log
  local status=0
  /usr/bin/time -v "$cli" "$@" > /dev/null 2> "$log" || status=$?
  local kb seconds
  kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$log")
  seconds=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$log")
  printf '%-46s %10d %9s %s\n' "$label" $((kb / 1024)) "$seconds" "$status"
  rm -rf "$work"/out*
}

for s in empty strokes; do
  S=$work/$s.pkd
  measure "info $s" info "$S"
  measure "render $s" render "$S" -o "$work/out.bmp"
  measure "gif $s" gif "$S" -o "$work/out.gif" --quiet
  measure "gif $s --reverse" gif "$S" -o "$work/out.gif" --quiet --reverse
  measure "gif $s --colors dither" gif "$S" -o "$work/out.gif" --quiet --colors dither
  measure "gif $s --reverse --colors dither" gif "$S" -o "$work/out.gif" --quiet --reverse \
    --colors dither
  measure "frames $s" frames "$S" -o "$work/out.frames"
  measure "frames $s --reverse" frames "$S" -o "$work/out.frames" --reverse
  measure "edit $s --flip-lr" edit "$S" -o "$work/out.pkd" --flip-lr
  measure "meta $s (emf)" meta "$S" -o "$work/out.emf" --fills
done
S=$work/every.pkd
measure "gif every" gif "$S" -o "$work/out.gif" --quiet
measure "gif every --reverse" gif "$S" -o "$work/out.gif" --quiet --reverse
measure "gif every --colors dither" gif "$S" -o "$work/out.gif" --quiet --colors dither
measure "gif every --reverse --colors dither" gif "$S" -o "$work/out.gif" --quiet --reverse \
  --colors dither
measure "gif every --colors exact" gif "$S" -o "$work/out.gif" --quiet --colors exact
measure "gif every --smallest" gif "$S" -o "$work/out.gif" --quiet --smallest
measure "gif every --smallest --colors dither" gif "$S" -o "$work/out.gif" --quiet --smallest \
  --colors dither
measure "gif every --s-opt --colors dither" gif "$S" -o "$work/out.gif" --quiet --s-opt \
  --colors dither
measure "webp every" webp "$S" -o "$work/out.webp" --quiet
measure "webp every --reverse" webp "$S" -o "$work/out.webp" --quiet --reverse
measure "apng every" apng "$S" -o "$work/out.png" --quiet
measure "apng every --reverse" apng "$S" -o "$work/out.png" --quiet --reverse
measure "svg every" svg "$S" -o "$work/out.svg" --quiet
measure "svg every --reverse" svg "$S" -o "$work/out.svg" --quiet --reverse
measure "frames every --reverse" frames "$S" -o "$work/out.frames" --reverse
measure "render empty --background limit.jpg" render "$work/empty.pkd" -o "$work/out.bmp" \
  --background "$work/limit.jpg"
measure "contour limit.bmp (RLE8, $(stat -c %s "$work/limit.bmp") bytes)" contour \
  "$work/limit.bmp" -o "$work/out.bmp"
measure "contour limit.jpg ($(stat -c %s "$work/limit.jpg") bytes)" contour "$work/limit.jpg" \
  -o "$work/out.bmp"
measure "info over.pkd (16384 x 16384, refused)" info "$work/over.pkd"
measure "gif over.pkd (refused)" gif "$work/over.pkd" -o "$work/out.gif" --quiet
measure "contour over.bmp (16384 x 16384, refused)" contour "$work/over.bmp" -o "$work/out.bmp"
measure "info /dev/zero (refused)" info /dev/zero
