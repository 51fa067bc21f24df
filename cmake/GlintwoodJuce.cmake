# JUCE from Debian's juce-modules-source, compiled once into one static library
# (glintwood_juce) that every target links. The module definitions travel with it.

# The package's version file only accepts its own exact version, so ask for none.
find_package(JUCE CONFIG REQUIRED)

add_library(glintwood_juce STATIC)

target_link_libraries(glintwood_juce
  PRIVATE
    juce::juce_core
    juce::juce_events
    juce::juce_data_structures
    juce::juce_graphics
    juce::juce_gui_basics
    juce::juce_gui_extra
    juce::juce_opengl
    juce::juce_cryptography
  PUBLIC
    juce::juce_recommended_config_flags)

target_compile_definitions(glintwood_juce
  PUBLIC
    JUCE_STANDALONE_APPLICATION=1
    JUCE_USE_CURL=1
    JUCE_WEB_BROWSER=0
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_USE_XRENDER=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_SILENCE_XCODE_15_LINKER_WARNING=1
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
  INTERFACE
    $<TARGET_PROPERTY:glintwood_juce,COMPILE_DEFINITIONS>)

target_include_directories(glintwood_juce
  INTERFACE $<TARGET_PROPERTY:glintwood_juce,INCLUDE_DIRECTORIES>)

set_target_properties(glintwood_juce PROPERTIES POSITION_INDEPENDENT_CODE ON)
# JUCE is third-party code: its warnings are not ours to fix.
target_compile_options(glintwood_juce PRIVATE -w)

# JUCE's GIF reader, which decodes JUCE's own dragging-hand cursor on Linux, reads two bytes before its code
# buffer (inside its own object) on the first block. JUCE stays unpatched, so the undefined-behaviour
# checker's array-bounds check is off for that one module; AddressSanitizer still covers it.
if(GLINTWOOD_SANITIZE)
  get_target_property(_juce_graphics_sources juce::juce_graphics INTERFACE_SOURCES)
  foreach(_source ${_juce_graphics_sources})
    if(_source MATCHES "juce_graphics\\.cpp$")
      set_source_files_properties("${_source}" PROPERTIES COMPILE_OPTIONS -fno-sanitize=bounds)
    endif()
  endforeach()
endif()

# What juce_add_gui_app would link by itself on Linux.
find_package(Threads REQUIRED)
target_link_libraries(glintwood_juce
  PUBLIC
    juce::pkgconfig_JUCE_CURL_LINUX_DEPS
    Threads::Threads
    ${CMAKE_DL_LIBS}
    rt)
if(TARGET juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
  target_link_libraries(glintwood_juce PUBLIC juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
endif()
find_package(PkgConfig REQUIRED)
pkg_check_modules(GLINTWOOD_FREETYPE REQUIRED IMPORTED_TARGET freetype2)
find_package(OpenGL REQUIRED)
find_package(ZLIB REQUIRED)
target_link_libraries(glintwood_juce PUBLIC PkgConfig::GLINTWOOD_FREETYPE OpenGL::GL ZLIB::ZLIB)

# The JUCE headers the project's files include, parsed once per build (GLINTWOOD_PCH in GlintwoodCompiler.cmake).
if(GLINTWOOD_PCH)
  glintwood_precompiled_headers(glintwood_pch
    <juce_core/juce_core.h> <juce_events/juce_events.h> <juce_data_structures/juce_data_structures.h>
    <juce_graphics/juce_graphics.h> <juce_gui_basics/juce_gui_basics.h>)
  target_link_libraries(glintwood_pch PUBLIC glintwood_juce)
endif()
