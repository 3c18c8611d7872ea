#!/usr/bin/env bash
# Builds everything with AddressSanitizer + UBSan and runs every test, then
# builds and checks the Debian package and runs each fuzzer for a short while.
# At the end (also when a stage fails) it reports how long each stage took.
#   QM_TEST_JOBS   tests run at once (default: twice the number of cores)
#   QM_FUZZ_SECONDS  how long each fuzzer runs (default 15)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/stage-times.sh

stage "install packages" scripts/install-deps.sh
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/quillmere-ccache}"
# Paths relative to the checkout, so other clones and worktrees share the cache.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
stage "configure (sanitizers)" cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQM_SANITIZE=ON
stage "build (sanitizers)" cmake --build build-test
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
# The tests keep to their own temporary folders and settings, so they run side
# by side: twice as many as there are cores, as the widget and download tests
# spend much of their time waiting on timers (on 2 cores: 134 s against 180 s).
jobs="${QM_TEST_JOBS:-$(($(nproc) * 2))}"

# The package's release build and the fuzzers' clang build run beside the
# tests at the lowest priority: they take the processor time the tests leave
# while they wait on timers, and the tests keep theirs.
side_builds() {
  scripts/package.sh || return 1
  if command -v clang++ >/dev/null; then QM_FUZZ_BUILD_ONLY=1 scripts/fuzz.sh all; fi
}
mkdir -p build-test
# In a process group of their own, so that stopping them stops their compilers too.
setsid nice -n 19 bash -c "$(declare -f side_builds); side_builds" >build-test/side-builds.log 2>&1 &
side_pid=$!
stop_side_builds() {
  kill -- -"$side_pid" 2>/dev/null || true
  wait "$side_pid" 2>/dev/null || true
}
trap 'stop_side_builds; exit 130' INT TERM
if ! stage "tests" ctest --test-dir build-test --output-on-failure -j"$jobs" --timeout 300; then
  stop_side_builds
  exit 1
fi
side_wait() {
  if ! wait "$side_pid"; then
    tail -n 60 build-test/side-builds.log
    return 1
  fi
  tail -n 3 build-test/side-builds.log
}
stage "package and fuzz builds (rest after the tests)" side_wait

# The Debian package, checked.
stage "package checks" scripts/check-package.sh

# Each fuzzer for a short while (the replay of their corpora ran with the tests).
if command -v clang++ >/dev/null; then
  stage "fuzzing" scripts/fuzz.sh all "${QM_FUZZ_SECONDS:-15}"
fi
