#!/usr/bin/env bash
# Sets up the machine, builds the tests and runs every one of them, each under the checkers it needs, after
# checking in a second that no file of core, toolkit or text art includes a header of a floor above them
# (scripts/check-layers.sh):
#   1. an AddressSanitizer + UndefinedBehaviorSanitizer build (build-sanitize/, -O1 with line tables) builds
#      every test program once and runs all their tests there, because every stored-form reader of the core is
#      fed outside bytes, the toolkit's widgets delete themselves, their children and their timers' targets in
#      callbacks, the layers panel's rows are made and deleted around the layers they show, the text art
#      reads stored styles and font files, the framework and the program start, take second launches and
#      signals and quit, and the canvas tools activate and hand over the current tool. The content generator,
#      the archive builder and the stock-preset maker run instrumented too, drawing the content archive every
#      test (and the ThreadSanitizer build) takes, so no build of the test command compiles the program a
#      third time without checkers. With the test programs run the resources' tests (label "resources"), the
#      galleries' sheets (label "gallery"), the toolkit gallery's screenshot and the replay of every fuzz seed
#      and regression input of fuzz/ (label "fuzz", with "core"). A test folder of its own gets its label
#      into the list below. The test programs are unity builds, eight test files per compile;
#   2. a ThreadSanitizer build (build-tsan/) compiles only the files of the thread suites (suites named
#      ...Threads: the render pipeline's worker threads and its stress test, the single instance's
#      simultaneous launches, the text art's concurrent layouts and renders, the row bands of the pixel
#      code, a full-size card with a mat and a shadow) with their helpers and what they link, into
#      <folder>_thread_tests, and runs those suites (label "tsan"), because only the race detector sees an
#      unsynchronised write between threads.
# Each step reports its wall and processor time; the README gives the measured figures.
set -euo pipefail
source "$(dirname "$0")/common.sh"

# The tests of a build folder, under virtual displays: run_tests <build dir> <ctest args...>
run_tests()
{
  local dir="$1"
  shift
  (cd "$dir" && ctest_with_displays --output-on-failure -j "$TEST_JOBS" "$@")
}

stage "layers" "$ROOT/scripts/check-layers.sh"

stage "packages" "$ROOT/scripts/setup-deps.sh"

# The build runs the content generator, the archive builder, the stock-preset maker and the picture
# generator, instrumented: leaks of those short-lived programs are not reported, as in the tests.
export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1
stage "configure build-sanitize" configure "$SANITIZE_BUILD_DIR" "${SANITIZER_COMPILERS[@]}" \
  -DGLINTWOOD_SANITIZE=ON -DGLINTWOOD_BUILD_BENCH=OFF \
  -DGLINTWOOD_PREBUILT_CONTENT_ARCHIVE= -DGLINTWOOD_UNITY_TESTS=ON
stage "build build-sanitize" cmake --build "$SANITIZE_BUILD_DIR" -j "$JOBS" --target glintwood_content_archive \
  resources_tests card_gallery text_style_sheet core_tests toolkit_tests panels_tests toolkit_gallery textart_tests \
  framework_tests card_tests tools_tests fuzz_replays
stage "test build-sanitize" run_tests "$SANITIZE_BUILD_DIR" \
  -L '^(resources|gallery|core|toolkit|panels|textart|framework|card|tools)$' "$@"
unset ASAN_OPTIONS UBSAN_OPTIONS

ARCHIVE="$SANITIZE_BUILD_DIR/resources/content/Glintwood.bin"

stage "configure build-tsan" configure "$TSAN_BUILD_DIR" "${SANITIZER_COMPILERS[@]}" \
  -DGLINTWOOD_SANITIZE_THREAD=ON -DGLINTWOOD_BUILD_BENCH=OFF -DGLINTWOOD_PREBUILT_CONTENT_ARCHIVE="$ARCHIVE"
stage "build build-tsan" cmake --build "$TSAN_BUILD_DIR" -j "$JOBS" --target thread_tests
stage "test build-tsan" run_tests "$TSAN_BUILD_DIR" -L '^tsan$' "$@"

stage_summary
