#!/usr/bin/env bash
# Draws the program's window icon from the bundled icon font's globe glyph into
# dravik_desktop/app/program_icon.png, which is committed and built into the client library.
#   tools/programicon/make_program_icon.sh [build folder, default build/release]
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${1:-build/release}
cmake --build "$build" --target programicon
"$build/tools/programicon" assets/fonts/MaterialIcons-Regular.ttf dravik_desktop/app/program_icon.png
echo "make_program_icon: wrote dravik_desktop/app/program_icon.png"
