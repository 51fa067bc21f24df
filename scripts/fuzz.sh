#!/usr/bin/env bash
# Fuzzes the readers of outside bytes with libFuzzer for as long as asked:
#   scripts/fuzz.sh <seconds per harness> [harness...]
# Builds the harnesses of fuzz/ with clang (GLINTWOOD_FUZZ=ON) in build-fuzz/, then runs each named
# harness (all when none is named) one after the other, starting from its seeds and regression inputs.
# The corpus grows in build-fuzz/corpus/<harness>/ (FUZZ_CORPUS_DIR/<harness>/ when set, so that it outlives
# the build folder and the checkout); findings (crash-*, timeout-*, oom-*) are written to
# build-fuzz/findings/<harness>/: turn each into a fix and copy the input to fuzz/regressions/<harness>/.
# FUZZ_JOBS (default 1) runs that many fuzzing processes per harness; FUZZ_RUNS, when set, ends each
# process after that many executions even if time is left. FUZZ_BUILD_JOBS (default: all cores) limits the
# compile jobs of the harness build on a shared machine.
set -euo pipefail
source "$(dirname "$0")/common.sh"

if [ $# -lt 1 ]; then
  echo "usage: $0 <seconds per harness> [harness...]" >&2
  exit 2
fi

SECONDS_PER_HARNESS="$1"
shift
FUZZ_BUILD_DIR="${GLINTWOOD_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
FUZZ_JOBS="${FUZZ_JOBS:-1}"
FUZZ_RUNS="${FUZZ_RUNS:--1}"

HARNESSES=("$@")
if [ ${#HARNESSES[@]} -eq 0 ]; then
  for f in "$ROOT"/fuzz/*_fuzzer.cpp; do
    name="$(basename "$f" _fuzzer.cpp)"
    HARNESSES+=("$name")
  done
fi

configure "$FUZZ_BUILD_DIR" -DGLINTWOOD_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
targets=()
for name in "${HARNESSES[@]}"; do targets+=("${name}_fuzzer"); done
cmake --build "$FUZZ_BUILD_DIR" -j "${FUZZ_BUILD_JOBS:-$JOBS}" --target "${targets[@]}"

# The longest input libFuzzer may build. The text readers' whole grammar (pairs, nested XML, stored-picture
# headers, archive index entries) fits a few hundred bytes, their seeds stay under 1.5 KB, and each run costs
# about as much as its input is long: 16 KB leaves room for many of every structure. Pictures keep 64 KB, so
# compressed data can span several blocks, strips or tiles.
max_len_for()
{
  case "$1" in
    propertyset_stream|propertyset_xml|image_stored_form|content_archive|layer_stack) echo 16384 ;;
    *) echo 65536 ;;
  esac
}

parallel=()
if [ "$FUZZ_JOBS" -gt 1 ]; then parallel=(-jobs="$FUZZ_JOBS" -workers="$FUZZ_JOBS"); fi

status=0
for name in "${HARNESSES[@]}"; do
  corpus="${FUZZ_CORPUS_DIR:-$FUZZ_BUILD_DIR/corpus}/$name"
  findings="$FUZZ_BUILD_DIR/findings/$name"
  mkdir -p "$corpus" "$findings"

  inputs=("$corpus")
  for extra in "$ROOT/fuzz/seeds/$name" "$ROOT/fuzz/regressions/$name"; do
    [ -d "$extra" ] && inputs+=("$extra")
  done

  echo "== $name: ${SECONDS_PER_HARNESS} s"
  # One read may claim 1 GiB of pixels (the per-read budget); the limits leave room for that and
  # report anything beyond it. Leaks are not reported: the program keeps prototypes and pools for the run.
  ASAN_OPTIONS="detect_leaks=0:allocator_may_return_null=1" \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    "$FUZZ_BUILD_DIR/fuzz/${name}_fuzzer" "${inputs[@]}" \
      -max_total_time="$SECONDS_PER_HARNESS" -runs="$FUZZ_RUNS" -timeout=25 -rss_limit_mb=2560 -malloc_limit_mb=1200 \
      -max_len="$(max_len_for "$name")" "${parallel[@]}" -print_final_stats=1 \
      -artifact_prefix="$findings/" > "$FUZZ_BUILD_DIR/$name.log" 2>&1 || status=1
  grep -E "^(stat::|Done|#[0-9]+ *DONE)|ERROR|SUMMARY" "$FUZZ_BUILD_DIR/$name.log" | tail -12 || true
  if [ -n "$(ls -A "$findings")" ]; then
    echo "   findings: $(ls "$findings" | tr '\n' ' ')"
    status=1
  fi
done

exit $status
