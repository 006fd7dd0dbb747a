#!/usr/bin/env bash
# Remakes docs/screenshot.png, the README's picture of the three windows,
# and the user guide's pictures in docs/guide/, from the screenless display.
# Builds what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${COMBRIX_BUILD_DIR:-build}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$build" --target combrix_screenshot
# Beside the program lies its picture sheet; the diagram finds it there.
"$build/combrix_screenshot" docs/screenshot.png "${1:-3}"
mkdir -p docs/guide
"$build/combrix_screenshot" --guide docs/guide
