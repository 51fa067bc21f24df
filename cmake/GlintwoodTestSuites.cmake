# One ctest test per GoogleTest suite of a test program.
#
# Each test process starts a program of a few hundred megabytes under the sanitizers, which costs about a
# second before the first test runs; a test per suite (a few hundred) instead of a test per case (a few
# thousand) keeps that cost out of the run while a failure still names its suite, and the program's own
# output names the case. The suites are listed after each build, as GoogleTest's own discovery does.
#
#   glintwood_discover_suites(<target> [EXCLUDE <suite regex>] [LABELS <label>...] [ENVIRONMENT <var=value>...])

set(_GLINTWOOD_SUITES_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/GlintwoodAddSuiteTests.cmake")

function(glintwood_discover_suites target)
  cmake_parse_arguments(ARG "" "EXCLUDE" "LABELS;ENVIRONMENT" ${ARGN})
  set(_tests_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  set(_include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake")
  string(REPLACE ";" "\\;" _labels "${ARG_LABELS}")
  string(REPLACE ";" "\\;" _environment "${ARG_ENVIRONMENT}")
  add_custom_command(TARGET ${target} POST_BUILD
    BYPRODUCTS "${_tests_file}"
    COMMAND "${CMAKE_COMMAND}"
            -D "PROGRAM=$<TARGET_FILE:${target}>"
            -D "PREFIX=${target}"
            -D "EXCLUDE=${ARG_EXCLUDE}"
            -D "LABELS=${_labels}"
            -D "ENVIRONMENT=${_environment}"
            -D "WORKING_DIRECTORY=${CMAKE_CURRENT_BINARY_DIR}"
            -D "OUTPUT=${_tests_file}"
            -P "${_GLINTWOOD_SUITES_SCRIPT}"
    VERBATIM)
  file(WRITE "${_include_file}"
       "if(EXISTS \"${_tests_file}\")\n"
       "  include(\"${_tests_file}\")\n"
       "else()\n"
       "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
       "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${_include_file}")
endfunction()
