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
