#!/usr/bin/env bash
# Installs what is missing, makes a Release build without tests and benchmarks, and packs
# it as a Debian package: build-deb/pirukado_VERSION_ARCH.deb. Its dependencies on
# libraries come from dpkg-shlibdeps.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
rm -f build-deb/pirukado_*.deb
bash tools/build.sh build-deb -DCMAKE_BUILD_TYPE=Release -DPIRUKADO_BUILD_TESTS=OFF \
  -DPIRUKADO_BUILD_BENCH=OFF
(cd build-deb && cpack -G DEB > /dev/null)
deb=$(ls build-deb/pirukado_*.deb)
echo "Built $deb; install it with:  apt-get install ./$deb"
