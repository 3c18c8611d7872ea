#!/usr/bin/env bash
# Builds everything with AddressSanitizer + UBSan and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/quillmere-ccache}"
# Paths relative to the checkout, so other clones and worktrees share the cache.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQM_SANITIZE=ON
cmake --build build-test
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
(cd build-test && ctest --output-on-failure -j2 --timeout 300)

# The Debian package: built from a small release build and checked.
scripts/package.sh
scripts/check-package.sh

# Each fuzzer for a short while (the replay of their corpora ran with the tests).
if command -v clang++ >/dev/null; then
  scripts/fuzz.sh all "${QM_FUZZ_SECONDS:-15}"
fi
