#!/usr/bin/env bash
# Start-up benchmark: process start to the first frame that shows the home
# rows, against the local demo catalogue, under Xvfb. Prints every run, the
# median and the resident memory at that frame.
# usage: bench/startup.sh [runs]   (from the repository root, after scripts/build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-7}"
build="$root/build"
port="$(sed -n 's/^SOLVANTO_DEMO_CATALOGUE_PORT:STRING=//p' "$build/CMakeCache.txt")"
port="${port:-8899}"
work="$(mktemp -d)"

"$build/tools/demo-catalogue/solvanto-demo-catalogue" --port "$port" --data-dir "$work/data" >"$work/catalogue.log" 2>&1 &
catalogue=$!
Xvfb :97 -screen 0 1920x1080x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $catalogue $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 1 600); do
  grep -q "listening on" "$work/catalogue.log" && break
  sleep 0.1
done
sleep 0.5

export DISPLAY=:97 XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
times=()
for run in $(seq 1 "$runs"); do
  start=$(date +%s%N)
  line="$("$build/bench/bench_startup" 2>/dev/null | grep '^frame_ns=')"
  frame=$(sed 's/frame_ns=\([0-9]*\).*/\1/' <<<"$line")
  rss=$(sed 's/.*rss_kb=\([0-9]*\).*/\1/' <<<"$line")
  field() { sed "s/.*$1=\([0-9]*\).*/\1/" <<<"$line"; }
  ms=$(( (frame - start) / 1000000 ))
  times+=("$ms")
  echo "run $run: ${ms} ms to the home rows on screen, resident ${rss} kB" \
    "(root loaded $(( ($(field loaded_ns) - start) / 1000000 )) ms," \
    "first frame $(( ($(field first_frame_ns) - start) / 1000000 )) ms," \
    "rows set $(( ($(field rows_ns) - start) / 1000000 )) ms)"
done
median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
echo "median: ${median} ms over ${runs} runs"
