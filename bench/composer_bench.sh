#!/usr/bin/env bash
# Measures our wallpaper composer against ImageMagick, Pillow and the djpeg decoding floor on
# the test photos in tests/data/photos: layouts 1, 4 and 9 at 1920x1080 and 3840x2160.
#   cold: one process per wallpaper, timed by hyperfine;
#   warm: our median per composition repeated in one process, as the tray program runs.
#   write: our median time of writing a bitmap of the screen's size alone, as the composer
#          writes its own (temporary file, flushed to disk, renamed).
# Prints every time, every ratio to ours (above 1 means ours is faster) and our peak memory,
# then each goal beside its ratio and whether it is met:
#   cold: ours at least 3 times faster than ImageMagick and than Pillow (ratio >= 3);
#   warm: ours / djpeg at most 1.0 in layouts 4 and 9; in layout 1 (one picture stretched
#         smoothly over the whole screen) (ours - write) / djpeg at most 1.0, the write aside.
# Installs its own tools from Debian (imagemagick, python3-pil, hyperfine, libjpeg-turbo-progs).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
photos=$top/tests/data/photos
runs=${BENCH_RUNS:-10}

# Webcam-like stills of several sizes, including progressive, restart-marker and 4K ones.
layout1=(cam_1920x1080_bythewater)
layout4=(cam_1920x1080_bythewater cam_1280x720_kite cam_1920x1080_prog_picos cam_800x600_sunset)
layout9=(cam_1023x767_422_dragonfly crop_1001x703_icc_444_Path cam_1280x720_kite
    cam_1920x1080_bythewater cam_1920x1080_prog_picos cam_1920x1080_rst_aitzgorri
    cam_640x480_boats cam_800x600_sunset cam_3840x2160_seeding)
for name in "${layout1[@]}" "${layout4[@]}" "${layout9[@]}"; do
    [ -s "$photos/$name.jpg" ] || { echo "composer_bench: missing $photos/$name.jpg" >&2; exit 1; }
done

need=(imagemagick python3-pil hyperfine libjpeg-turbo-progs)
missing=()
for p in "${need[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
convert=/usr/bin/convert # Debian's ImageMagick 6, not whatever else is first on PATH
python=/usr/bin/python3  # Debian's Python, which has python3-pil

build=${ORVENDA_BENCH_BUILD_DIR:-$top/build-bench}
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target orvenda_compose_bench -j"$(nproc)" >/dev/null
ours_bin=$build/bench/orvenda_compose_bench

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '%-10s %-3s | %-29s | %-29s | %-18s | %-22s | %-25s | %-8s | %s\n' screen L \
    "cold ms: ours  magick  pillow" "ratios: magick pillow djpeg" "floor: djpeg ms" \
    "warm ms: ours  decode" "warm ours/djpeg, peak RSS" "write ms" \
    "goals: cold magick >= 3, pillow >= 3; warm vs djpeg <= 1.0"
for size in 1920x1080 3840x2160; do
    w=${size%x*}
    h=${size#*x}
    for layout in 1 4 9; do
        declare -n names=layout$layout
        data=$work/data$layout
        mkdir -p "$data/$layout"
        n=$((layout == 1 ? 1 : layout == 4 ? 2 : 3))
        cw=$((w / n))
        ch=$((h / n))
        files=()
        im="$convert -size ${w}x${h} xc:white"
        djpeg=""
        for ((k = 1; k <= layout; k++)); do
            f=$photos/${names[k - 1]}.jpg
            ln -sf "$f" "$data/$layout/$k.jpg"
            files+=("$f")
            x=$((((k - 1) % n) * cw))
            y=$((((k - 1) / n) * ch))
            if [ "$layout" = 1 ]; then
                resize="-interpolate bilinear -interpolative-resize ${cw}x${ch}!"
            else
                resize="-sample ${cw}x${ch}!"
            fi
            im+=" \\( $f $resize \\) -geometry +$x+$y -composite"
            djpeg+="djpeg -outfile /dev/null $f; "
        done
        im+=" -alpha on -define bmp3:alpha=true BMP3:$work/magick.bmp"
        ours="$ours_bin --data $data --layout $layout --screen $size"
        pillow="$python $top/bench/pillow_compose.py $layout $w $h $work/pillow.bmp ${files[*]}"
        cmds=(-n ours "$ours" -n magick "$im" -n pillow "$pillow" -n djpeg "$djpeg")
        if [ "$layout" = 1 ]; then
            # ImageMagick's filtered resize can beat its point interpolation; take its best.
            cmds+=(-n magick2 "${im//-interpolate bilinear -interpolative-resize/-filter Triangle -resize}")
        fi
        # Through the shell, whose start-up time hyperfine measures and subtracts.
        hyperfine --warmup 2 --runs "$runs" --style none --export-json "$work/cold.json" \
            "${cmds[@]}" >/dev/null
        warm=$($ours --repeat 30 | awk '/median_ms/ {print $2}')
        decode=$($ours --repeat 30 --decode-only | awk '/median_ms/ {print $2}')
        write=$($ours --repeat 30 --write-only | awk '/median_ms/ {print $2}')
        peak=$($ours | awk '/peak_rss_kb/ {print $2}')
        "$python" - "$work/cold.json" "$size" "$layout" "$warm" "$decode" "$peak" "$write" <<'PY'
import json, sys
results = {r["command"]: r["mean"] * 1000 for r in json.load(open(sys.argv[1]))["results"]}
size, layout, warm, decode, peak = sys.argv[2], sys.argv[3], float(sys.argv[4]), float(sys.argv[5]), sys.argv[6]
write = float(sys.argv[7])


def met(ok):
    return "met" if ok else "MISSED"


def goals(vs_magick, vs_pillow, warm, write, djpeg):
    text = f"magick x{vs_magick:.2f} >= 3 {met(vs_magick >= 3)}, pillow x{vs_pillow:.2f} >= 3 {met(vs_pillow >= 3)}; "
    if layout == "1":
        aside = (warm - write) / djpeg
        return text + f"warm less write / djpeg {aside:.2f} <= 1.0 {met(aside <= 1.0)}"
    return text + f"warm / djpeg {warm / djpeg:.2f} <= 1.0 {met(warm / djpeg <= 1.0)}"


magick = min(v for k, v in results.items() if k.startswith("magick"))
ours, pillow, djpeg = results["ours"], results["pillow"], results["djpeg"]
extra = f" (magick variants: {', '.join(f'{k} {v:.1f}' for k, v in results.items() if k.startswith('magick'))})" if layout == "1" else ""
print(f"{size:<10} {layout:<3} | {ours:7.1f} {magick:7.1f} {pillow:7.1f} | "
      f"x{magick / ours:5.2f} x{pillow / ours:5.2f} x{djpeg / ours:5.2f} | {djpeg:9.1f}          | "
      f"{warm:7.1f} {decode:7.1f}        | {f'{warm / djpeg:5.2f}, {int(peak) // 1024} MB':<25} | "
      f"{write:8.1f} | {goals(magick / ours, pillow / ours, warm, write, djpeg)}{extra}")
PY
    done
done
