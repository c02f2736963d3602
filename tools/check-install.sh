#!/usr/bin/env bash
# Installs a build into a scratch prefix and checks what a desktop sees of it: the menu
# entry, the AppStream description, the icon sizes, the score file type and its default
# program, and the manual pages. Then packs the build as a Debian package and checks that.
# Usage: tools/check-install.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:?usage: tools/check-install.sh BUILD_DIR}")
app_id=org.example.pirukado
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
stage=$scratch/prefix
share=$stage/share
status=0
fail() {
  echo "check-install: $*" >&2
  status=1
}

out=$(cmake --install "$build" --prefix "$stage" 2>&1) || { echo "$out"; exit 1; }

for f in bin/pirukado bin/pirukado-cli share/applications/$app_id.desktop \
  share/metainfo/$app_id.metainfo.xml share/mime/packages/$app_id.xml \
  share/icons/hicolor/scalable/apps/$app_id.svg share/man/man1/pirukado.1.gz \
  share/man/man1/pirukado-cli.1.gz; do
  [ -f "$stage/$f" ] || fail "not installed: $f"
done
for size in 16 24 32 48 64 128 256; do
  png=$share/icons/hicolor/${size}x$size/apps/$app_id.png
  file -b "$png" 2>/dev/null | grep -q "^PNG image data, $size x $size," ||
    fail "no $size x $size PNG icon: $(file -b "$png" 2>&1)"
done

# The menu entry and the AppStream description, with no remark from their validators.
out=$(desktop-file-validate "$share/applications/$app_id.desktop" 2>&1) || true
[ -z "$out" ] || fail "desktop-file-validate: $out"
out=$(appstreamcli validate --no-net --pedantic "$share/metainfo/$app_id.metainfo.xml" 2>&1) ||
  fail "appstreamcli validate failed"
if grep -q '^[EWIP]: ' <<< "$out"; then fail "appstreamcli validate: $out"; fi
version=$("$stage/bin/pirukado" --version | awk 'NR == 1 {print $2}')
for program in pirukado pirukado-cli; do
  "$stage/bin/$program" --version | grep -q 'GPL version 3 or later' ||
    fail "$program --version names no licence"
done
grep -q '<project_license>GPL-3.0-or-later</project_license>' \
  "$share/metainfo/$app_id.metainfo.xml" || fail "the metainfo names no project licence"
grep -q "<release version=\"$version\"" "$share/metainfo/$app_id.metainfo.xml" ||
  fail "the metainfo has no release entry for version $version"

# The score file type, by name and by signature alone, and the program that opens it, as a
# desktop without settings of its own sees them (the install has updated the databases).
[ -f "$share/mime/mime.cache" ] || fail "the install did not update the MIME database"
home=$scratch/home
mkdir -p "$home"
printf 'pirukado11' > "$scratch/drawing.pkd"
printf 'pirukado11' > "$scratch/untitled"
printf 'BM' > "$scratch/picture.bmp"
desktop() {
  env -i PATH="$PATH" HOME="$home" XDG_DATA_HOME="$home/.local/share" \
    XDG_CONFIG_HOME="$home/.config" XDG_DATA_DIRS="$share:/usr/share" "$@"
}
for f in drawing.pkd untitled; do
  type=$(desktop xdg-mime query filetype "$scratch/$f")
  [ "$type" = application/x-pirukado-score ] || fail "xdg-mime sees $f as '$type'"
done
type=$(desktop xdg-mime query filetype "$scratch/picture.bmp")
[ "$type" = image/bmp ] || fail "xdg-mime sees picture.bmp as '$type'"
default=$(desktop xdg-mime query default application/x-pirukado-score)
[ "$default" = "$app_id.desktop" ] || fail "score files open with '$default'"

# The manual pages format without a warning, and name every option the programs know.
for page in pirukado pirukado-cli; do
  out=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
    man --warnings -E UTF-8 -l -Tutf8 -Z "$share/man/man1/$page.1.gz" 2>&1 > /dev/null)
  [ -z "$out" ] || fail "man $page: $out"
done
man_text() { MANWIDTH=200 man -l "$share/man/man1/$1.1.gz" 2> /dev/null; }
options() { grep -oE -- '(^|[ ,[])--?[a-z][a-z-]*' | grep -oE -- '--?[a-z][a-z-]*' | sort -u; }
names() { grep -qE -- "(^|[^a-z-])$2([^a-z-]|\$)" <(man_text "$1"); }
for option in $("$stage/bin/pirukado" --help | options); do
  names pirukado "$option" || fail "man pirukado does not name $option"
done
cli="$stage/bin/pirukado-cli"
for command in $("$cli" --help | awk '/^Commands:/ {on = 1; next} on && !NF {exit} on {print $1}'); do
  grep -qE "^ +$command " <(man_text pirukado-cli) || fail "man pirukado-cli: no '$command'"
  for option in $("$cli" "$command" --help | options); do
    names pirukado-cli "$option" || fail "man pirukado-cli does not name $option of $command"
  done
done

# The Debian package: what it holds and the libraries it asks for.
out=$(cd "$build" && cpack -G DEB 2>&1) || { echo "$out"; exit 1; }
deb=$(ls "$build"/pirukado_*.deb)
contents=$(dpkg-deb -c "$deb")
for f in usr/bin/pirukado usr/bin/pirukado-cli usr/share/applications/$app_id.desktop \
  usr/share/mime/packages/$app_id.xml usr/share/man/man1/pirukado.1.gz \
  usr/share/doc/pirukado/copyright; do
  grep -q " \./$f$" <<< "$contents" || fail "$(basename "$deb") does not hold /$f"
done
# The copyright file in the machine-readable format, as lintian reads it.
if command -v lintian > /dev/null; then
  out=$(lintian --tags-from-file <(printf '%s\n' copyright-not-using-common-license-for-gpl \
    copyright-without-copyright-notice copyright-has-url-from-dh_make-boilerplate \
    unknown-copyright-format-uri missing-license-paragraph-in-dep5-copyright \
    syntax-error-in-dep5-copyright no-copyright-file \
    copyright-file-contains-full-gpl-license) "$deb" 2> /dev/null) || true
  [ -z "$out" ] || fail "lintian on the copyright file: $out"
fi
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libc6; do
  grep -q "$lib" <<< "$depends" || fail "the package does not depend on $lib: $depends"
done

[ $status = 0 ] && echo "check-install: the installed tree and the package are in order"
exit $status
