#!/bin/sh
# Runs a clang compile of a build that uses a precompiled-header image so that neither the command ccache
# hashes nor the image names the clone, and a second clone hits the first one's objects:
# - paths below the build folder are handed to clang relative to it (the folder ninja runs in): CMake passes
#   the image's header behind -Xclang, where ccache does not make paths relative itself;
# - the image's own compile (-emit-pch) sees its working folder as /proc/self/cwd, which clang takes from
#   $PWD when it names the same folder: clang writes the absolute paths of the header, its source and its
#   own folder into the image, and ccache hashes the image into every file compiled with it. Every compile
#   that loads the image resolves /proc/self/cwd to its own build folder.
#   clang-pch-launcher.sh <build folder> <launcher and compiler command...>
build="$1"
shift
cd "$build" || exit 1
makes_image=false
for arg do
  shift
  case "$arg" in
    "$build"/*) set -- "$@" "${arg#"$build"/}" ;;
    -emit-pch) makes_image=true; set -- "$@" "$arg" ;;
    *) set -- "$@" "$arg" ;;
  esac
done
if $makes_image; then
  PWD=/proc/self/cwd exec "$@"
fi
exec "$@"
