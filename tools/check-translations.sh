#!/usr/bin/env bash
# Fails when a text the user sees escapes translation:
#  - a translation in translations/ out of date with the code (an entry missing or left
#    over: run tools/update-translations.sh), or an entry still unfinished;
#  - a translation whose %1, %2, ... differ from its source's;
#  - a Japanese string literal in the interface code (src/ui, src/app) that is not inside
#    tr(), QT_TR_NOOP(), QT_TRANSLATE_NOOP() or translate(). The interface's texts are
#    written in Japanese, so any other such literal is a text that skipped translation.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

bash tools/update-translations.sh "$tmp"
for ts in translations/pirukado_*.ts; do
  if ! cmp -s "$ts" "$tmp/$(basename "$ts")"; then
    echo "$ts is out of date with the code; run tools/update-translations.sh and translate:"
    diff "$ts" "$tmp/$(basename "$ts")" | grep '^[<>] *<source>' | head -20 || true
    status=1
  fi
done

python3 - translations/pirukado_*.ts <<'PY' || status=1
import html, re, sys
bad = 0
for path in sys.argv[1:]:
    text = open(path, encoding="utf-8").read()
    read = 0
    for m in re.finditer(r"<source>([^<]*)</source>(?:\s*<comment>[^<]*</comment>)?"
                         r"\s*<translation([^>]*)>([^<]*)</translation>",
                         text, re.S):
        read += 1
        source, attributes, translation = (html.unescape(m.group(1)), m.group(2),
                                           html.unescape(m.group(3)))
        if "unfinished" in attributes or not translation:
            print(f"{path}: not translated: {source}")
            bad += 1
        elif sorted(re.findall(r"%\d", source)) != sorted(re.findall(r"%\d", translation)):
            print(f"{path}: the translation's %1, %2, ... differ from the source's: {source}")
            bad += 1
    if read != text.count("<message"):
        print(f"{path}: an entry of a form this check does not read (plural forms, notes)")
        bad += 1
sys.exit(1 if bad else 0)
PY

# Each string literal with a character outside ASCII, in code with the comments taken out,
# must follow one of the translation calls.
python3 - <<'PY' || status=1
import pathlib, re, sys
allowed = set()  # "path: literal" of deliberate exceptions; none so far
# The call, its context when it takes one, and the literals before this one that the
# compiler joins with it.
call = re.compile(r"(\btr|QT_TR_NOOP|QT_TRANSLATE_NOOP|\btranslate)\s*\(\s*"
                  r"(\"(?:[^\"\\]|\\.)*\"\s*,\s*)?(\"(?:[^\"\\\n]|\\.)*\"\s*)*$")
bad = 0
for path in sorted(p for d in ("src/ui", "src/app") for p in pathlib.Path(d).rglob("*")
                   if p.suffix in (".cpp", ".h")):
    code = path.read_text(encoding="utf-8")
    # Comments become spaces, keeping the line numbers.
    code = re.sub(r'//[^\n]*|/\*.*?\*/|("(?:[^"\\\n]|\\.)*")',
                  lambda m: m.group(1) or re.sub(r"[^\n]", " ", m.group(0)), code, flags=re.S)
    for m in re.finditer(r'"(?:[^"\\\n]|\\.)*"', code):
        literal = m.group(0)
        if all(ord(c) < 128 for c in literal) or call.search(code[:m.start()]):
            continue
        if f"{path}: {literal}" in allowed:
            continue
        line = code.count("\n", 0, m.start()) + 1
        print(f"{path}:{line}: a shown text outside tr(): {literal}")
        bad += 1
sys.exit(1 if bad else 0)
PY
exit $status
