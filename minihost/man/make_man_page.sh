#!/bin/sh
# Writes minihost's man page from what the program itself says: its --help and
# --version, and each command's --help, so the page cannot drift from it.
# Usage: make_man_page.sh MINIHOST OUTPUT.1.gz
set -eu
minihost=$1
output=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A command's help as a block of preformatted text; roff's own characters escaped.
roff_block() {
  echo ".nf"
  sed -e 's/\\/\\e/g' -e 's/-/\\-/g' -e 's/^\([.'"'"']\)/\\\&\1/'
  echo ".fi"
}

{
  echo "[COMMANDS]"
  for command in rotate preview info about; do
    echo ".SS \"minihost $command\""
    "$minihost" "$command" --help | roff_block
  done
  echo "[EXAMPLES]"
  echo "Turn every visible path of a drawing and write a picture of it before and after:"
  echo ".PP"
  echo ".nf"
  echo "minihost rotate logo.svg \\-o logo\\-turned.svg \\-\\-x 30 \\-\\-y 20 \\-\\-z 10 \\-\\-png logo\\-turned.png"
  echo ".fi"
  echo "[EXIT STATUS]"
  echo "0 done, 1 refused or failed (with a one-line message), 2 bad options, 130 cancelled."
} >"$work/include"

help2man --no-info --no-discard-stderr --name="run the Vantrel filter plug-in on SVG drawings" \
  --include="$work/include" --output="$work/minihost.1" "$minihost"
gzip -9n <"$work/minihost.1" >"$output"
