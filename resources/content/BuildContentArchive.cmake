# cmake -DSOURCE=<committed item folder> -DWORK=<work folder> -DARCHIVE=<archive file>
#       -DGENERATOR=<glintwood-content-generator> -DBUILDER=<glintwood-archive-builder>
#       -DFONTS=<font folder> -DCONTACT_SHEET=<png> -DMAKER=<glintwood-stock-preset-maker>
#       -DEARLIER_MD5=<earlier-md5.tsv> -DPRESET_SHEET=<png> -P BuildContentArchive.cmake
#
# The content step of the build:
# 1. a fresh staging folder <work>/items gets every category folder of the committed item folder (its
#    top-level files are build files, not items); starting afresh means a deleted item also leaves the archive;
# 2. the generator draws its items into it and names the categories to pack in <work>/packed-categories.txt;
# 3. the builder writes the archive, packing those categories;
# 4. the stock-preset maker reads that archive (its shapes, papers and snow) and writes the stock presets and
#    their lists into <work>/items/EffectPresets;
# 5. the builder writes the archive again, now with the presets.

set(_items "${WORK}/items")
set(_packed_list "${WORK}/packed-categories.txt")

file(REMOVE_RECURSE "${_items}")
file(MAKE_DIRECTORY "${_items}")
file(GLOB _entries LIST_DIRECTORIES true "${SOURCE}/*")
foreach(_entry IN LISTS _entries)
  if(IS_DIRECTORY "${_entry}")
    file(COPY "${_entry}" DESTINATION "${_items}")
  endif()
endforeach()

# A generator built with the sanitizers (only when no archive is taken from elsewhere) must not fail on
# what JUCE keeps until exit.
set(ENV{ASAN_OPTIONS} "detect_leaks=0")

execute_process(COMMAND "${GENERATOR}" "${_items}" "${CONTACT_SHEET}" "${_packed_list}" "${FONTS}"
                RESULT_VARIABLE _result)
if(NOT _result EQUAL 0)
  message(FATAL_ERROR "glintwood-content-generator failed (${_result})")
endif()

file(STRINGS "${_packed_list}" _packed)
set(_pack_arguments)
foreach(_category IN LISTS _packed)
  list(APPEND _pack_arguments --pack "${_category}")
endforeach()

execute_process(COMMAND "${BUILDER}" "${_items}" "${ARCHIVE}" ${_pack_arguments} RESULT_VARIABLE _result)
if(NOT _result EQUAL 0)
  message(FATAL_ERROR "glintwood-archive-builder failed (${_result})")
endif()

execute_process(COMMAND "${MAKER}" "${ARCHIVE}" "${_items}" "${EARLIER_MD5}" "${PRESET_SHEET}" RESULT_VARIABLE _result)
if(NOT _result EQUAL 0)
  message(FATAL_ERROR "glintwood-stock-preset-maker failed (${_result})")
endif()

execute_process(COMMAND "${BUILDER}" "${_items}" "${ARCHIVE}" ${_pack_arguments} RESULT_VARIABLE _result)
if(NOT _result EQUAL 0)
  message(FATAL_ERROR "glintwood-archive-builder failed on the second run (${_result})")
endif()
