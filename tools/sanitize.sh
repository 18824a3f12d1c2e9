#!/usr/bin/env bash
# Builds the program and its tests with AddressSanitizer and
# UndefinedBehaviorSanitizer (clang-14) into ./build-asan and runs every test
# there. The tools the build runs stay uninstrumented. A sanitizer report
# fails its test: UndefinedBehaviorSanitizer stops at its first finding, and
# LeakSanitizer reports every leak at a test's end but those of the
# third-party libraries listed in tools/lsan-suppressions.txt.
# Usage: bash tools/sanitize.sh   (JOBS=n sets the parallel jobs, default nproc)
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh clang-14 libclang-rt-14-dev
build_dir=${BUILD_DIR:-build-asan}
jobs=${JOBS:-$(nproc)}
# Optimised, with line tables for the sanitizers' reports.
flags="-O1 -gline-tables-only -DNDEBUG"
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="$flags" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$flags" -DTESSRO_SANITIZE=ON >/dev/null
cmake --build "$build_dir" -j"$jobs"
source tools/sanitizer-env.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build_dir" --output-on-failure -j"$jobs"
