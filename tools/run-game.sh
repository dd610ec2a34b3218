#!/usr/bin/env bash
# Builds the game (dev preset) and starts it in its window; extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake --preset dev >/dev/null
cmake --build --preset dev --target puzzle-game
exec build/dev/app/puzzle-game "$@"
