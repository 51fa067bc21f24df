# Shared settings of the build scripts (sourced, not run).
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="$(nproc 2>/dev/null || echo 2)"
BUILD_DIR="${GLINTWOOD_BUILD_DIR:-$ROOT/build}"
SANITIZE_BUILD_DIR="${GLINTWOOD_SANITIZE_BUILD_DIR:-$ROOT/build-sanitize}"
TSAN_BUILD_DIR="${GLINTWOOD_TSAN_BUILD_DIR:-$ROOT/build-tsan}"
BUILD_TYPE="${GLINTWOOD_BUILD_TYPE:-RelWithDebInfo}"

configure() # <build dir> <extra cmake args...>
{
  local dir="$1"; shift
  cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE" "$@"
}

configure_and_build() # <build dir> <extra cmake args...>
{
  configure "$@"
  cmake --build "$1" -j "$JOBS"
}

with_display() # runs a command under a virtual X display unless one is already given
{
  if [ -n "${DISPLAY:-}" ] && [ -z "${CI:-}" ]; then
    "$@"
  else
    xvfb-run -a -s "-screen 0 1280x800x24" "$@"
  fi
}
