#!/bin/sh
# Compiles a clang precompiled-header image so that its bytes name no clone: clang writes the absolute path
# of the header, its source and its own folder into the image, and ccache hashes the image into every file
# compiled with it, so an image naming /home/a/clone1/build would make a second clone miss on every file.
# Paths below the build folder are handed to clang relative to it, and clang, which takes $PWD as its
# working folder when $PWD names the same folder, makes them absolute as /proc/self/cwd/..., which every
# compile that loads the image resolves to its own build folder.
#   clang-pch-launcher.sh <build folder> <launcher and compiler command...>
build="$1"
shift
cd "$build" || exit 1
for arg do
  shift
  case "$arg" in
    "$build"/*) set -- "$@" "${arg#"$build"/}" ;;
    *) set -- "$@" "$arg" ;;
  esac
done
PWD=/proc/self/cwd exec "$@"
