#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ (clang-14, AddressSanitizer and
# UndefinedBehaviorSanitizer) into ./build-fuzz and runs each of them for
# SECONDS (default 60). Each target starts from a seed corpus the project's
# own tools write anew into build-fuzz/seeds/<target> (the workbooks of
# tools/make-workbooks.py and tools/make-damaged-xls.py, the entry files of
# fuzzseeds, the crafted containers of tools/make-crafted-entries.py); what
# it finds beyond them grows in build-fuzz/corpus/<target>.
# For each target the script prints libFuzzer's coverage ("cov:", the
# edges reached) once the seeds are read (INITED) and at the end (DONE).
# A finding is written to build-fuzz/findings/<target>/ and fails the run,
# as does anything a target leaves in its temporary folder; the script ends
# with status 0 only when every target ended its run clean. An input that
# takes longer than TIMEOUT seconds (default 10) or makes the target hold
# more than RSS_MB megabytes (default 2048) is a finding too: no real entry
# file takes that long or that much, even under the sanitizers. The seeds
# are small, each read in milliseconds, so that the time goes into new
# inputs; the limits themselves are reached by the tests.
# For each target the script prints the runs per second it managed.
# Usage: bash tools/fuzz.sh [SECONDS]   (JOBS=n sets the build's parallel jobs)
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh clang-14 libclang-rt-14-dev
seconds=${1:-60}
timeout=${TIMEOUT:-10}
rss_mb=${RSS_MB:-2048}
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
cmake --build "$build_dir" -j"$jobs" --target "${targets[@]}" fuzzseeds
source tools/sanitizer-env.sh
export QT_QPA_PLATFORM=offscreen

# The seeds, written anew for every run.
seeds=$build_dir/seeds
rm -rf "$seeds"
mkdir -p "$seeds/fuzz_xlsx" "$seeds/fuzz_cahk"
"$build_dir/fuzz/fuzzseeds" "$seeds"
/usr/bin/python3 tools/make-workbooks.py "$seeds/workbooks" limits stored
/usr/bin/python3 tools/make-damaged-xls.py "$seeds/damaged" 0.1
for name in types special cahk-new cahk-names attributes deep runs entity; do
  cp "$seeds/workbooks/$name.xlsx" "$seeds/fuzz_xlsx/"
  cp "$seeds/workbooks/stored/$name.xlsx" "$seeds/fuzz_xlsx/stored-$name.xlsx"
done
cp "$seeds"/workbooks/{cahk-old,cahk-nul,cahk-import,texts}.xls "$seeds"/damaged/*.xls "$seeds/fuzz_cahk/"
for name in cahk-new cahk-import; do
  cp "$seeds/workbooks/stored/$name.xlsx" "$seeds/fuzz_cahk/stored-$name.xlsx"
done
rm -rf "$seeds/workbooks" "$seeds/damaged"
# The crafted containers of tools/make-crafted-entries.py, in their seed
# sizes, for the own-format target, whose first byte 3 takes the rest as the
# container itself.
/usr/bin/python3 tools/make-crafted-entries.py --seeds "$seeds/crafted" 64
for name in short many-elements long-version past-limit comment cdata instruction doctype attributes many-uebung \
            long-texts; do
  { printf '\003'; cat "$seeds/crafted/$name.xqz"; } >"$seeds/fuzz_xmlimport/$name"
done
cp "$seeds/crafted"/{entities,entity-markup,entity-total}.xml "$seeds/fuzz_kurasxml/"
rm -rf "$seeds/crafted"

# Inputs may grow beyond the largest seed up to this length, so that a
# target can make files nested deeper or unpacking larger than its seeds.
declare -A max_len=([fuzz_kurasxml]=1048576 [fuzz_xmlimport]=1048576 [fuzz_cahk]=65536 [fuzz_xlsx]=262144
                   [fuzz_xmltoken]=65536)

failed=()
for target in "${targets[@]}"; do
  corpus=$build_dir/corpus/$target
  findings=$build_dir/findings/$target
  scratch=$build_dir/tmp/$target
  runtime=$build_dir/tmp/$target-runtime
  rm -rf "$scratch" "$runtime"
  mkdir -p "$corpus" "$findings" "$scratch" "$seeds/$target"
  mkdir -m 700 "$runtime"
  echo "== $target, $seconds s, $(ls "$seeds/$target" | wc -l) seeds"
  status=0
  TMPDIR=$(realpath "$scratch") XDG_RUNTIME_DIR=$(realpath "$runtime") "$build_dir/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
    ${max_len[$target]:+-max_len=${max_len[$target]}} \
    -timeout="$timeout" -rss_limit_mb="$rss_mb" -malloc_limit_mb="$rss_mb" \
    -artifact_prefix="$findings/" "$corpus" "$seeds/$target" >"$build_dir/$target.log" 2>&1 || status=$?
  grep -E '^#[0-9]+[[:space:]]+(INITED|DONE)|^stat::|ERROR|SUMMARY|ALARM|out-of-memory|Test unit written' \
    "$build_dir/$target.log" || true
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build_dir/$target.log" | tail -n 1)
  [ -z "$runs" ] || echo "$target: $runs runs, $((runs / seconds)) runs/s"
  left=$(ls -A "$scratch")
  if [ -n "$left" ]; then
    echo "$target left in its temporary folder: $left"
    [ "$status" -ne 0 ] || status=1
  fi
  rm -rf "$scratch" "$runtime"
  echo "== $target: status $status"
  [ "$status" -eq 0 ] || failed+=("$target")
done
if [ "${#failed[@]}" -ne 0 ]; then
  echo "Failed: ${failed[*]} (logs: $build_dir/<target>.log)" >&2
  exit 1
fi
echo "Every fuzz target ended its run with status 0."
