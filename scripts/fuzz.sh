#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer in build-fuzz and runs each for a bounded time
# on a seed corpus made from the fixtures in tests/data:
#   document_reader  the diagram document reader (tests/data/*.xml)
#   oudia_reader     the OuDia / OuDiaSecond importer (tests/data/oudia/*)
#   gtfs_reader      the GTFS feed reader and importer (the tables of tests/data/gtfs/line in one
#                    text, each ended by a line "%%")
#   csv_train_import the CSV train import (tests/data/*.csv)
#   scripts/fuzz.sh [seconds-per-target] [target ...]     (default 30, every target)
# Exits non-zero when a fuzzer finds a crash, a hang or runaway memory; the input that shows it
# is left in build-fuzz/fuzz-artifacts/<target>/.
set -euo pipefail
seconds=${1:-30}
shift || true
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELMARIK_FUZZ_BUILD_DIR:-$root/build-fuzz}
targets=("$@")
((${#targets[@]})) || targets=(document_reader oudia_reader gtfs_reader csv_train_import)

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
    gtfs_reader)
      # One seed with every table of the fixture feed, one that ends after stops.txt.
      feed=$root/tests/data/gtfs/line
      tables="routes calendar calendar_dates trips stop_times stops"
      for seed in "$tables frequencies" "$tables"; do
        for t in $seed; do
          cat "$feed/$t.txt"
          echo '%%'
        done >"$corpus/line_$(echo "$seed" | wc -w).feed"
      done
      ;;
    csv_train_import) cp "$root"/tests/data/*.csv "$corpus"/ 2>/dev/null || true ;;
  esac
  echo "fuzz: $target for ${seconds}s" >&2
  # -timeout: one input taking longer than 10 s counts as a hang; -rss_limit_mb caps memory.
  "$build/bin/fuzz_$target" "$corpus" \
    -max_total_time="$seconds" -max_len=262144 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$artifacts/"
done
