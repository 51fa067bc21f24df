# Compiler settings shared by every target of the project.

find_program(GLINTWOOD_CCACHE ccache)
if(GLINTWOOD_CCACHE)
  # juce_core stamps the compile date into an object; without sloppiness ccache never hits.
  # Paths are taken relative to the source folder and the working folder is left out of the hash (it is
  # hashed by default with -g), so a second clone in another folder hits the first clone's objects; the
  # prefix maps below keep the cached debug information free of either clone's absolute paths.
  set(CMAKE_C_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=time_macros,include_file_mtime,include_file_ctime
      CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_INODECACHE=1 ${GLINTWOOD_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_C_COMPILER_LAUNCHER})
endif()

if(GLINTWOOD_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# The sanitizer builds exist to run the tests under the checkers, not to be debugged or timed: -O1 with line
# tables only keeps stack traces exact and compiles JUCE in well under half the time of -O2 -g.
if(GLINTWOOD_SANITIZE OR GLINTWOOD_SANITIZE_THREAD)
  set(CMAKE_C_FLAGS_RELWITHDEBINFO "-O1 -g1 -DNDEBUG")
  set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O1 -g1 -DNDEBUG")
endif()

# ThreadSanitizer cannot share a process with AddressSanitizer, nor with the fuzzing builds (which use it).
# JUCE is compiled with it too: its threads, locks and message queue must be seen by the race detector, or
# every hand-over through them would be reported as a race.
if(GLINTWOOD_SANITIZE_THREAD)
  if(GLINTWOOD_SANITIZE OR GLINTWOOD_FUZZ)
    message(FATAL_ERROR "GLINTWOOD_SANITIZE_THREAD cannot be combined with GLINTWOOD_SANITIZE or GLINTWOOD_FUZZ: "
                        "use a build folder of its own")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# libFuzzer builds (clang only): the program's own objects carry coverage and the sanitizers
# (glintwood_warnings below); JUCE is compiled plain, which keeps its build cheap, and only the harness
# programs link the fuzzing engine itself (fuzz/CMakeLists.txt).
if(GLINTWOOD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "GLINTWOOD_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang")
  endif()
  add_link_options(-fsanitize=address,undefined)
endif()

# lld links the test programs in about half the time of the default linker (a JUCE program with its
# sanitizers is hundreds of megabytes of objects); the default linker stays where lld is missing.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" GLINTWOOD_HAVE_LLD)
if(GLINTWOOD_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# Objects name the source and build folders relatively, so they are the same bytes in every clone.
add_compile_options("-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=" "-ffile-prefix-map=${CMAKE_BINARY_DIR}/=")

# Exact float steps in the pixel code: no contraction into fused multiply-adds.
add_compile_options(-ffp-contract=off)

# Precompiled headers. Nearly every source file of the project includes JUCE's GUI module headers, whose
# parsing is most of the file's compile time (about 4 of 5 seconds under the sanitizers), so each build
# parses them once, into the image of glintwood_pch (GlintwoodJuce.cmake), and every target takes that image
# instead: glintwood_test_pch (tests/), which adds GoogleTest, for the targets below tests/. The image is
# included ahead of each file, which changes nothing for files that include the same headers themselves.
# Off in the libFuzzer build, whose targets compile with flags of their own.
option(GLINTWOOD_PCH "Parse JUCE's (and GoogleTest's) headers once per build, as precompiled headers" ON)
if(GLINTWOOD_FUZZ)
  set(GLINTWOOD_PCH OFF)
endif()
set(GLINTWOOD_PCH_TARGET glintwood_pch)
if(GLINTWOOD_PCH AND GLINTWOOD_CCACHE)
  # ccache caches the image and the files compiled with it only with these; -fpch-preprocess keeps the
  # image's name in the preprocessed text it hashes.
  string(REPLACE "CCACHE_SLOPPINESS=time_macros," "CCACHE_SLOPPINESS=pch_defines,time_macros,"
         CMAKE_C_COMPILER_LAUNCHER "${CMAKE_C_COMPILER_LAUNCHER}")
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_C_COMPILER_LAUNCHER})
  add_compile_options(-fpch-preprocess)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # clang's image records the time it was made, and each file compiled with it would hash that time.
    add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
    # CMake hands clang the image's header behind -Xclang, where ccache leaves the path absolute, and the
    # image itself names the folders it was made in: the launcher makes both the same in every clone.
    set(CMAKE_CXX_COMPILER_LAUNCHER "${PROJECT_SOURCE_DIR}/cmake/clang-pch-launcher.sh" "${CMAKE_BINARY_DIR}"
        ${CMAKE_CXX_COMPILER_LAUNCHER})
  endif()
endif()

# Makes <pch target> the precompiled headers of a target that has none of its own.
#   glintwood_precompiled_headers(<pch target> <header>...)
function(glintwood_precompiled_headers pch_target)
  add_library(${pch_target} STATIC "${PROJECT_SOURCE_DIR}/cmake/empty.cpp")
  target_precompile_headers(${pch_target} PRIVATE ${ARGN})
endfunction()

# Gives a target the build's shared precompiled headers (GLINTWOOD_PCH_TARGET in the calling folder).
function(glintwood_use_precompiled_headers target)
  if(GLINTWOOD_PCH AND TARGET ${GLINTWOOD_PCH_TARGET} AND NOT target STREQUAL GLINTWOOD_PCH_TARGET)
    target_precompile_headers(${target} REUSE_FROM ${GLINTWOOD_PCH_TARGET})
  endif()
endfunction()

# Warnings for the project's own code (JUCE's library target does not use this).
function(glintwood_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  glintwood_use_precompiled_headers(${target})
  if(GLINTWOOD_PCH)
    # A precompiled image the compiler cannot take is parsed as text again: say so rather than be slow.
    target_compile_options(${target} PRIVATE -Winvalid-pch)
  endif()
  if(GLINTWOOD_FUZZ)
    # Without the vptr check the harnesses need not link the application framework for its type info.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=vptr
                           -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  endif()
endfunction()

# A static library made of every source file below a folder.
#   glintwood_layer_library(<target> <folder> [EXCLUDE <regex>...])
function(glintwood_layer_library target folder)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS
       "${folder}/*.cpp" "${folder}/*.h")
  foreach(pattern ${ARG_EXCLUDE})
    list(FILTER _sources EXCLUDE REGEX "${pattern}")
  endforeach()
  # A layer whose first sources are not written yet still configures.
  if(NOT _sources)
    set(_sources "${PROJECT_SOURCE_DIR}/cmake/empty.cpp")
  endif()
  add_library(${target} STATIC ${_sources})
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
  glintwood_warnings(${target})
endfunction()
