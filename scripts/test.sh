#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test, after checking in a second that no file of core,
# toolkit or text art includes a header of a floor above them (scripts/check-layers.sh):
#   1. the whole suite in the normal build;
#   2. the core, toolkit, panels, text-art, framework, card and tool tests again in an AddressSanitizer +
#      UndefinedBehaviorSanitizer build, because every stored-form reader of the core is fed outside bytes, the
#      toolkit's widgets delete themselves, their children and their timers' targets in callbacks, the layers
#      panel's rows are made and deleted around the layers they show, the text art reads stored styles and font
#      files, and the framework and the program start, take second launches and signals and quit, and the canvas
#      tools activate and hand over the current tool; with them the toolkit gallery's screenshot and the replay of
#      every fuzz seed and regression input of fuzz/ (ctest labels "core", "toolkit", "panels", "textart",
#      "framework", "card", "tools" and "fuzz"). That build takes the content archive of the first, so the content
#      generator never runs instrumented;
#   3. the thread tests of the framework (the render pipeline's worker threads and its stress test, the single
#      instance's simultaneous launches) in a ThreadSanitizer build (build-tsan/, ctest label "tsan"), because
#      the stack is rendered on worker threads while the message thread changes it, and only the race detector
#      sees an unsynchronised write there. It builds framework_tests alone, to keep the whole command well
#      under CI's time on two cores; it takes the first build's content archive too.
set -euo pipefail
source "$(dirname "$0")/common.sh"

"$ROOT/scripts/check-layers.sh"

"$ROOT/scripts/setup-deps.sh"

configure_and_build "$BUILD_DIR"
(cd "$BUILD_DIR" && ctest_with_displays --output-on-failure -j "$JOBS" "$@")

configure "$SANITIZE_BUILD_DIR" -DGLINTWOOD_SANITIZE=ON -DGLINTWOOD_BUILD_BENCH=OFF \
  -DGLINTWOOD_PREBUILT_CONTENT_ARCHIVE="$BUILD_DIR/resources/content/Glintwood.bin"
cmake --build "$SANITIZE_BUILD_DIR" -j "$JOBS" --target core_tests toolkit_tests panels_tests toolkit_gallery \
  textart_tests framework_tests card_tests tools_tests fuzz_replays
(cd "$SANITIZE_BUILD_DIR" && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
   ctest_with_displays --output-on-failure -j "$JOBS" -L '^(core|toolkit|panels|textart|framework|card|tools)$' "$@")

configure "$TSAN_BUILD_DIR" -DGLINTWOOD_SANITIZE_THREAD=ON -DGLINTWOOD_BUILD_BENCH=OFF \
  -DGLINTWOOD_PREBUILT_CONTENT_ARCHIVE="$BUILD_DIR/resources/content/Glintwood.bin"
cmake --build "$TSAN_BUILD_DIR" -j "$JOBS" --target framework_tests
(cd "$TSAN_BUILD_DIR" && ctest_with_displays --output-on-failure -j "$JOBS" -L '^tsan$' "$@")
