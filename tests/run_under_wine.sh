#!/bin/sh
# Runs a Windows program under Wine: quiet, headless, without network, in a
# private prefix that is made on first use and then kept.
#   run_under_wine.sh PREFIX PROGRAM [ARGUMENT...]
set -eu
prefix=$1
shift
export WINEPREFIX="$prefix" WINEARCH=win32 WINEDEBUG=-all
# No Mono or Gecko to install into the prefix, no window system to talk to.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
# A network namespace of its own where the system allows one.
isolated=""
if unshare --net true 2>/dev/null; then isolated="unshare --net"; fi

if [ ! -e "$prefix/.made" ]; then
  mkdir -p "$(dirname "$prefix")"
  # Programs that start together wait for the one that makes the prefix.
  (
    flock 9
    if [ ! -e "$prefix/.made" ]; then
      echo "run_under_wine: making the Wine prefix $prefix" >&2
      if ! $isolated wineboot --init >"$prefix.log" 2>&1; then
        echo "run_under_wine: making the Wine prefix failed:" >&2
        cat "$prefix.log" >&2
        exit 1
      fi
      touch "$prefix/.made"
    fi
  ) 9>"$prefix.lock"
fi
exec $isolated wine "$@"
