#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: in the Release build (then installed
# and packed), and under AddressSanitizer and UndefinedBehaviorSanitizer; then a short run of
# each fuzz target. Each phase's time is shown at its end, so a slow one stands out.
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen
# ccache (used by the build where installed) may reuse compiles with precompiled headers.
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros}

phase() {
  local name=$1 start=$SECONDS
  shift
  "$@"
  echo "== $name: $((SECONDS - start)) s"
}

phase "install what is missing" bash tools/install-deps.sh
phase "checks" bash -c 'bash tools/check-format.sh && bash tools/check-layers.sh &&
  bash tools/check-translations.sh'

# The build a user or packager makes: -O3 and warning-free. Its install and package are
# checked as a desktop and Debian see them.
phase "Release build" bash tools/build.sh build-release -DCMAKE_BUILD_TYPE=Release \
  -DPIRUKADO_WERROR=ON
phase "Release tests" ctest --test-dir build-release --output-on-failure -j"$(nproc)"
phase "install and package" bash tools/check-install.sh build-release

phase "sanitizer build" bash tools/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug \
  -DPIRUKADO_SANITIZE=ON -DPIRUKADO_WERROR=ON -DPIRUKADO_BUILD_BENCH=OFF
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
phase "sanitizer tests" ctest --test-dir build-asan --output-on-failure -j"$(nproc)"

# Each fuzz target for a few seconds: a smoke run of the targets and their properties.
# tools/fuzz.sh without arguments runs them ten minutes each.
phase "fuzz" bash tools/fuzz.sh 5
