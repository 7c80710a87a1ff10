#!/bin/sh
# Takes pictures of the extension's dialog as Inkscape 1.x shows it: opens
# samples/logo.svg in Inkscape on a virtual display of its own, with a leaf
# selected, opens Extensions > Vantrel Labs > Vantrel... and captures the
# dialog's window alone, its Options page into OPTIONS.png and, when named,
# its Help page into HELP.png. scripts/install-inkscape-extension.sh installs
# the extension into a private profile (BUNDLE as it takes it).
#
#   tests/inkscape/screenshot_dialog.sh OPTIONS.png [HELP.png]
set -eu

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: tests/inkscape/screenshot_dialog.sh OPTIONS.png [HELP.png]" >&2
  exit 2
fi
absolute() {
  case $1 in
    /*) echo "$1" ;;
    *) echo "$PWD/$1" ;;
  esac
}
out=$(absolute "$1")
help=""
[ $# -lt 2 ] || help=$(absolute "$2")
cd "$(dirname "$0")/../.."
for program in inkscape Xvfb xdotool import compare; do
  if ! command -v "$program" >/dev/null 2>&1; then
    echo "screenshot_dialog: $program is not installed" >&2
    exit 1
  fi
done

work=$(mktemp -d)
xvfb=""
inkscape=""
cleanup() {
  for pid in $inkscape $xvfb; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# Until the check named first succeeds, within half a minute, or give up
# (showing the log named third, if any).
wait_for() {
  tries=0
  until "$1"; do
    tries=$((tries + 1))
    if [ $tries -gt 150 ]; then
      echo "screenshot_dialog: $2" >&2
      [ $# -lt 3 ] || cat "$3" >&2
      exit 1
    fi
    sleep 0.2
  done
}

Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
display_ready() { [ -s "$work/display" ]; }
wait_for display_ready "Xvfb did not start"
DISPLAY=":$(cat "$work/display")"
export DISPLAY

profile="$work/profile"
mkdir -p "$profile"
cat >"$profile/preferences.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8" standalone="no"?>
<inkscape version="1"
   xmlns:sodipodi="http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd"
   xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape">
  <group id="boot" enabled="0" />
  <group id="extensions" example.vantrel-labs.vantrel.x="30" example.vantrel-labs.vantrel.y="20"
         example.vantrel-labs.vantrel.z="10" example.vantrel-labs.vantrel.perspective="5" />
</inkscape>
EOF
scripts/install-inkscape-extension.sh "$profile/extensions" >/dev/null

INKSCAPE_PROFILE_DIR="$profile" XDG_DATA_HOME="$work/data" NO_AT_BRIDGE=1 GDK_BACKEND=x11 \
  inkscape --with-gui --actions="select-by-id:leaf-top;example.vantrel-labs.vantrel" samples/logo.svg \
  >"$work/inkscape.log" 2>&1 &
inkscape=$!
dialog=""
dialog_shown() {
  dialog=$(xdotool search --all --onlyvisible --pid "$inkscape" --name '^Vantrel$' 2>/dev/null | head -n 1)
  [ -n "$dialog" ]
}
wait_for dialog_shown "Inkscape showed no Vantrel dialog; it wrote:" "$work/inkscape.log"
# Time for the dialog to lay itself out and draw.
sleep 1
import -window "$dialog" "$out"
echo "Wrote $out"
if [ -n "$help" ]; then
  # The notebook's second tab, beside the first at the dialog's top left.
  xdotool mousemove --window "$dialog" 130 30 click 1
  sleep 1
  import -window "$dialog" "$help"
  if compare -metric AE "$out" "$help" null: 2>/dev/null; then
    echo "screenshot_dialog: the Help tab did not open" >&2
    exit 1
  fi
  echo "Wrote $help"
fi
