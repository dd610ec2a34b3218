#!/bin/sh
# What the game's window costs on an idle screen: the main thread's share of a core and the
# window's peak memory (VmHWM), read from /proc while the game runs under a virtual X display.
#   bench/window_load.sh [GAME] [SECONDS] [SCENE] [STAGE]
# GAME defaults to build/dev/app/puzzle-game, SECONDS to 20, SCENE to PUZZLE, STAGE to 1 (its
# guide types its first lines during the measured seconds; stage 3 has none and stays still).
set -eu
game=${1:-build/dev/app/puzzle-game}
seconds=${2:-20}
scene=${3:-PUZZLE}
stage=${4:-1}
settle=5
command -v Xvfb >/dev/null || { echo "window_load: Xvfb is missing (apt-get install xvfb)" >&2; exit 2; }
[ -x "$game" ] || { echo "window_load: no game at $game (build it first)" >&2; exit 2; }

display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
data=$(mktemp -d)
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >"$data/xvfb.log" 2>&1 &
xvfb=$!
game_pid=
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null || true
    rm -rf "$data"
}
trap cleanup EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done

echo "window_load: $game on :$display, scene $scene, stage $stage, ${settle}s to settle, then ${seconds}s measured"
started=$(date +%s.%N)
DISPLAY=":$display" SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} "$game" --scene "$scene" --stage "$stage" --set "dataDir=$data/save" \
    --set seed=7 --dump "$data/dump.json" >"$data/game.log" 2>&1 &
game_pid=$!
sleep "$settle"
kill -0 "$game_pid" 2>/dev/null || { echo "window_load: the game ended early:" >&2; tail -5 "$data/game.log" >&2; exit 1; }

# utime + stime in clock ticks: of the main thread (its task id is the pid) and of the process.
ticks() { awk '{ sub(/.*\) /, ""); print $12 + $13 }' "$1"; }
main0=$(ticks "/proc/$game_pid/task/$game_pid/stat")
all0=$(ticks "/proc/$game_pid/stat")
i=0
while [ "$i" -lt "$seconds" ]; do
    sleep 1
    i=$((i + 1))
    [ $((i % 5)) -eq 0 ] && echo "window_load: ${i}s"
done
main1=$(ticks "/proc/$game_pid/task/$game_pid/stat")
all1=$(ticks "/proc/$game_pid/stat")
hwm=$(awk '/VmHWM/ { print $2 }' "/proc/$game_pid/status")
threads=$(ls "/proc/$game_pid/task" | wc -l)
hz=$(getconf CLK_TCK)
# A terminate request closes the window as its close box would (SDL turns it into a quit);
# the dump then tells the frames shown.
kill -TERM "$game_pid"
for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill -KILL "$game_pid" 2>/dev/null || true
wait "$game_pid" || true
game_pid=
ended=$(date +%s.%N)
frames=$(sed -n 's/^ *"frame": \([0-9]*\).*/\1/p' "$data/dump.json" 2>/dev/null | head -1)

awk -v m=$((main1 - main0)) -v a=$((all1 - all0)) -v s="$seconds" -v hz="$hz" -v hwm="$hwm" -v t="$threads" \
    -v f="${frames:-0}" -v t0="$started" -v t1="$ended" 'BEGIN {
    run = t1 - t0
    printf "window_load: main thread %.1f%% of a core, whole process %.1f%% (%d threads), peak memory %.0f MB, ",
        100 * m / (hz * s), 100 * a / (hz * s), t, hwm / 1024
    printf "%d frames in %.1f s with start-up (%.0f a second)\n", f, run, f / run
}'
exit 0
