#!/usr/bin/env bash
# What running the tray program costs over time: the real program, started with "/hide" on an
# Xvfb screen of 3840x2160 (root window backend), refreshing every 10 seconds from a loopback
# server that serves the photos of tests/data/photos. Layouts 1 and 9, once with cameras whose
# picture never changes and once with cameras that change every 30 seconds.
#
# For each case it prints, over the measured time (after the first wallpaper is set):
#   written   bytes the program wrote (/proc/<pid>/io write_bytes), and "net" of that: less
#             cancelled_write_bytes, i.e. without files removed before they reached the disk
#             (downloads equal to the cached picture);
#   minimum   bitmap size x the number of new pictures the server handed out in that time;
#   down      bytes the program downloaded: the whole answers the server sent it (status
#             lines, headers and bodies; TCP/IP framing left out), and that per slot and hour;
#   new pic   bytes of the new pictures in that time (each camera's new picture once), and
#             down / new pic;
#   CPU       the program's CPU time as a share of one core;
#   peak RSS  VmHWM of the whole run, start-up included; RSS: VmRSS at the end; own: the
#             private part of that, Private_Clean + Private_Dirty of /proc/<pid>/smaps_rollup
#             at the end (pages no other running process maps: the heap, stacks and written
#             library data, and also the pages of libraries that only this program has loaded,
#             so that it shrinks when another Qt program runs); dirty: Private_Dirty alone, the
#             pages only this program wrote, whatever else runs;
#   memory    the memory goal: peak RSS at most 64 MB at up to one 3840x2160 monitor's pixels,
#             96 MB at up to two; with BENCH_OWN_GOAL_MB (idle_cost.sh) own at most that.
# The server sends ETag and Last-Modified and answers conditional requests with 304.
# Goals: unchanged cameras < 1 MB/min written and < 0.3 % CPU; changing cameras <= 1.1 x minimum;
# memory as above.
# Downloaded: unchanged cameras < 50 KB per slot per hour; changing cameras <= 1.1 x new pic.
#
# Environment: BENCH_SECONDS (measured time per case, default 120), BENCH_CHANGE_PERIOD
# (default 30), BENCH_MAX_AGE (the server adds "Cache-Control: max-age=N"; default none),
# BENCH_WARMUP (seconds after the first wallpaper before measuring, default 15),
# ORVENDA_BUILD_DIR (default build/, built here with scripts/build). bench/idle_cost.sh runs
# other cases through BENCH_LAYOUTS (default "1 9"), BENCH_PERIODS (default "0 <period>"),
# BENCH_REFRESH (the RefreshTime setting, default 1: 10 s), BENCH_SIZE (default 3840x2160) and
# BENCH_TRAY (1: a tray host runs, as on a desktop). BENCH_MONITORS lays out monitors on that
# screen ("WxH+X+Y ...", RandR monitors made with xrandr --setmonitor); BENCH_MONITORS=two-4k
# stands for two 3840x2160 monitors side by side on a 7680x2160 screen.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${BENCH_SECONDS:-120}
period=${BENCH_CHANGE_PERIOD:-30}
warmup=${BENCH_WARMUP:-15}
size=${BENCH_SIZE:-3840x2160}
width=${size%x*}
height=${size#*x}
refresh=${BENCH_REFRESH:-1}
layouts=${BENCH_LAYOUTS:-1 9}
periods=${BENCH_PERIODS:-0 $period}
tray=${BENCH_TRAY:-0}
monitors=${BENCH_MONITORS:-}
if [ "$monitors" = two-4k ]; then
    monitors="3840x2160+0+0 3840x2160+3840+0"
    size=7680x2160
    width=7680
    height=2160
fi
max_age=${BENCH_MAX_AGE:--1}
own_goal=${BENCH_OWN_GOAL_MB:-}
if [ $((width * height)) -le $((3840 * 2160)) ]; then peak_goal=64; else peak_goal=96; fi
photos=$top/tests/data/photos
ls "$photos"/*.jpg >/dev/null 2>&1 || { echo "running_cost: no photos in $photos" >&2; exit 1; }

build=${ORVENDA_BUILD_DIR:-$top/build}
ORVENDA_BUILD_DIR=$build "$top/scripts/build" --target orvenda >/dev/null
program=$build/orvenda
# A program linked moments ago sits in dirty page-cache pages until they are written back
# (minutes later), and those would count as its own dirty memory.
sync "$program"
for tool in Xvfb python3 ${monitors:+xrandr}; do
    command -v "$tool" >/dev/null || { echo "running_cost: $tool is missing (scripts/deps)" >&2; exit 1; }
done

work=$(mktemp -d /tmp/orvenda-running-cost-XXXXXX)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

io_field() { awk -v k="$2:" '$1 == k { print $2 }' "/proc/$1/io"; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# run_case LAYOUT PERIOD(0 = unchanged)
run_case() {
    local layout=$1 change=$2
    local dir=$work/case-$layout-$change
    local data=$dir/data/Orvenda
    mkdir -p "$data" "$dir/config" "$dir/run"
    chmod 700 "$dir/run"

    # A fresh X server for every case, so nothing of one run is on the screen of the next.
    Xvfb -displayfd 1 -screen 0 "${width}x${height}x24" -nolisten tcp -noreset \
        >"$dir/xvfb.out" 2>/dev/null &
    local xvfb=$!
    pids+=("$xvfb")
    for _ in $(seq 100); do [ -s "$dir/xvfb.out" ] && break; sleep 0.1; done
    local display=:$(head -n1 "$dir/xvfb.out")
    local n=0 m
    for m in $monitors; do
        local mw=${m%%x*} rest=${m#*x}
        local mh=${rest%%+*} pos=${rest#*+}
        DISPLAY=$display xrandr --setmonitor "BENCH-$n" \
            "$mw/$((mw / 4))x$mh/$((mh / 4))+${pos%%+*}+${pos#*+}" \
            "$([ $n = 0 ] && echo screen || echo none)" >/dev/null
        n=$((n + 1))
    done
    if [ "$tray" = 1 ]; then
        DISPLAY=$display trayer --edge bottom --align right --widthtype pixel --width 120 \
            >/dev/null 2>&1 &
        pids+=("$!")
    fi

    python3 "$top/bench/picture_server.py" --photos "$photos" --period "$change" \
        --max-age "$max_age" --log "$dir/served.log" >"$dir/server.out" &
    local server=$!
    pids+=("$server")
    for _ in $(seq 100); do [ -s "$dir/server.out" ] && break; sleep 0.1; done
    local port
    port=$(head -n1 "$dir/server.out")

    # Webcams 10 to 18 feed the slots; webcams.ini points them at the server.
    {
        echo "[main]"
        echo "CurrentFrames=$layout"
        echo "WebIndex1=10"
        for k in 1 2 3 4; do echo "WebIndex4_$k=$((9 + k))"; done
        for k in 1 2 3 4 5 6 7 8 9; do echo "WebIndex9_$k=$((9 + k))"; done
        echo "RefreshTime=$refresh"
        echo "StartUp=0"
    } >"$data/settings.ini"
    for i in $(seq 10 18); do
        printf '[%d]\nPictureUrl=http://127.0.0.1:%s/cam/%d.jpg\nReferer=\n' "$i" "$port" "$i"
    done >"$data/webcams.ini"

    env -i PATH="$PATH" HOME="$dir" DISPLAY="$display" QT_QPA_PLATFORM=xcb \
        XDG_DATA_HOME="$dir/data" XDG_CONFIG_HOME="$dir/config" XDG_RUNTIME_DIR="$dir/run" \
        "$program" /hide >"$dir/program.out" 2>&1 &
    local pid=$!
    pids+=("$pid")

    for _ in $(seq 600); do [ -e "$data/ready.bmp" ] && break; sleep 0.1; done
    [ -e "$data/ready.bmp" ] || { echo "running_cost: no wallpaper after 60 s" >&2; cat "$dir/program.out" >&2; exit 1; }
    sleep "$warmup"

    local hz w0 c0 k0 t0 w1 c1 k1 t1 hwm rss own dirty
    hz=$(getconf CLK_TCK)
    w0=$(io_field "$pid" write_bytes); c0=$(io_field "$pid" cancelled_write_bytes)
    k0=$(cpu_ticks "$pid"); t0=$(date +%s.%N)
    sleep "$seconds"
    w1=$(io_field "$pid" write_bytes); c1=$(io_field "$pid" cancelled_write_bytes)
    k1=$(cpu_ticks "$pid"); t1=$(date +%s.%N)
    hwm=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
    rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status")
    # Pages of its own (not shared with other programs, as the Qt libraries are on a desktop).
    own=$(awk '/^Private_(Clean|Dirty):/ { s += $2 } END { print s }' "/proc/$pid/smaps_rollup")
    dirty=$(awk '/^Private_Dirty:/ { s += $2 } END { print s }' "/proc/$pid/smaps_rollup")
    if [ -n "${BENCH_MEMORY_DETAIL:-}" ]; then
        # Where the program's own memory is: the largest private mappings (anonymous ones are
        # the heap, malloc's arenas of other threads and big allocations made with mmap).
        awk '/^[0-9a-f]+-[0-9a-f]+ / { name = (NF >= 6) ? $6 : "[anonymous]" }
             /^Private_(Clean|Dirty):/ { own[name] += $2 }
             END { for (n in own) if (own[n] >= 512) printf "%9.1f MB  %s\n", own[n] / 1024, n }' \
            "/proc/$pid/smaps" | sort -rn | head -n 8 >"$dir/memory.txt"
        # "own" counts clean library pages that no other running process maps: it changes
        # with what else runs. Dirty pages are the program's alone.
        awk '/^Private_Dirty:/ { d += $2 } /^Private_Clean:/ { c += $2 }
             END { printf "%9.1f MB  private dirty (%.1f MB private clean)\n", d / 1024, c / 1024 }' \
            "/proc/$pid/smaps_rollup" >>"$dir/memory.txt"
    fi
    local names
    names=$(cd "$data" && ls -- *.bmp | tr '\n' ' ')
    kill "$pid" "$server" "$xvfb" 2>/dev/null || true
    wait "$pid" "$server" "$xvfb" 2>/dev/null || true

    # New pictures handed out while measuring: versions first served inside the window.
    local changes
    changes=$(awk -v t0="$t0" -v t1="$t1" '
        !($2 in first) { first[$2] = $1 }
        END { n = 0; for (v in first) if (first[v] > t0 && first[v] <= t1) n++; print n }' \
        "$dir/served.log")
    # Bytes downloaded while measuring, and bytes of the pictures that were new then: each
    # camera's version fetched in full for the first time inside the window.
    local down newbytes
    read -r down newbytes < <(awk -v t0="$t0" -v t1="$t1" '
        $1 > t0 && $1 <= t1 { down += $5 }
        $4 == 200 && !(($3 " " $2) in first) { first[$3 " " $2] = $1; size[$3 " " $2] = $6 }
        END { for (k in first) if (first[k] > t0 && first[k] <= t1) news += size[k]
              printf "%d %d\n", down, news }' "$dir/served.log")
    local bitmap=$((width * height * 4 + 54))
    awk -v layout="$layout" -v change="$change" -v w="$((w1 - w0))" -v c="$((c1 - c0))" \
        -v changes="$changes" -v bitmap="$bitmap" -v ticks="$((k1 - k0))" -v hz="$hz" \
        -v t0="$t0" -v t1="$t1" -v hwm="$hwm" -v rss="$rss" -v own="$own" -v dirty="$dirty" -v names="$names" \
        -v down="$down" -v newbytes="$newbytes" -v peakGoal="$peak_goal" -v ownGoal="$own_goal" 'BEGIN {
        secs = t1 - t0; mb = 1000000; net = w - c
        min = bitmap * changes
        ratio = (min > 0) ? sprintf("%.3f", net / min) : "-"
        cameras = (change > 0) ? ("every " change "s") : "unchanged"
        perSlotHour = down / 1000 / layout / (secs / 3600)
        downRatio = (newbytes > 0) ? sprintf("%.3f", down / newbytes) : "-"
        if (change > 0)
            goal = (newbytes > 0 && down <= 1.1 * newbytes) ? "<= 1.1x: met" : "<= 1.1x: MISSED"
        else
            goal = (perSlotHour < 50) ? "< 50 KB/slot/h: met" : "< 50 KB/slot/h: MISSED"
        if (ownGoal != "")
            memGoal = sprintf("own <= %d MB: %s", ownGoal, (own / 1024 <= ownGoal) ? "met" : "MISSED")
        else
            memGoal = sprintf("peak <= %d MB: %s", peakGoal, (hwm / 1024 <= peakGoal) ? "met" : "MISSED")
        printf "%-6s %-10s %6.1f %10.2f %10.2f %6d %10.2f %6s %9.2f %7.3f %8.1f %7.1f %7.1f %8.1f %9.3f %10.3f %8s %10.1f  %-22s %-22s %s\n",
            layout, cameras, secs / 60, w / mb, net / mb,
            changes, min / mb, ratio, net / mb / (secs / 60), 100 * ticks / hz / secs,
            hwm / 1024, rss / 1024, own / 1024, dirty / 1024, down / mb, newbytes / mb, downRatio,
            perSlotHour, goal, memGoal, names
    }'
    [ -s "$dir/memory.txt" ] && sed 's/^/        /' "$dir/memory.txt"
    return 0
}

echo "Orvenda running cost at ${width}x${height}${monitors:+ (monitors $monitors)}, RefreshTime=$refresh, ${seconds} s per case"
echo "Downloaded, goals: unchanged cameras < 50 KB per slot per hour;" \
    "changing cameras <= 1.1 x the new pictures' bytes"
echo "own MB: Private_Clean + Private_Dirty of /proc/<pid>/smaps_rollup at the end (pages no" \
    "other running process maps, libraries only this program loaded among them); dirty MB:" \
    "Private_Dirty alone"
printf "%-6s %-10s %6s %10s %10s %6s %10s %6s %9s %7s %8s %7s %7s %8s %9s %10s %8s %10s  %-22s %-22s %s\n" \
    layout cameras min "written MB" "net MB" "new" "minimum MB" "ratio" "net MB/min" "CPU %" \
    "peak MB" "RSS MB" "own MB" "dirty MB" "down MB" "new pic MB" "down/new" "KB/slot/h" "download goal" \
    "memory goal" "bitmaps left"
for layout in $layouts; do
    for change in $periods; do
        run_case "$layout" "$change"
    done
done
