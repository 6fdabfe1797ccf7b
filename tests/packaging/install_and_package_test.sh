#!/usr/bin/env bash
# Installs the built program into a temporary prefix and checks what a desktop needs, then
# makes the Debian package from the same build and checks it as Debian would.
#   install_and_package_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$work/prefix" >/dev/null
p=$work/prefix
[ -x "$p/bin/orvenda" ] || fail "no bin/orvenda"
desktop-file-validate "$p/share/applications/orvenda.desktop" || fail "desktop entry"
grep -qx 'Exec=orvenda' "$p/share/applications/orvenda.desktop" >/dev/null || fail "desktop Exec"
# Each desktop action runs an option of the installed program, which asks the running copy:
# with none (a runtime folder of its own) it says so and exits 1, never 2 for a refused option.
mapfile -t actions < <(awk '/^\[/ { action = /^\[Desktop Action / } action && sub(/^Exec=/, "")' \
    "$p/share/applications/orvenda.desktop")
[ "${#actions[@]}" -eq 2 ] || fail "desktop actions: ${actions[*]}"
mkdir -m 700 "$work/runtime"
for exec in "${actions[@]}"; do
    read -ra words <<<"$exec"
    [ "${words[0]}" = orvenda ] || fail "action runs ${words[0]}, not orvenda"
    status=0
    out=$(XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=offscreen \
        "$p/bin/orvenda" "${words[@]:1}" 2>&1) || status=$?
    [ "$status" -eq 1 ] && grep -q 'no running copy' <<<"$out" ||
        fail "action \"$exec\" with no copy running: status $status: $out"
done
for size in 16 22 24 32 48 64 128 256; do
    icon=$p/share/icons/hicolor/${size}x${size}/apps/orvenda.png
    [ -f "$icon" ] || fail "no icon $icon"
    file "$icon" | grep "$size x $size" >/dev/null || fail "icon $icon is not $size pixels: $(file "$icon")"
done
metainfo=$(ls "$p"/share/metainfo/*.metainfo.xml)
appstreamcli validate --no-net "$metainfo" || fail "AppStream data"
zcat "$p/share/man/man1/orvenda.1.gz" | grep 'verbose' >/dev/null || fail "man page"
# The man page is well-formed troff.
zcat "$p/share/man/man1/orvenda.1.gz" | groff -man -Tutf8 -ww -z 2>"$work/groff.err" || true
[ ! -s "$work/groff.err" ] || fail "man page warnings: $(cat "$work/groff.err")"

cpack --config "$build/CPackConfig.cmake" -B "$work/cpack" \
    -D CPACK_OUTPUT_FILE_PREFIX="$work/deb" >/dev/null || fail "cpack"
deb=$(ls "$work"/deb/orvenda_*.deb)
dpkg-deb -f "$deb" Depends | grep libqt6widgets6 >/dev/null || fail "Depends lacks Qt: $(dpkg-deb -f "$deb" Depends)"
dpkg-deb -c "$deb" | grep ' ./usr/bin/orvenda$' >/dev/null || fail "package lacks /usr/bin/orvenda"
lintian --fail-on error "$deb" || fail "lintian"
# Every dependency can be met on this system (nothing is installed).
if [ "$(id -u)" -eq 0 ]; then
    apt-get install -s -qq "$deb" >"$work/apt.log" 2>&1 || fail "apt cannot install it: $(cat "$work/apt.log")"
fi
echo "install and package checks passed"
