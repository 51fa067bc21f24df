#!/usr/bin/env bash
# Sets up the machine, builds everything and starts the application.
set -euo pipefail
source "$(dirname "$0")/common.sh"

"$ROOT/scripts/setup-deps.sh"
configure_and_build "$BUILD_DIR"

APP="$BUILD_DIR/app/Glintwood"
if [ -x "$APP" ]; then
  exec "$APP" "$@"
else
  echo "The application was not built: $APP is missing." >&2
  exit 1
fi
