#!/usr/bin/env bash
# Fails when a file includes from a layer above its own. The layers, bottom up:
#   core (standard C++)  <-  qt (Qt Gui)  <-  ui (Qt Widgets)  <-  app
#   core  <-  qt  <-  cli
# The core's build has no Qt on its include path as well, so a Qt header there fails to build.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
check() {  # folder, then the include prefixes it must not use
  local folder=$1; shift
  local pattern
  pattern=$(printf '|%s' "$@")
  pattern=${pattern:1}
  local hits
  hits=$(git grep -n -E "^#include [\"<]($pattern)" -- "$folder" || true)
  if [ -n "$hits" ]; then
    echo "$folder may not include from a layer above it:"
    echo "$hits"
    status=1
  fi
}
check src/core 'qt/' 'ui/' 'app/' 'cli/' 'Q[A-Za-z]+[>"]' 'Qt[A-Za-z]*/'
check src/qt 'ui/' 'app/' 'cli/' 'QtWidgets' 'QWidget' 'QApplication[>"]'
check src/cli 'ui/' 'app/' 'QtWidgets' 'QWidget' 'QApplication[>"]'
check src/ui 'app/' 'cli/'
exit $status
