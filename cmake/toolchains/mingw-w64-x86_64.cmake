# Cross-builds Quenlow for 64-bit Windows with Debian's mingw-w64 (posix threads).
# Programs built for the target run under wine, so CTest and gtest_discover_tests
# work as on the host. QUENLOW_WINDOWS_PREFIX names the folder holding the
# cross-built third-party libraries (see scripts/windows-deps).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${_triple}-windres)

if(NOT QUENLOW_WINDOWS_PREFIX AND DEFINED ENV{QUENLOW_WINDOWS_PREFIX})
    set(QUENLOW_WINDOWS_PREFIX $ENV{QUENLOW_WINDOWS_PREFIX})
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${_triple} ${QUENLOW_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# JUCE's CMake folder is platform-neutral: use the host's (Debian's JUCE).
set(JUCE_DIR /usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5 CACHE PATH "JUCE's CMake package folder")

# No DLLs to ship next to the programs: the compiler's own runtime goes in statically.
# zlib too: libz-mingw-w64-dev has both a DLL and a static library.
set(ZLIB_USE_STATIC_LIBS ON)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run)
