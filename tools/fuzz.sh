#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (into build-fuzz/) and runs each one for the given
# number of seconds (default 600) on a copy of its seed corpus, so the committed seeds stay
# small. Usage: tools/fuzz.sh [SECONDS] [TARGET...]
# A crash, a sanitizer report or a broken property stops the run and leaves the input in
# build-fuzz/findings/<target>/; the script then fails.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] &&
  targets=(fuzz_score_file fuzz_score_block fuzz_picture fuzz_picture_file fuzz_score_edits
    fuzz_gif_build fuzz_svg_drawing fuzz_song_decoder)

cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPIRUKADO_FUZZ=ON -DPIRUKADO_BUILD_TESTS=OFF -DPIRUKADO_BUILD_BENCH=OFF \
  -DPIRUKADO_BUILD_GUI=OFF -DPIRUKADO_WERROR=ON > /dev/null
cmake --build build-fuzz -j"$(nproc)" --target "${targets[@]}"

export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
status=0
for t in "${targets[@]}"; do
  work=build-fuzz/corpus/$t
  findings=build-fuzz/findings/$t
  mkdir -p "$work" "$findings"
  cp -n fuzz/corpus/"$t"/* "$work"/ 2> /dev/null || true
  echo "== $t: ${seconds}s"
  # The file reader's target holds a picture to its budget: one of the limits' size, its
  # copy and the decoder's buffers, under the sanitizers.
  rss=4096
  [ "$t" = fuzz_picture_file ] && rss=2048
  if ! build-fuzz/fuzz/"$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb="$rss" \
      -max_len=200000 -artifact_prefix="$findings"/ -print_final_stats=1 "$work" \
      2> build-fuzz/"$t".log; then
    status=1
    echo "$t failed; its log is build-fuzz/$t.log and the input is in $findings/"
    tail -30 build-fuzz/"$t".log
  fi
  grep -E "^stat::(number_of_executed_units|peak_rss_mb|new_units_added)" build-fuzz/"$t".log || true
  grep -E "cov: [0-9]+" build-fuzz/"$t".log | tail -1 || true
done
exit $status
