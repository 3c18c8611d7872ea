#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs them, each from its corpus
# in fuzz/corpus/<fuzzer>/ (new finds go to build-fuzz/corpus-<fuzzer>/):
#   scripts/fuzz.sh fuzz_load_codeplug [seconds]
#   scripts/fuzz.sh all [seconds]            # every fuzzer, as many at once as there are cores
# A crashing input is written to build-fuzz/crash-*; put it into the fuzzer's
# corpus folder, so the replay test keeps checking it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/quillmere-ccache}"
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
# Without precompiled headers: clang's hold the build folder's path, so the
# compiler cache could not serve another checkout (and they save little here).
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQM_BUILD_FUZZ=ON -DQM_BUILD_TESTS=OFF -DQM_BUILD_BENCH=OFF -DQM_PRECOMPILED_HEADERS=OFF \
  -DQM_PARTS="${QM_FUZZ_PARTS:-}" >/dev/null
target="${1:-fuzz_load_codeplug}"
seconds="${2:-60}"
if [ "$target" = all ]; then
  targets=()
  for src in fuzz/fuzz_*.cpp; do targets+=("$(basename "$src" .cpp)"); done
else
  targets=("$target")
fi
cmake --build build-fuzz --target "${targets[@]}"
# One fuzzer, its output in build-fuzz/<fuzzer>.log.
run_fuzzer() {
  local t=$1
  mkdir -p build-fuzz/corpus-"$t" fuzz/corpus/"$t"
  if ! ASAN_OPTIONS=detect_leaks=0 build-fuzz/fuzz/"$t" -max_total_time="$seconds" -max_len=300000 \
      -artifact_prefix=build-fuzz/ build-fuzz/corpus-"$t" fuzz/corpus/"$t" >build-fuzz/"$t".log 2>&1; then
    tail -n 40 build-fuzz/"$t".log
    echo "$t failed; the input is in build-fuzz/"
    return 1
  fi
  echo "== $t: ${seconds} s: $(tail -n 1 build-fuzz/"$t".log)"
}
# Each fuzzer runs on one core for its full time; as many run at once as
# there are cores (QM_FUZZ_JOBS).
jobs="${QM_FUZZ_JOBS:-$(nproc)}"
pids=()
failed=0
for t in "${targets[@]}"; do
  if ((${#pids[@]} >= jobs)); then
    wait "${pids[0]}" || failed=1
    pids=("${pids[@]:1}")
  fi
  run_fuzzer "$t" &
  pids+=($!)
done
for pid in "${pids[@]}"; do
  wait "$pid" || failed=1
done
exit "$failed"
