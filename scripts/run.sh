#!/usr/bin/env bash
# Sets up the machine, builds the application (and what it needs, nothing more) and starts it.
set -euo pipefail
source "$(dirname "$0")/common.sh"

"$ROOT/scripts/setup-deps.sh"
configure "$BUILD_DIR"
cmake --build "$BUILD_DIR" -j "$JOBS" --target Glintwood

APP="$BUILD_DIR/app/Glintwood"
if [ -x "$APP" ]; then
  exec "$APP" "$@"
else
  echo "The application was not built: $APP is missing." >&2
  exit 1
fi
