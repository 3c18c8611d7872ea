#!/usr/bin/env bash
# Builds everything with AddressSanitizer + UBSan and runs every test, then
# builds and checks the Debian package and runs each fuzzer for a short while.
# At the end (also when a stage fails) it reports how long each stage took.
#   QM_TEST_JOBS   tests run at once (default: twice the number of cores)
#   QM_FUZZ_SECONDS  how long each fuzzer runs (default 15)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/stage-times.sh

stage "install packages" scripts/install-deps.sh build
# What only the package checks and the fuzzers need installs meanwhile, beside
# the build (downloading and unpacking hardly compete with the compiler).
mkdir -p build-logs
scripts/install-deps.sh checks >build-logs/install-checks.log 2>&1 &
checks_install=$!
checks_installed() {
  wait "$checks_install" || { cat build-logs/install-checks.log; return 1; }
}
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
stage "tests" ctest --test-dir build-test --output-on-failure -j"$jobs" --timeout 300

stage "install packages (checks)" checks_installed
# The Debian package: built from a small release build and checked.
stage "package build" scripts/package.sh
stage "package checks" scripts/check-package.sh

# Each fuzzer for a short while (the replay of their corpora ran with the tests).
if command -v clang++ >/dev/null; then
  stage "fuzzing" scripts/fuzz.sh all "${QM_FUZZ_SECONDS:-15}"
fi
