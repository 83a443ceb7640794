#!/usr/bin/env bash
# Sets up, builds and runs the total analysis on the bundled example diagram.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
BUILD_DIR=${VELMARIK_BUILD_DIR:-build}
exec "$BUILD_DIR/bin/velmarik-audit" analyse "${1:-examples/velmarik_main_line.xml}"
