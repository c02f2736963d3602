#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: in the optimised build we work in,
# in the Release build (then installed and packed), and under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
bash tools/check-format.sh
bash tools/check-layers.sh
bash tools/check-translations.sh
export QT_QPA_PLATFORM=offscreen

bash tools/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPIRUKADO_WERROR=ON
(cd build && ctest --output-on-failure -j"$(nproc)")

# The build a user or packager makes: -O3 must stay warning-free too. Its install and
# package are checked as a desktop and Debian see them.
bash tools/build.sh build-release -DCMAKE_BUILD_TYPE=Release -DPIRUKADO_WERROR=ON
(cd build-release && ctest --output-on-failure -j"$(nproc)")
bash tools/check-install.sh build-release

bash tools/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DPIRUKADO_SANITIZE=ON -DPIRUKADO_WERROR=ON \
  -DPIRUKADO_BUILD_BENCH=OFF
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd build-asan && ctest --output-on-failure -j"$(nproc)")

# Each fuzz target for a few seconds: a smoke run of the targets and their properties.
# tools/fuzz.sh without arguments runs them ten minutes each.
bash tools/fuzz.sh 5
