#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in an optimised build and
# once under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
bash tools/check-format.sh
bash tools/check-layers.sh
bash tools/check-translations.sh
export QT_QPA_PLATFORM=offscreen

bash tools/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPIRUKADO_WERROR=ON
(cd build && ctest --output-on-failure -j"$(nproc)")

bash tools/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DPIRUKADO_SANITIZE=ON -DPIRUKADO_WERROR=ON \
  -DPIRUKADO_BUILD_BENCH=OFF
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd build-asan && ctest --output-on-failure -j"$(nproc)")

# Each fuzz target for a few seconds: a smoke run of the targets and their properties.
# tools/fuzz.sh without arguments runs them ten minutes each.
bash tools/fuzz.sh 5
