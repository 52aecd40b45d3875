# JUCE is compiled once into one static library that every target links,
# so the modules are not rebuilt per executable.
set(QUENLOW_JUCE_MODULES juce::juce_core)
if(NOT QUENLOW_PURE_ONLY)
    list(APPEND QUENLOW_JUCE_MODULES
        juce::juce_data_structures juce::juce_events juce::juce_graphics
        juce::juce_gui_basics juce::juce_gui_extra juce::juce_opengl)
endif()

add_library(quenlow_juce STATIC)
target_link_libraries(quenlow_juce
    PRIVATE ${QUENLOW_JUCE_MODULES}
    PUBLIC juce::juce_recommended_config_flags)
target_compile_definitions(quenlow_juce PUBLIC
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_STANDALONE_APPLICATION=1
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
    JUCE_USE_XRANDR=1)
if(NOT QUENLOW_PURE_ONLY)
    # Debian's JUCE decodes PNG and JPEG with the system libpng and libjpeg
    # (on Windows, the cross-built ones from scripts/windows-deps).
    if(WIN32)
        find_package(PNG REQUIRED)
        find_package(JPEG REQUIRED)
        target_link_libraries(quenlow_juce PUBLIC PNG::PNG JPEG::JPEG)
    else()
        target_link_libraries(quenlow_juce PUBLIC juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
    endif()
endif()
target_compile_definitions(quenlow_juce INTERFACE $<TARGET_PROPERTY:quenlow_juce,COMPILE_DEFINITIONS>)
target_include_directories(quenlow_juce INTERFACE $<TARGET_PROPERTY:quenlow_juce,INCLUDE_DIRECTORIES>)
# JUCE's own sources are not ours to warn about.
target_compile_options(quenlow_juce PRIVATE -w)

# Warnings for the project's own code.
add_library(quenlow_warnings INTERFACE)
target_compile_options(quenlow_warnings INTERFACE -Wall -Wextra -Wno-unused-parameter)

# quenlow_use_gui_pch(<target>): the target's files take the framework's GUI
# headers precompiled, parsed once per build instead of once per file (about a
# fifth of a typical file's compile). Libraries and programs each need their own:
# the compiler does not mix position-independent code and executables. A file
# that must set the framework's options before its headers opts out with the
# source property SKIP_PRECOMPILE_HEADERS.
if(NOT QUENLOW_PURE_ONLY)
    add_library(quenlow_gui_pch_library OBJECT ${CMAKE_CURRENT_LIST_DIR}/GuiHeaders.cpp)
    add_library(quenlow_gui_pch_program OBJECT ${CMAKE_CURRENT_LIST_DIR}/GuiHeaders.cpp)
    if(NOT WIN32)
        set_target_properties(quenlow_gui_pch_program PROPERTIES POSITION_INDEPENDENT_CODE OFF)
        target_compile_options(quenlow_gui_pch_program PRIVATE -fPIE)
    endif()
    foreach(pch quenlow_gui_pch_library quenlow_gui_pch_program)
        target_link_libraries(${pch} PRIVATE quenlow_juce)
        target_precompile_headers(${pch} PRIVATE <juce_gui_basics/juce_gui_basics.h>)
    endforeach()
endif()

function(quenlow_use_gui_pch target)
    if(QUENLOW_PURE_ONLY)
        return()
    endif()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
        target_precompile_headers(${target} REUSE_FROM quenlow_gui_pch_program)
    else()
        target_precompile_headers(${target} REUSE_FROM quenlow_gui_pch_library)
    endif()
endfunction()
