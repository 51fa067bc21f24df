# cmake <the values of BuildContentArchive.cmake> -DFIRST=<work folder of an earlier build> -P CompareContentBuilds.cmake
#
# Makes the content again in WORK and fails unless its item folder and archive are byte-identical to those
# in FIRST. The work folder is removed when they are.

include("${CMAKE_CURRENT_LIST_DIR}/BuildContentArchive.cmake")

file(GLOB_RECURSE _first_items RELATIVE "${FIRST}/items" "${FIRST}/items/*")
file(GLOB_RECURSE _second_items RELATIVE "${WORK}/items" "${WORK}/items/*")
list(SORT _first_items)
list(SORT _second_items)

if(NOT _first_items STREQUAL _second_items)
  message(FATAL_ERROR "The two runs made different item lists:\n${_first_items}\n---\n${_second_items}")
endif()

list(LENGTH _first_items _count)
message(STATUS "Comparing ${_count} items and the archive")

foreach(_item IN LISTS _first_items)
  file(SHA256 "${FIRST}/items/${_item}" _a)
  file(SHA256 "${WORK}/items/${_item}" _b)
  if(NOT _a STREQUAL _b)
    message(FATAL_ERROR "${_item} differs between the two runs")
  endif()
endforeach()

get_filename_component(_archive_name "${ARCHIVE}" NAME)
file(SHA256 "${FIRST}/${_archive_name}" _a)
file(SHA256 "${ARCHIVE}" _b)
if(NOT _a STREQUAL _b)
  message(FATAL_ERROR "The archives of the two runs differ")
endif()

file(REMOVE_RECURSE "${WORK}")
message(STATUS "Both runs gave the same ${_count} items and the same archive")
