#!/usr/bin/env bash
# Sets up the machine, builds the tests and runs every one of them:
#   1. an uninstrumented build (build/, the run command's build) makes what must not run instrumented: the
#      content generator and the archive builder, which draw the content archive every later build takes, and
#      the card gallery; it runs the tests labelled "uninstrumented" (the content generator's reproducibility
#      and the card gallery's sheets, which take too long under the sanitizers);
#   2. an AddressSanitizer + UndefinedBehaviorSanitizer build (build-sanitize/, -O1 with line tables) builds
#      every test program once and runs the whole suite there, because every stored-form reader of the core
#      is fed outside bytes, widgets, rows, timers and items delete themselves and each other in callbacks,
#      and the framework and the program start, take second launches and signals and quit; with them the
#      galleries' screenshots and the replay of every fuzz seed and regression input of fuzz/;
#   3. a ThreadSanitizer build (build-tsan/) compiles only the files of the thread suites (suites named
#      ...Threads: the render pipeline's worker threads and its stress test, the single instance's
#      simultaneous launches, the text art's concurrent layouts and renders, the row bands of the pixel code,
#      the mats and the card) with what they link, and runs those suites (ctest label "tsan"), because only
#      the race detector sees an unsynchronised write between threads.
# Each step reports its wall and processor time; the README gives the measured figures.
set -euo pipefail
source "$(dirname "$0")/common.sh"

# The tests of a build folder, under virtual displays: run_tests <build dir> <ctest args...>
run_tests()
{
  local dir="$1"
  shift
  (cd "$dir" && ctest_with_displays --output-on-failure -j "$JOBS" "$@")
}

stage "packages" "$ROOT/scripts/setup-deps.sh"

stage "configure build" configure "$BUILD_DIR"
stage "build build" cmake --build "$BUILD_DIR" -j "$JOBS" --target glintwood_content_archive card_gallery
stage "test build" run_tests "$BUILD_DIR" -L '^uninstrumented$' "$@"

ARCHIVE="$BUILD_DIR/resources/content/Glintwood.bin"

stage "configure build-sanitize" configure "$SANITIZE_BUILD_DIR" -DGLINTWOOD_SANITIZE=ON \
  -DGLINTWOOD_BUILD_BENCH=OFF -DGLINTWOOD_PREBUILT_CONTENT_ARCHIVE="$ARCHIVE"
stage "build build-sanitize" cmake --build "$SANITIZE_BUILD_DIR" -j "$JOBS"
export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1
stage "test build-sanitize" run_tests "$SANITIZE_BUILD_DIR" "$@"
unset ASAN_OPTIONS UBSAN_OPTIONS

stage "configure build-tsan" configure "$TSAN_BUILD_DIR" -DGLINTWOOD_SANITIZE_THREAD=ON \
  -DGLINTWOOD_BUILD_BENCH=OFF -DGLINTWOOD_PREBUILT_CONTENT_ARCHIVE="$ARCHIVE"
stage "build build-tsan" cmake --build "$TSAN_BUILD_DIR" -j "$JOBS" --target thread_tests
stage "test build-tsan" run_tests "$TSAN_BUILD_DIR" -L '^tsan$' "$@"

stage_summary
