#!/bin/sh
# The Linux library and the Windows DLL, driven by the same transcript
# program, must show the host the same effects, byte for byte.
#   compare_transcripts.sh NATIVE_PROGRAM WINDOWS_PROGRAM WINE_PREFIX
set -eu
native=$1
windows=$2
prefix=$3
here=$(cd "$(dirname "$0")" && pwd)

"$native" >transcript-linux.txt
"$here/run_under_wine.sh" "$prefix" "$windows" >transcript-windows.txt
if ! cmp -s transcript-linux.txt transcript-windows.txt; then
  echo "the transcripts differ (in $(pwd)):" >&2
  diff -u transcript-linux.txt transcript-windows.txt | head -n 200 >&2
  exit 1
fi
echo "transcripts identical: $(wc -l <transcript-linux.txt) lines, $(wc -c <transcript-linux.txt) bytes"
