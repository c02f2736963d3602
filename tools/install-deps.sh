#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the program and the tests need; asks apt only
# when something is missing.
set -euo pipefail
packages=(
  cmake g++ ninja-build pkg-config clang-format ccache
  clang libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools qt6-image-formats-plugins
  qt6-l10n-tools qt6-tools-dev qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev
  libwebp-dev zlib1g-dev
  libgif-dev libwmf-dev libwmf-bin libemf2svg-dev emf2svg
  # libwmf links with these and draws text with these fonts; Debian only recommends them.
  libexpat1-dev libjpeg-dev fonts-urw-base35
  fonts-noto-cjk xvfb xauth
  python3 python3-pil ffmpeg chromium firefox-esr
  # Songs are decoded (and videos encoded) by FFmpeg's libraries and played through the
  # sound server's client library (libpulse; PipeWire serves it too); the playback tests
  # start their own PulseAudio with a null output.
  libavformat-dev libavcodec-dev libavutil-dev libswresample-dev libswscale-dev
  libpulse-dev pulseaudio pulseaudio-utils
  # Line art comes in through libxml2 and SVG++ (over Boost) and, for scans, potrace; the
  # tests draw the same SVG with rsvg-convert (librsvg2-bin, below).
  libxml2-dev libsvgpp-dev libboost-dev libpotrace-dev
  # The installed desktop files: the icon sizes are rendered from the SVG, and the checks
  # validate the entries, query the file type as a desktop would and read the man pages.
  librsvg2-bin desktop-file-utils appstream shared-mime-info xdg-utils libfile-mimeinfo-perl
  man-db file
  # The Debian package: dpkg-shlibdeps finds the libraries it depends on, and lintian
  # reads its copyright file.
  dpkg-dev lintian
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
