#!/usr/bin/env bash
# Brings the translation sources in translations/ up to date with the texts in the code:
# new texts come in unfinished, texts no longer used go. The texts in the code are
# Japanese, so in the Japanese translation a Japanese text is its own translation; every
# other new entry waits for a translator (Qt Linguist, or the .ts file by hand).
# With a folder as argument the updated files are written there instead (the check does).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-translations}
lupdate=/usr/lib/qt6/bin/lupdate
[ -x "$lupdate" ] || lupdate=$(command -v lupdate6 || command -v lupdate)
# The interface code, and the core's texts that the interface shows (marked with
# PIRUKADO_SHOWN_TEXT).
sources=(src/ui src/app src/core/score/score.cpp)
for lang in en ja; do
  ts=$out/pirukado_$lang.ts
  if [ "$out" != translations ] && [ -f "translations/pirukado_$lang.ts" ]; then
    cp "translations/pirukado_$lang.ts" "$ts"
  fi
  "$lupdate" -silent -no-obsolete -locations none -source-language ja -target-language "$lang" \
    -tr-function-alias QT_TRANSLATE_NOOP+=PIRUKADO_SHOWN_TEXT -I src "${sources[@]}" -ts "$ts"
done
python3 - "$out/pirukado_ja.ts" <<'PY'
import re, sys
path = sys.argv[1]
text = open(path, encoding="utf-8").read()
def own(m):
    source = m.group(1)
    if all(ord(c) < 128 for c in source):
        return m.group(0)
    return re.sub(r'<translation type="unfinished">[^<]*</translation>',
                  lambda _: "<translation>%s</translation>" % source, m.group(0))
text = re.sub(r'<source>([^<]*)</source>(?:\s*<comment>[^<]*</comment>)?\s*'
              r'<translation type="unfinished">[^<]*</translation>', own,
              text, flags=re.S)
open(path, "w", encoding="utf-8").write(text)
PY
