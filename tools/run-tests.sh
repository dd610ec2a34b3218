#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test headless; then builds the test
# targets under the address and undefined-behaviour sanitizers and runs the unit and flow tests
# again; then runs each fuzz target for a few seconds. Ends with the time of each step.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$(date +%s)
last=$started
times=()
step() {
  local now
  now=$(date +%s)
  times+=("$1: $((now - last)) s")
  last=$now
}

tools/setup.sh
tools/format.sh --check
step "setup and format check"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
unset DISPLAY WAYLAND_DISPLAY

echo "== warnings as errors: build and every test"
cmake --preset ci >/dev/null
cmake --build --preset ci
step "ci build"
ctest --preset ci
step "ci tests"

echo "== sanitizers: the test targets and the game they start"
cmake --preset asan >/dev/null
cmake --build --preset asan --target engine_tests game_tests services_tests flow_tests soak_tests puzzle-game
step "asan build"
ctest --preset asan
# SDL's offscreen window driver loads Mesa, which leaks at exit and is unloaded before the leak
# report can name it: the windowed tests run with every check but that one.
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build/asan -R '^Engine_Loop\.Windowed' --output-on-failure
step "asan tests"

echo "== fuzzing"
tools/run-fuzz.sh 3
step "fuzz build and runs"

echo "== all green in $(( $(date +%s) - started )) s:"
printf '   %s\n' "${times[@]}"
