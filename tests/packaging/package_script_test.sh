#!/usr/bin/env bash
# scripts/package as a packager runs it, on a machine whose DISPLAY names a display that is not
# there: the package is made, and no test program is built nor run on the way.
#   package_script_test.sh SOURCE_DIR PACKAGE_BUILD_DIR
set -euo pipefail
top=$1
build=$2
fail() { echo "FAIL: $*"; exit 1; }

display=4711
while [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=":$display" ORVENDA_PACKAGE_DIR="$build" \
    "$top/scripts/package" >"$log" 2>&1; then
    tail -n 40 "$log"
    fail "scripts/package failed with DISPLAY=:$display"
fi
deb=$(tail -n 1 "$log")
[ -f "$deb" ] || fail "it printed no package: $(tail -n 3 "$log")"
dpkg-deb -c "$deb" | grep ' ./usr/bin/orvenda$' >/dev/null || fail "the package lacks /usr/bin/orvenda"
[ ! -e "$build/tests" ] || fail "the package's build holds the tests"
if built=$(find "$build" -type f -perm -u+x -name '*_test*' | head -n 3) && [ -n "$built" ]; then
    fail "test programs were built: $built"
fi
echo "packaged without tests: $deb"
