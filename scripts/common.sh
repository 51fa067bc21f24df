# Shared settings of the build scripts (sourced, not run).
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="$(nproc 2>/dev/null || echo 2)"
# Tests run two per core: most of a GUI test's time is spent waiting for timers, renders and the X server,
# so with one per core the cores stand idle for much of the run.
TEST_JOBS="$((JOBS * 2))"
BUILD_DIR="${GLINTWOOD_BUILD_DIR:-$ROOT/build}"
SANITIZE_BUILD_DIR="${GLINTWOOD_SANITIZE_BUILD_DIR:-$ROOT/build-sanitize}"
TSAN_BUILD_DIR="${GLINTWOOD_TSAN_BUILD_DIR:-$ROOT/build-tsan}"
BUILD_TYPE="${GLINTWOOD_BUILD_TYPE:-RelWithDebInfo}"
# The checked builds of the test command are compiled by clang: with the sanitizers it compiles the project in
# about a third of GCC's processor time (and finds stack use after scope, which GCC's AddressSanitizer
# misses). The program's own build and the benchmarks stay on the default compiler.
SANITIZER_COMPILERS=(-DCMAKE_C_COMPILER="${GLINTWOOD_SANITIZER_CC:-clang}"
                     -DCMAKE_CXX_COMPILER="${GLINTWOOD_SANITIZER_CXX:-clang++}")

configure() # <build dir> <extra cmake args...>
{
  local dir="$1"; shift
  cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE" "$@"
}

# Runs one step of a script and reports its wall time and the processor time its processes took (user and
# system, in seconds). Every step keeps all cores busy, so the processor time over the number of cores is
# close to the step's wall time on a machine with that many cores and nothing else running.
STAGE_REPORT=()
stage() # <name> <command> <args...>
{
  local name="$1" start="$SECONDS" times_file before after line
  shift
  # times must run in this shell, not in a command substitution's: it reports the shell's own children.
  times_file="$(mktemp)"
  times >"$times_file"
  before="$(tail -n 1 "$times_file")"
  "$@"
  times >"$times_file"
  after="$(tail -n 1 "$times_file")"
  rm -f "$times_file"
  line="$(awk -v name="$name" -v wall="$((SECONDS - start))" -v before="$before" -v after="$after" '
    function seconds(t) { split(t, p, "m"); sub("s", "", p[2]); return p[1] * 60 + p[2] }
    BEGIN {
      split(before, b, " "); split(after, a, " ")
      printf "%-28s %6d s wall %8.0f s user %7.0f s system", name, wall, seconds(a[1]) - seconds(b[1]),
             seconds(a[2]) - seconds(b[2])
    }')"
  STAGE_REPORT+=("$line")
  echo "== $line"
}

stage_summary()
{
  local line
  echo "== Steps (processor time over 2 is about the wall time on 2 cores):"
  for line in "${STAGE_REPORT[@]}"; do echo "   $line"; done
}

# Runs ctest with one virtual X server per parallel job, handed to the tests as ctest resources ("displays"),
# so GUI tests running side by side never take the keyboard focus or the clipboard from each other. Tests
# that take no display (the galleries, the fuzz replays) share the first server.
ctest_with_displays() # <ctest args...>
{
  local dir pids=() displays=() i n rc=0
  dir="$(mktemp -d)"
  for ((i = 0; i < TEST_JOBS; i++)); do
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$dir/display$i" >"$dir/xvfb$i.log" 2>&1 &
    pids+=("$!")
  done
  for ((i = 0; i < TEST_JOBS; i++)); do
    for ((n = 0; n < 400; n++)); do [ -s "$dir/display$i" ] && break; sleep 0.05; done
    if [ ! -s "$dir/display$i" ]; then
      echo "Xvfb did not start:" >&2; cat "$dir/xvfb$i.log" >&2
      kill "${pids[@]}" 2>/dev/null; rm -rf "$dir"; return 1
    fi
    displays+=("$(tr -dc 0-9 <"$dir/display$i")")
  done
  {
    printf '{"version": {"major": 1, "minor": 0}, "local": [{"displays": ['
    for ((i = 0; i < TEST_JOBS; i++)); do
      [ "$i" -gt 0 ] && printf ', '
      printf '{"id": "x%s", "slots": 1}' "${displays[$i]}"
    done
    printf ']}]}\n'
  } >"$dir/displays.json"
  DISPLAY=":${displays[0]}" ctest --resource-spec-file "$dir/displays.json" "$@" || rc=$?
  kill "${pids[@]}" 2>/dev/null
  wait "${pids[@]}" 2>/dev/null
  rm -rf "$dir"
  return "$rc"
}
