#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ (clang-14, AddressSanitizer and
# UndefinedBehaviorSanitizer) into ./build-fuzz and runs each of them for
# SECONDS (default 60) on its corpus in build-fuzz/corpus/<target>. A finding
# is written to build-fuzz/findings/<target>/ and fails the run; the script
# ends with status 0 only when every target ended its run with status 0.
# Usage: bash tools/fuzz.sh [SECONDS]   (JOBS=n sets the build's parallel jobs)
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh clang-14 libclang-rt-14-dev
seconds=${1:-60}
build_dir=${BUILD_DIR:-build-fuzz}
jobs=${JOBS:-$(nproc)}
# Optimised, with line tables for the sanitizers' reports.
flags="-O1 -gline-tables-only -DNDEBUG"
targets=()
for src in fuzz/fuzz_*.cpp; do
  targets+=("$(basename "$src" .cpp)")
done
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="$flags" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$flags" -DTESSRO_FUZZ=ON >/dev/null
cmake --build "$build_dir" -j"$jobs" --target "${targets[@]}"
source tools/sanitizer-env.sh
export QT_QPA_PLATFORM=offscreen
failed=()
for target in "${targets[@]}"; do
  corpus=$build_dir/corpus/$target
  findings=$build_dir/findings/$target
  mkdir -p "$corpus" "$findings"
  echo "== $target, $seconds s"
  status=0
  "$build_dir/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$findings/" "$corpus" >"$build_dir/$target.log" 2>&1 || status=$?
  grep -E '^(Done|stat::number_of_executed_units|INFO: a corpus)|ERROR|SUMMARY' "$build_dir/$target.log" || true
  echo "== $target: status $status"
  [ "$status" -eq 0 ] || failed+=("$target")
done
if [ "${#failed[@]}" -ne 0 ]; then
  echo "Failed: ${failed[*]} (logs: $build_dir/<target>.log)" >&2
  exit 1
fi
echo "Every fuzz target ended its run with status 0."
