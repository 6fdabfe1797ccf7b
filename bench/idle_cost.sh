#!/usr/bin/env bash
# What the program costs while it sits in the tray: started hidden ("/hide") on an Xvfb screen
# of 1920x1080 with a tray host (trayer), layout 4, cameras on a loopback server whose pictures
# never change. First with the 10-minute refresh for BENCH_SECONDS (default 600: ten minutes),
# then with the 10-second refresh for the same time. Prints the CPU share of one core and the
# peak resident memory (see bench/running_cost.sh for the columns).
# Goals with the 10-minute refresh: at most 0.1 % of one core, 40 MB peak and 25 MB of its own
# ("own MB": Private_Clean + Private_Dirty, as running_cost.sh prints).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
command -v trayer >/dev/null || { echo "idle_cost: trayer is missing (scripts/deps)" >&2; exit 1; }
export BENCH_SECONDS=${BENCH_SECONDS:-600}
export BENCH_SIZE=${BENCH_SIZE:-1920x1080}
export BENCH_LAYOUTS=4 BENCH_PERIODS=0 BENCH_TRAY=1
echo "== 10-minute refresh (goals: CPU <= 0.1 %, peak <= 40 MB, own <= 25 MB)"
BENCH_REFRESH=30 BENCH_OWN_GOAL_MB=25 "$here/running_cost.sh"
echo "== 10-second refresh"
BENCH_REFRESH=1 "$here/running_cost.sh"
