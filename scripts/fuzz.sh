#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer in build-fuzz and runs each for a bounded time
# on a seed corpus made from the fixtures in tests/data:
#   document_reader  the diagram document reader (tests/data/*.xml)
#   oudia_reader     the OuDia / OuDiaSecond importer (tests/data/oudia/*)
#   scripts/fuzz.sh [seconds-per-target] [target ...]     (default 60, every target)
# Exits non-zero when a fuzzer finds a crash, a hang or runaway memory; the input that shows it
# is left in build-fuzz/fuzz-artifacts/<target>/.
set -euo pipefail
seconds=${1:-60}
shift || true
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELMARIK_FUZZ_BUILD_DIR:-$root/build-fuzz}
targets=("$@")
((${#targets[@]})) || targets=(document_reader oudia_reader)

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DVELMARIK_FUZZ=ON -DVELMARIK_BUILD_QT=OFF \
  -DVELMARIK_BUILD_BENCH=OFF -DVELMARIK_BUILD_TESTS=OFF >/dev/null
ninja -C "$build" "${targets[@]/#/fuzz_}"

for target in "${targets[@]}"; do
  corpus=$build/fuzz-corpus/$target
  artifacts=$build/fuzz-artifacts/$target
  mkdir -p "$corpus" "$artifacts"
  case $target in
    document_reader) cp "$root"/tests/data/*.xml "$corpus"/ 2>/dev/null || true ;;
    oudia_reader) cp "$root"/tests/data/oudia/* "$corpus"/ 2>/dev/null || true ;;
  esac
  echo "fuzz: $target for ${seconds}s" >&2
  # -timeout: one input taking longer than 10 s counts as a hang; -rss_limit_mb caps memory.
  "$build/bin/fuzz_$target" "$corpus" \
    -max_total_time="$seconds" -max_len=262144 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$artifacts/"
done
