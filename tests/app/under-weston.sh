#!/usr/bin/env bash
# Runs a test program as a client of a Wayland compositor of its own: Weston's
# headless back-end, 1920×1080, drawn with pixman so that weston-screenshooter
# (allowed by --debug) can read the output back, and the demo catalogue on a
# free loopback port, whose address the program gets in SOLVANTO_SERVER.
# DISPLAY is unset, so nothing can reach an X server. Both servers are ended
# by their process ids when the program ends, whatever its result.
# usage: under-weston.sh DEMO_CATALOGUE MEDIA_DIR PROGRAM [ARGS...]
# Exits 77 (a skipped test for CTest) when Weston is not installed.
set -euo pipefail
demo_catalogue="$1" media_dir="$2"
shift 2

if ! command -v weston >/dev/null || ! command -v weston-screenshooter >/dev/null; then
  echo "SKIP: weston is not installed (scripts/install-deps installs it); the Wayland session test needs it"
  exit 77
fi

work="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
# A timeout's signal, or a reader of the output that went away, ends the run
# through the same clean-up.
trap 'exit 143' TERM INT HUP PIPE

export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
socket="solvanto-test-$$"
weston --backend=headless-backend.so --use-pixman --width=1920 --height=1080 \
  --socket="$socket" --idle-time=0 --no-config --debug --log="$work/weston.log" &
pids+=("$!")
for _ in $(seq 1 200); do
  [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
  kill -0 "${pids[0]}" 2>/dev/null || { cat "$work/weston.log"; echo "weston ended at start" >&2; exit 1; }
  sleep 0.05
done
[ -S "$XDG_RUNTIME_DIR/$socket" ] || { cat "$work/weston.log"; echo "weston did not open $socket" >&2; exit 1; }

# The first start makes the demo media with ffmpeg: a few seconds.
mkdir -p "$media_dir"
: >"$work/catalogue.log"
"$demo_catalogue" --port 0 --data-dir "$media_dir" >"$work/catalogue.log" 2>&1 &
pids+=("$!")
site=""
for _ in $(seq 1 1200); do
  site="$(sed -n 's/^Demo catalogue listening on //p' "$work/catalogue.log")"
  [ -n "$site" ] && break
  kill -0 "${pids[1]}" 2>/dev/null || break
  sleep 0.1
done
[ -n "$site" ] || { cat "$work/catalogue.log"; echo "the demo catalogue did not start" >&2; exit 1; }

unset DISPLAY
# Weston's headless back-end has no seat (no input device), and Qt 6.4's
# Wayland input-method context then dereferences the missing seat as the
# first text item is laid out. An input method needs a keyboard anyway: with
# an input-method module that does not exist, Qt makes no input context.
export QT_IM_MODULE=none
env WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland SOLVANTO_SERVER="$site" "$@" &
pids+=("$!")
status=0
wait "${pids[2]}" || status=$?
if [ "$status" -ne 0 ]; then
  echo "--- weston's log"
  cat "$work/weston.log"
fi
exit "$status"
