#!/usr/bin/env bash
# Holds the manual page against the program: every option that --help prints has its entry
# under OPTIONS, and FILES names every file the program keeps or reads.
#   man_page_test.sh PROGRAM MANPAGE.1.gz
set -euo pipefail
program=$1
manpage=$2
fail=0

# Rendered as a reader sees it, without hyphenation or line breaks inside a word.
text=$(zcat "$manpage" | groff -man -Tutf8 -P-bcu -rLL=250n -rHY=0)
section() { awk -v name="$1" '/^[A-Z][A-Z ]*$/ { on = ($0 == name); next } on' <<<"$text"; }
options=$(section OPTIONS)
files=$(section FILES)

help=$(QT_QPA_PLATFORM=offscreen "$program" --help)
mapfile -t listed < <(grep -oE '(^|[[:space:][])(--[a-z][a-z-]*|/[a-z]+)' <<<"$help" |
    sed 's/^[[:space:][]*//' | sort -u)
[ "${#listed[@]}" -ge 7 ] || { echo "FAIL: --help lists only: ${listed[*]}"; exit 1; }
for option in "${listed[@]}"; do
    # An entry of OPTIONS names the option as a whole word.
    if ! grep -qE "(^|[[:space:],])${option}([][[:space:],]|$)" <<<"$options"; then
        echo "FAIL: $option (printed by --help) has no entry under OPTIONS"
        fail=1
    fi
done

for file in Orvenda/ settings.ini webcams.ini ready.bmp 1/ 4/ 9/ root-wallpaper.bmp \
    autostart/orvenda.desktop orvenda.socket orvenda.lock; do
    if ! grep -qF -- "$file" <<<"$files"; then
        echo "FAIL: $file is not under FILES"
        fail=1
    fi
done
[ "$fail" -eq 0 ] && echo "the manual page lists ${#listed[@]} options: ${listed[*]}"
exit "$fail"
