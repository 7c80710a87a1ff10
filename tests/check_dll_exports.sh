#!/bin/sh
# The Windows plug-in is a 32-bit DLL that exports PluginMain alone, undecorated,
# and imports nothing but system DLLs.
set -eu
dll="$1"
objdump=${OBJDUMP:-i686-w64-mingw32-objdump}
headers=$($objdump -p "$dll")
echo "$headers" | grep -q '^Magic[[:space:]]*010b' || { echo "$dll is not PE32" >&2; exit 1; }
file_format=$($objdump -f "$dll" | sed -n 's/.*file format //p')
[ "$file_format" = "pei-i386" ] || { echo "$dll is $file_format, not pei-i386" >&2; exit 1; }
exports=$(echo "$headers" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | sed -n 's/^[[:space:]]*\[ *[0-9]*\] //p')
if [ "$exports" != "PluginMain" ]; then
  echo "expected PluginMain as the only export of $dll, found:" >&2
  echo "$exports" >&2
  exit 1
fi
imports=$(echo "$headers" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
for name in $imports; do
  case "$name" in
    kernel32.dll|user32.dll|msvcrt.dll|ucrtbase.dll|api-ms-win-crt-*.dll) ;;
    *) echo "$dll imports $name, which is not a system DLL" >&2; exit 1 ;;
  esac
done
echo "$dll: PE32 i386, exports PluginMain alone, imports" $imports
