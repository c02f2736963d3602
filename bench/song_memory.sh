#!/usr/bin/env bash
# A 60-minute song in the window costs at most 64 MiB beyond its file: the window opens it
# (read on a worker thread, summarized in the background, laid on the grid) and the peak
# resident memory is compared with what it was before, less the file's size. Two songs:
# a 44.1 kHz stereo WAV (635 MB) and an MP3 of the same sound at 128 kbit/s, made by the
# ffmpeg program. /usr/bin/time -v gives the whole run's peak as well.
# Usage: bench/song_memory.sh [BUILD_DIR]   (needs the song_memory target built there)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
program=$(realpath "$build/bench/song_memory")
[ -x "$program" ] || { echo "missing $program: build the song_memory target" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A tone that swells and fades once a second, so that the waveform has something to show.
sound="sine=frequency=440:sample_rate=44100:duration=3600"
ffmpeg -nostdin -hide_banner -loglevel error -f lavfi -i "$sound" \
  -af "volume='0.2+0.6*abs(sin(PI*t))':eval=frame" -ac 2 -c:a pcm_s16le "$work/hour.wav"
ffmpeg -nostdin -hide_banner -loglevel error -i "$work/hour.wav" -c:a libmp3lame -b:a 128k \
  "$work/hour.mp3"

status=0
for song in "$work/hour.wav" "$work/hour.mp3"; do
  echo "== $(basename "$song")"
  /usr/bin/time -v "$program" "$song" 64 2> "$work/time.txt" || status=1
  grep -E "Maximum resident set size|Elapsed" "$work/time.txt"
done
exit $status
