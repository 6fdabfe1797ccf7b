#!/usr/bin/env bash
# Draws the artwork into resources/artwork/, the theme icons into resources/icons/, and renders docs/controls_contact_sheet.png.
# Build folder: $ORVENDA_BUILD_DIR or build/.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${ORVENDA_BUILD_DIR:-$top/build}
cmake -S "$top" -B "$build" >/dev/null
export QT_QPA_PLATFORM=offscreen
cmake --build "$build" --target orvenda_draw_artwork
"$build/src/controls/orvenda_draw_artwork" "$top/resources/artwork"
"$build/src/controls/orvenda_draw_artwork" --icons "$top/resources/icons"
# The sheet embeds the freshly drawn files, so build it after drawing.
cmake --build "$build" --target orvenda_contact_sheet
"$build/src/controls/orvenda_contact_sheet" "$top/docs/controls_contact_sheet.png"
