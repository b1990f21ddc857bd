#!/usr/bin/env bash
# Pixel benchmark: what a viewer waits for, read from the pixels that reach an
# Xvfb framebuffer (bench/pixels/fbwatch.cpp polls the file `Xvfb -fbdir` keeps).
#
# In one run, side by side, so that ratios hold on a busy machine:
#   - process start -> first row of cards drawn with its posters, first start
#     (empty caches) and warm, for the app and for a bare Qt Quick window
#     (bench/pixels/floor.cpp); first pixels of any kind; RSS/PSS of the
#     process tree 3 s after the row is drawn;
#   - OK on the detail screen's "立即播放" -> first video pixels, for an HLS and
#     an MP4 title, next to launching bare `mpv --vo=x11` on the same stream;
#     RSS/PSS while the HLS episode plays;
#   - OK on a web episode -> its page's text on screen; RSS/PSS on a detail
#     screen before a web episode is opened and 3 s after leaving it again.
#
# usage: bench/pixel_bench.sh [runs]          (default 5; medians are printed)
#   BUILD=dir   build folder (default build/); it is brought up to date for
#               solvanto, the demo catalogue and the two helpers
#   SECTIONS="start play"   which sections to run
#   KEEP=1      keep the work folder (raw figures, screenshots)
#   ROW=x0,y0,x1,y1   where the first row of cards is drawn (see below)
#   APP=path    another app binary built with the same settings (e.g. a copy
#               of an earlier build, to compare before and after a change)
# The app talks to the build's SOLVANTO_API_BASE_URL, which must be
# http://127.0.0.1:PORT: a small proxy answers there (the catalogue's config
# offers the app's own version, so no update dialog covers the home screen)
# and the demo catalogue runs on PORT+1. Not a test: not registered with CTest.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${BUILD:-$root/build}" && pwd)"
runs="${1:-5}"
sections="${SECTIONS:-start play}"

for tool in Xvfb xdotool mpv python3 convert; do
  command -v "$tool" >/dev/null || { echo "pixel_bench: $tool is missing (bash scripts/install-deps)" >&2; exit 1; }
done
cmake --build "$build" --target solvanto solvanto-demo-catalogue pixel_fbwatch pixel_floor >/dev/null

base="$(sed -n 's/^SOLVANTO_API_BASE_URL:STRING=//p' "$build/CMakeCache.txt")"
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
if [[ ! "$base" =~ ^http://127\.0\.0\.1:([0-9]+)$ ]]; then
  echo "pixel_bench: SOLVANTO_API_BASE_URL is '$base'; configure the build with http://127.0.0.1:PORT" >&2
  exit 1
fi
port="${BASH_REMATCH[1]}"
catalogue_port=$((port + 1))
app="${APP:-$build/src/solvanto}"
fbwatch="$build/bench/pixel_fbwatch"
floor="$build/bench/pixel_floor"

work="$(mktemp -d /tmp/pixel-bench.XXXXXX)"
results="$work/results.txt"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  if [ "${KEEP:-0}" = 1 ]; then echo "(raw figures and screenshots: $work)"; else rm -rf "$work"; fi
}
trap cleanup EXIT

# Screen: 1920x1080, black root, its framebuffer mirrored to a file.
mkdir "$work/fb"
exec 7>"$work/display"
Xvfb -displayfd 7 -screen 0 1920x1080x24 -fbdir "$work/fb" -br -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
exec 7>&-
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
fb="$work/fb/Xvfb_screen0"

# The demo catalogue keeps its generated media in the build folder between runs.
"$build/tools/demo-catalogue/solvanto-demo-catalogue" --port "$catalogue_port" \
  --data-dir "$build/pixel-bench-data" >"$work/catalogue.log" 2>&1 &
pids+=($!)
python3 "$root/bench/pixels/version_proxy.py" "$port" "$catalogue_port" "$version" "$work/details.log" &
pids+=($!)
for _ in $(seq 1 900); do grep -q "listening on" "$work/catalogue.log" && break; sleep 0.1; done
for _ in $(seq 1 100); do (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break; sleep 0.1; done
sleep 0.5
media="http://127.0.0.1:$catalogue_port/media"

# The first row of cards on the home screen at 1920x1080 (the posters under
# the hero), static once its posters are in; the floor draws its six cards into
# the same region. ROW=x0,y0,x1,y1 overrides it for another layout.
row="${ROW:-170,845,1900,995}"
# The centre of the picture, where the colour bars of the test clips show.
centre="660,340,1260,740"
# The demo's web episode page: its heading and line of text, mid-area.
page_text="754,466,1338,642"

if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
fresh_home() {
  local dir
  dir="$(mktemp -d "$work/home.XXXXXX")"
  mkdir -p "$dir/config" "$dir/cache" "$dir/data" "$dir/runtime"
  chmod 700 "$dir/runtime"
  echo "$dir"
}
in_home() {   # in_home DIR CMD...: runs CMD with its own config, cache and data folders
  local dir="$1"
  shift
  env XDG_CONFIG_HOME="$dir/config" XDG_CACHE_HOME="$dir/cache" XDG_DATA_HOME="$dir/data" \
    XDG_RUNTIME_DIR="$dir/runtime" "$@"
}
record() { echo "$*" >>"$results"; }
key() {       # key NAME [pause]: one key press on the display, then a pause for the screen to follow
  xdotool key --clearmodifiers "$1"
  sleep "${2:-0.7}"
}
# Screenshots of the first round only, for looking at what was measured.
shot() { convert "xwd:$fb" "$work/$1.png" 2>/dev/null || true; }
end_group() { kill -TERM -- "-$1" 2>/dev/null || true; sleep 1; kill -KILL -- "-$1" 2>/dev/null || true; }
field() { sed -n "s/.*\b$1=\([^ ]*\).*/\1/p" <<<"$2"; }

start_app() {  # start_app HOME: the app to its home rows, left running; prints fbwatch's line
  in_home "$1" "$fbwatch" start "$fb" "$row" --settle 1500 --min-lit 15 --timeout 30 --keep --log "$work/app.log" -- "$app"
}

# ---------------------------------------------------------------- start-up
if [[ " $sections " == *" start "* ]]; then
  for run in $(seq 1 "$runs"); do
    app_home="$(fresh_home)"
    floor_home="$(fresh_home)"
    for phase in first warm; do
      line="$(start_app "$app_home")" || true
      record "start subject=app phase=$phase ${line% pid=*}"
      if [ "$run" = 1 ]; then shot "home-$phase"; fi
      pid="$(field pid "$line")"
      if [ -n "$pid" ]; then end_group "$pid"; fi
      line="$(in_home "$floor_home" "$fbwatch" start "$fb" "$row" --settle 1500 --min-lit 15 --timeout 30 -- "$floor" "$row")" || true
      record "start subject=floor phase=$phase $line"
    done
    echo "start-up run $run of $runs done" >&2
  done
fi

# ------------------------------- OK -> first video pixels, and a web episode
# Two app runs per round, each from a fresh home:
#   1. Down, Right, OK: the hero's detail screen; Down focuses 立即播放, and OK
#      on it is timed to the first video pixels (the hero's first source);
#   2. with title 1002 of the demo catalogue (an HLS source, then a web-played
#      one) in the watch history: Down, Left to the sidebar, Up to its top, Down
#      to 历史, OK: the watch-history screen; Right, Right, OK on its tile: 1002's
#      detail screen; OK on 立即播放 is timed again (an HLS stream);
#   3. back on that detail screen (memory "before"), its web source tab and an
#      episode of it: OK is timed to the page's text on screen, and the page
#      shows (memory "open"); Escape back to the detail screen (memory "after",
#      3 s later).
# The proxy's log tells which title each detail screen showed, and the catalogue
# what its sources play, so a changed layout shows up as an error line.
web_title=1002
last_title() { tail -n 1 "$work/details.log" 2>/dev/null | cut -d, -f1; }
source_format() {   # source_format TITLE INDEX: hls, mp4 or web
  local kinds
  read -r -a kinds <<<"$(python3 "$root/bench/pixels/formats.py" "$catalogue_port" "$1" 2>/dev/null)"
  echo "${kinds[$2]:-unknown}"
}
back_from_player() {   # Escape until the picture is gone (a first one may only leave full-screen)
  for _ in 1 2 3; do
    key Escape 2
    [ "$("$fbwatch" probe "$fb" "$centre")" = video=0 ] && return
  done
}
timed_ok() {   # timed_ok TITLE: OK on the focused 立即播放, timed to the first video pixels
  local title="$1" line
  line="$("$fbwatch" video "$fb" "$centre" --timeout 20 -- xdotool key --clearmodifiers Return)" || true
  sleep 3
  record "play subject=app format=$(source_format "$title" 0) title=$title $line $("$fbwatch" mem "$pid")"
  if [ "$run" = 1 ]; then shot "play-$title"; fi
}
play_round() {
  local home line title
  # First app run: the hero.
  line="$(start_app "$(fresh_home)")" || true
  pid="$(field pid "$line")"
  [ -n "$pid" ] || { record "play error=no_home"; return; }
  sleep 1
  key Down; key Right; key Return 3
  title="$(last_title)"
  key Down 1
  timed_ok "$title"
  end_group "$pid"
  # Second app run: through the watch history to the title with a web source.
  home="$(fresh_home)"
  python3 "$root/bench/pixels/seed_history.py" "$home/config" "$catalogue_port" "$web_title"
  line="$(start_app "$home")" || true
  pid="$(field pid "$line")"
  [ -n "$pid" ] || { record "play error=no_home"; return; }
  sleep 1
  key Down; key Left
  for _ in 1 2 3 4 5 6 7 8; do key Up 0.3; done
  for _ in 1 2 3 4 5 6 7; do key Down 0.3; done
  key Return 3                                       # the watch-history screen
  key Right; key Right; key Return 3                 # its tile: the detail screen
  if [ "$(last_title)" != "$web_title" ]; then
    record "play error=history_path_opened_$(last_title)"
    shot "error-$run"
    end_group "$pid"
    return
  fi
  key Down 1
  timed_ok "$web_title"
  back_from_player
  sleep 2
  record "web subject=app stage=before $("$fbwatch" mem "$pid")"
  key Right; key Up; key Right; key Return; key Down  # the web source tab, one of its episodes
  # OK on it, timed to the page's text drawn and settled in the player area.
  line="$("$fbwatch" start "$fb" "$page_text" --settle 400 --min-lit 3 --timeout 20 \
            -- sh -c 'xdotool key --clearmodifiers Return; sleep 30')" || true
  shown="$(field home_s "$line")"
  record "web subject=app stage=shown ${shown:+page_s=$shown} $(grep -o 'error=[^ ]*' <<<"$line" || true)"
  sleep 6
  if [ "$run" = 1 ]; then shot "web-open"; fi
  record "web subject=app stage=open $("$fbwatch" mem "$pid")"
  key Escape 3                                       # back to the detail screen
  record "web subject=app stage=after $("$fbwatch" mem "$pid")"
  if [ "$run" = 1 ]; then shot "web-after"; fi
  end_group "$pid"
}
if [[ " $sections " == *" play "* ]]; then
  for run in $(seq 1 "$runs"); do
    play_round
    for format in hls mp4; do
      url="$media/hls/index.m3u8"
      if [ "$format" = mp4 ]; then url="$media/clip.mp4"; fi
      line="$("$fbwatch" video "$fb" "$centre" --timeout 20 -- mpv --no-config --fs --vo=x11 --ao=null "$url")" || true
      record "play subject=mpv format=$format $line"
    done
    echo "playback run $run of $runs done" >&2
  done
fi

python3 "$root/bench/pixels/summary.py" "$results" "$runs"
