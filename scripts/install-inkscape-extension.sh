#!/bin/sh
# Installs the Vantrel extension for Inkscape: the bundle that runs in any
# Inkscape on Linux (build/inkscape-bundle/vantrel, built first when missing;
# BUNDLE=folder installs another), as the folder vantrel/ in EXTENSIONS_DIR,
# or, without one, in the extensions folder of every Inkscape the user has:
# one on the PATH (Debian's, or an AppImage's), Flatpak's and Snap's.
#
#   scripts/install-inkscape-extension.sh [EXTENSIONS_DIR]
set -eu
cd "$(dirname "$0")/.."

if [ $# -gt 1 ]; then
  echo "usage: scripts/install-inkscape-extension.sh [EXTENSIONS_DIR]" >&2
  exit 2
fi

if [ -n "${BUNDLE:-}" ]; then
  bundle=$BUNDLE
else
  bundle="$PWD/build/inkscape-bundle/vantrel"
  echo "install-inkscape-extension: building the extension's bundle in build/"
  [ -f build/CMakeCache.txt ] || cmake -S . -B build >/dev/null
  cmake --build build --target inkscape_bundle -j"${JOBS:-2}" >/dev/null
fi
if [ ! -f "$bundle/vantrel.inx" ] || [ ! -x "$bundle/minihost" ]; then
  echo "install-inkscape-extension: $bundle holds no extension" >&2
  exit 1
fi

# One line per place: the extensions folder, a tab, which Inkscape it serves.
places=$(mktemp)
trap 'rm -f "$places"' EXIT
tab=$(printf '\t')
if [ $# -eq 1 ]; then
  printf '%s\t%s\n' "$1" "the folder named" >>"$places"
else
  # Snap's Inkscape is on the PATH as /snap/bin/inkscape, and asking it where
  # its profile is would start it confined: its folder is known.
  native=$(command -v inkscape 2>/dev/null || true)
  case $native in
    /snap/* | "") ;;
    *)
      profile=$("$native" --user-data-directory 2>/dev/null | head -n 1 || true)
      printf '%s/extensions\t%s\n' "${profile:-${XDG_CONFIG_HOME:-$HOME/.config}/inkscape}" \
        "Inkscape ($native)" >>"$places"
      ;;
  esac
  if [ -d "$HOME/.var/app/org.inkscape.Inkscape" ] ||
    { command -v flatpak >/dev/null 2>&1 && flatpak info org.inkscape.Inkscape >/dev/null 2>&1; }; then
    printf '%s\t%s\n' "$HOME/.var/app/org.inkscape.Inkscape/config/inkscape/extensions" "Flatpak's Inkscape" >>"$places"
  fi
  if [ -d "$HOME/snap/inkscape" ] ||
    { command -v snap >/dev/null 2>&1 && snap list inkscape >/dev/null 2>&1; }; then
    printf '%s\t%s\n' "$HOME/snap/inkscape/common/extensions" "Snap's Inkscape" >>"$places"
  fi
  if [ ! -s "$places" ]; then
    echo "install-inkscape-extension: found no Inkscape (none on the PATH, from Flatpak or from Snap);" \
      "name the extensions folder to install into" >&2
    exit 1
  fi
fi

while IFS="$tab" read -r target inkscape; do
  mkdir -p "$target"
  # An earlier install: the extension's two files at the top of the folder,
  # or the bundle's folder.
  rm -rf "$target/vantrel.inx" "$target/vantrel_inkscape.py" "$target/vantrel.new"
  cp -R "$bundle" "$target/vantrel.new"
  rm -rf "$target/vantrel"
  mv "$target/vantrel.new" "$target/vantrel"
  echo "Installed into $target/vantrel, for $inkscape."
done <"$places"
echo "Restart Inkscape: the filter is in Extensions > Vantrel Labs > Vantrel..."
