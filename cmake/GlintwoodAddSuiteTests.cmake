# Script half of glintwood_discover_suites: lists a test program's suites and writes the ctest file that
# adds one test per suite. Run by cmake -P after each link of the program.

execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
                WORKING_DIRECTORY "${WORKING_DIRECTORY}"
                OUTPUT_VARIABLE _listing
                ERROR_VARIABLE _errors
                RESULT_VARIABLE _result
                TIMEOUT 120)
if(NOT _result EQUAL 0)
  file(REMOVE "${OUTPUT}")
  message(FATAL_ERROR "Listing the tests of ${PROGRAM} failed (${_result}):\n${_listing}\n${_errors}")
endif()

# Suite lines start in the first column and end with a dot ("Suite." or "Prefix/Suite.  # TypeParam = ...");
# the cases under them are indented.
string(REPLACE ";" "\\;" _listing "${_listing}")
string(REPLACE "\n" ";" _lines "${_listing}")
set(_content "")
set(_count 0)
foreach(_line IN LISTS _lines)
  if(NOT _line MATCHES "^([A-Za-z0-9_/]+)\\.")
    continue()
  endif()
  set(_suite "${CMAKE_MATCH_1}")
  if(EXCLUDE AND _suite MATCHES "${EXCLUDE}")
    continue()
  endif()
  set(_name "${PREFIX}.${_suite}")
  string(APPEND _content
    "add_test([=[${_name}]=] [=[${PROGRAM}]=] [=[--gtest_filter=${_suite}.*]=])\n"
    "set_tests_properties([=[${_name}]=] PROPERTIES WORKING_DIRECTORY [=[${WORKING_DIRECTORY}]=]"
    " LABELS [=[${LABELS}]=] RESOURCE_GROUPS displays:1")
  if(ENVIRONMENT)
    string(APPEND _content " ENVIRONMENT [=[${ENVIRONMENT}]=]")
  endif()
  string(APPEND _content ")\n")
  math(EXPR _count "${_count} + 1")
endforeach()

if(_count EQUAL 0)
  string(APPEND _content "add_test([=[${PREFIX}_HAS_NO_TESTS]=] [=[${PREFIX}_HAS_NO_TESTS]=])\n")
endif()
file(WRITE "${OUTPUT}" "${_content}")
