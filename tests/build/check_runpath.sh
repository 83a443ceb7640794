#!/bin/sh
# Every program and shared library of a build finds its libraries only where it says: each entry
# of its run-time search path is absolute or relative to the file itself ($ORIGIN). An empty or
# relative entry would be taken from the current folder, where any library of the same name
# would be loaded instead.
#   check_runpath.sh BUILD_DIR
set -eu
build=$1
checked=0
bad=0
for f in "$build"/bin/* "$build"/lib/*.so*; do
  [ -f "$f" ] || continue
  # Only ELF files (the folders may hold scripts or logs).
  [ "$(head -c 4 "$f" | od -An -c | tr -d ' \n')" = '177ELF' ] || continue
  checked=$((checked + 1))
  paths=$(readelf -d "$f" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]/\2/p')
  [ -n "$paths" ] || continue
  # Each entry on a line of its own; an empty entry gives an empty line.
  printf '%s\n' "$paths" | awk -v RS=':' -v file="$f" '
    { sub(/\n$/, "", $0) }
    $0 == "" || ($0 !~ /^\// && $0 !~ /^\$ORIGIN/) { printf "%s: unsafe library search path entry \"%s\"\n", file, $0; bad = 1 }
    END { exit bad }' || bad=1
done
if [ "$checked" -eq 0 ]; then
  echo "no programs or libraries found in $build" >&2
  exit 1
fi
exit "$bad"
