# cmake -DSOURCE=<item folder> -DDESTINATION=<staging folder> -P StageItems.cmake
#
# Makes a fresh staging folder holding every category folder of the committed item folder (its top-level
# files, such as CMakeLists.txt, are build files, not items). Starting afresh means an item deleted from
# the tree also leaves the archive.

file(REMOVE_RECURSE "${DESTINATION}")
file(MAKE_DIRECTORY "${DESTINATION}")
file(GLOB _entries LIST_DIRECTORIES true "${SOURCE}/*")
foreach(_entry IN LISTS _entries)
  if(IS_DIRECTORY "${_entry}")
    file(COPY "${_entry}" DESTINATION "${DESTINATION}")
  endif()
endforeach()
