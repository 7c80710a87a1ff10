#!/bin/sh
# The Linux plug-in exports PluginMain and nothing else, and carries its resources.
set -eu
library="$1"
exports=$(nm -D --defined-only "$library" | awk '{print $3}')
if [ "$exports" != "PluginMain" ]; then
  echo "expected PluginMain as the only export of $library, found:" >&2
  echo "$exports" >&2
  exit 1
fi
readelf -S "$library" | grep -q ' \.rsrc ' || { echo "$library has no .rsrc section" >&2; exit 1; }
echo "$library exports PluginMain alone and carries .rsrc"
