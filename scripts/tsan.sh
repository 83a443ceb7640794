#!/usr/bin/env bash
# Builds the document, analysis and derived-information tests with ThreadSanitizer in build-tsan
# and runs the tests whose threads share one diagram and its derived information: the thread
# helpers themselves, the decoding of a document in pieces and the reading of its train lists in
# pieces, the total analysis, the siding relations and the departure index.
#   scripts/tsan.sh [gtest filter]     (default: *Threads*:ReadFileInPieces.*)
# Exits non-zero when a test fails or ThreadSanitizer reports a data race.
set -euo pipefail
filter=${1:-'*Threads*:ReadFileInPieces.*'}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELMARIK_TSAN_BUILD_DIR:-$root/build-tsan}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS="-fsanitize=thread" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=thread" \
  -DVELMARIK_BUILD_QT=OFF -DVELMARIK_BUILD_BENCH=OFF -DVELMARIK_BUILD_TESTS=ON >/dev/null
ninja -C "$build" ${VELMARIK_JOBS:+-j "$VELMARIK_JOBS"} utilkit_tests runaudit_analyses_tests tempchartcore_tests chartcore_document_tests

# halt_on_error: the first race fails the run; the report names both accesses and their threads.
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
for tests in utilkit_tests chartcore_document_tests tempchartcore_tests runaudit_analyses_tests; do
  echo "tsan: $tests --gtest_filter=$filter" >&2
  "$build/bin/$tests" --gtest_filter="$filter"
done
