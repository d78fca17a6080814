#!/usr/bin/env bash
# Sets the machine up, builds the game in release form and runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
# The test command also builds the suite in this tree; the game needs only its program.
cmake --build build/release --target pellums
exec build/release/pellums "$@"
