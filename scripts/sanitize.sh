#!/usr/bin/env bash
# Builds the whole project (the Qt targets included, the benchmarks left out) with gcc and a
# sanitizer in its own build directory, runs every test under it, and then the programs on the
# fixtures and the bundled example:
#   scripts/sanitize.sh [address|thread]     (default address)
#   address  AddressSanitizer + UndefinedBehaviorSanitizer (with float-to-integer overflow) and
#            leak detection, and libstdc++'s own checks (index out of range, front() of an empty
#            vector, ...), in build-asan
#   thread   ThreadSanitizer, in build-tsan-all (Qt's own synchronisation is invisible to it: see
#            scripts/tsan.supp)
# Exits non-zero when a test fails or a sanitizer reports a fault; the report is on stderr and,
# for the programs, in <build>/sanitize-logs/.
set -euo pipefail
mode=${1:-address}
root=$(cd "$(dirname "$0")/.." && pwd)
case $mode in
  address)
    build=${VELMARIK_SANITIZE_BUILD_DIR:-$root/build-asan}
    flags="-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all"
    checks=-D_GLIBCXX_ASSERTIONS
    export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    ;;
  thread)
    build=${VELMARIK_SANITIZE_BUILD_DIR:-$root/build-tsan-all}
    flags="-fsanitize=thread"
    checks=
    # Qt is not built with the sanitizer: what happens inside it is left out, and scripts/tsan.supp
    # names the hand-overs through its event queue, which it cannot see.
    export TSAN_OPTIONS=second_deadlock_stack=1:history_size=7:ignore_noninstrumented_modules=1:suppressions=$root/scripts/tsan.supp
    ;;
  *)
    echo "usage: scripts/sanitize.sh [address|thread]" >&2
    exit 2
    ;;
esac

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
  -DCMAKE_CXX_COMPILER=g++ -DVELMARIK_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$flags -fno-omit-frame-pointer $checks" -DCMAKE_EXE_LINKER_FLAGS="$flags" \
  -DCMAKE_SHARED_LINKER_FLAGS="$flags" >/dev/null
jobs=${VELMARIK_SANITIZE_JOBS:-4}
cmake --build "$build" -j"$jobs"

export QT_QPA_PLATFORM=offscreen
status=0
ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --timeout 1800 || status=1

# The programs on real input: each command that reads or writes a diagram file, once.
bin=$build/bin
logs=$build/sanitize-logs
out=$build/sanitize-out
rm -rf "$logs" "$out"
mkdir -p "$logs" "$out"
example=$root/examples/velmarik_main_line.xml
run() {
  local name=$1
  shift
  # A command may fail by design (a finding, a refused file): only a sanitizer report or a
  # signal counts.
  local rc=0
  "$@" >"$logs/$name.out" 2>"$logs/$name.err" || rc=$?
  if ((rc >= 128)) || grep -qE 'ERROR: (Address|Leak|Thread)Sanitizer|WARNING: ThreadSanitizer|runtime error:' \
    "$logs/$name.err"; then
    echo "sanitize: $name reported a fault (see $logs/$name.err)" >&2
    sed -n '1,80p' "$logs/$name.err" >&2
    status=1
  else
    echo "sanitize: $name clean" >&2
  fi
}
run analyse "$bin/velmarik-audit" analyse "$example"
run analyse-json "$bin/velmarik-audit" analyse --json "$example"
# The GTFS fixture as a folder and as a zip archive: the main route with its branch, on a weekday.
for gtfs in "$root"/tests/data/gtfs/line "$root"/tests/data/gtfs/line.zip; do
  name=$(basename "$gtfs")
  run "import-gtfs-$name" "$bin/velmarik-audit" import-gtfs "$gtfs" --route M \
    --branch-route 'Branch Line' --date 20261224 -o "$out/gtfs-$name.xml"
done
for oudia in "$root"/tests/data/oudia/*; do
  name=$(basename "$oudia")
  run "import-oudia-$name" "$bin/velmarik-audit" import-oudia "$oudia" -o "$out/oudia-$name.xml"
done
run export-oudia "$bin/velmarik-audit" export-oudia "$example" -o "$out/example.oud2"
run import-oudia-exported "$bin/velmarik-audit" import-oudia "$out/example.oud2" -o "$out/exported.xml"
run analyse-imported "$bin/velmarik-audit" analyse "$out/gtfs-line.xml"
run generate "$bin/velmarik-audit" generate "$example" --time 6:00 --consider-others -o "$out/generated.xml"
run generate-up "$bin/velmarik-audit" generate "$example" --up --time 17:30 --rural
if [[ -x $bin/velmarik ]]; then
  run export-pdf "$bin/velmarik" --export "$out/example.pdf" "$example"
  run export-svg "$bin/velmarik" --export "$out/example.svg" "$example"
  run export-png "$bin/velmarik" --export "$out/example.png" "$example"
fi
# The screenshot tools open every dialog and tab of the editor on the example.
for tool in "$bin"/editor-screenshots "$bin"/dialog-screenshots-*; do
  [[ -x $tool ]] || continue
  name=$(basename "$tool")
  mkdir -p "$out/$name"
  run "$name" "$tool" "$example" "$out/$name"
done
exit $status
