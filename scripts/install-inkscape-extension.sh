#!/bin/sh
# Installs the Vantrel extension for Inkscape, wired to this checkout's
# minihost and plug-in (built first when missing), into EXTENSIONS_DIR: by
# default the user's own extensions folder. MINIHOST=path wires it to another
# minihost instead, which must find its plug-in itself.
#
#   scripts/install-inkscape-extension.sh [EXTENSIONS_DIR]
set -eu
cd "$(dirname "$0")/.."

if [ $# -gt 1 ]; then
  echo "usage: scripts/install-inkscape-extension.sh [EXTENSIONS_DIR]" >&2
  exit 2
fi
if [ $# -eq 1 ]; then
  target=$1
else
  if ! command -v inkscape >/dev/null 2>&1; then
    echo "install-inkscape-extension: Inkscape is not installed; name the extensions folder to install into" >&2
    exit 1
  fi
  target="$(inkscape --user-data-directory 2>/dev/null | head -n 1)/extensions"
fi

if [ -n "${MINIHOST:-}" ]; then
  minihost=$MINIHOST
else
  minihost="$PWD/build/minihost"
  if [ ! -x build/minihost ] || [ ! -f build/libvantrel.so ]; then
    echo "install-inkscape-extension: building minihost and the plug-in in build/"
    [ -f build/CMakeCache.txt ] || cmake -S . -B build >/dev/null
    cmake --build build --target minihost vantrel -j"${JOBS:-2}" >/dev/null
  fi
fi
case $minihost in
  /*) ;;
  *) minihost="$PWD/$minihost" ;;
esac
if [ ! -x "$minihost" ]; then
  echo "install-inkscape-extension: $minihost is not a program" >&2
  exit 1
fi

mkdir -p "$target"
cp minihost/inkscape/vantrel.inx "$target/vantrel.inx"
# The launcher names minihost by its absolute path, written as a Python string.
python3 - "$minihost" minihost/inkscape/vantrel_inkscape.py.in "$target/vantrel_inkscape.py" <<'PYTHON'
import json, sys
minihost, template, launcher = sys.argv[1:]
text = open(template, encoding="utf-8").read().replace('"@MINIHOST@"', json.dumps(minihost))
open(launcher, "w", encoding="utf-8").write(text)
PYTHON
chmod 755 "$target/vantrel_inkscape.py"
echo "Installed into $target, using $minihost."
echo "Restart Inkscape: the filter is in Extensions > Vantrel Labs > Vantrel..."
