#!/usr/bin/env bash
# Builds the document reader fuzz target with clang and libFuzzer in build-fuzz and runs it for a
# bounded time on a seed corpus made from the fixture documents in tests/data.
#   scripts/fuzz.sh [seconds]     (default 60)
# Exits non-zero when the fuzzer finds a crash, a hang or runaway memory; the input that shows it
# is left in build-fuzz/fuzz-artifacts/.
set -euo pipefail
seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELMARIK_FUZZ_BUILD_DIR:-$root/build-fuzz}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DVELMARIK_FUZZ=ON -DVELMARIK_BUILD_QT=OFF \
  -DVELMARIK_BUILD_BENCH=OFF -DVELMARIK_BUILD_TESTS=OFF >/dev/null
ninja -C "$build" fuzz_document_reader

corpus=$build/fuzz-corpus
artifacts=$build/fuzz-artifacts
mkdir -p "$corpus" "$artifacts"
cp "$root"/tests/data/*.xml "$corpus"/ 2>/dev/null || true

# -timeout: one input taking longer than 10 s counts as a hang; -rss_limit_mb caps memory.
"$build/bin/fuzz_document_reader" "$corpus" \
  -max_total_time="$seconds" -max_len=262144 -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$artifacts/"
