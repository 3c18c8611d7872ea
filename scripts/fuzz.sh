#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs one of them:
#   scripts/fuzz.sh fuzz_load_codeplug [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
dpkg-query -W -f='${Status}' clang libclang-rt-14-dev 2>/dev/null | grep -c "install ok installed" | grep -q 2 ||
  { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq clang libclang-rt-14-dev; }
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQM_BUILD_FUZZ=ON -DQM_BUILD_TESTS=OFF -DQM_BUILD_BENCH=OFF -DQM_PARTS="${QM_FUZZ_PARTS:-codeplug;editors/channels}"
target="${1:-fuzz_load_codeplug}"
cmake --build build-fuzz --target "$target"
mkdir -p build-fuzz/corpus-"$target"
ASAN_OPTIONS=detect_leaks=0 build-fuzz/fuzz/"$target" -max_total_time="${2:-60}" -max_len=300000 build-fuzz/corpus-"$target"
