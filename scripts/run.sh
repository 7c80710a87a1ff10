#!/bin/sh
# The first thing to try: installs what is missing, builds, and turns the
# bundled logo with the real plug-in in minihost, as the README shows.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
mkdir -p build/sample
build/minihost rotate samples/logo.svg -o build/sample/logo-turned.svg --x 30 --y 20 --z 10 \
  --png build/sample/logo-turned.png
echo "The turned drawing:              $PWD/build/sample/logo-turned.svg"
echo "Its picture, before and after:   $PWD/build/sample/logo-turned.png"
