#!/usr/bin/env bash
# Builds Quillmere (release) and starts the GUI.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_BUILD_TESTS=OFF -DQM_BUILD_BENCH=OFF
cmake --build build --target quillmere quillmere-cli
exec build/app/quillmere "$@"
