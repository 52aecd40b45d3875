# quenlow_add_test(<target> PREFIX <area> SOURCES ... LIBS ... [DISPLAY] [RENDERS] [SERIAL]
#                  [TIMEOUT <s>] [PROCESSORS <n>])
# Builds one GoogleTest executable and registers each case as "<area>.<Suite>.<Case>"
# so a run can be narrowed with ctest -R <area>.
# DISPLAY: the cases open windows; each case runs on an X server of its own
#   (tests/common/own-display), so no other case's window or pointer reaches it.
# RENDERS: the cases render through OpenGL and read the frames back; they take
#   the "display" lock, so only one of them renders at a time while the rest of
#   the suite runs in parallel.
# SERIAL: the cases run alone.
# PROCESSORS: how many of ctest's -j slots one case takes (real-time cases that
#   run several threads at once, so a parallel run does not starve them).
function(quenlow_add_test target)
    cmake_parse_arguments(QT "DISPLAY;RENDERS;SERIAL" "PREFIX;TIMEOUT;PROCESSORS" "SOURCES;LIBS" ${ARGN})
    add_executable(${target} ${QT_SOURCES})
    target_link_libraries(${target} PRIVATE ${QT_LIBS} quenlow_warnings GTest::gtest GTest::gtest_main)
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/common)
    # The tests' own code (tables, expectations) needs no full optimisation and
    # compiles a sixth faster without; the code under test keeps the build's level.
    target_compile_options(${target} PRIVATE -O1)
    # Suites with windows include the framework's GUI headers.
    if(QT_DISPLAY)
        quenlow_use_gui_pch(${target})
        if(NOT CMAKE_CROSSCOMPILING)
            set_target_properties(${target} PROPERTIES
                CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/tests/common/own-display)
        endif()
    endif()
    if(NOT QT_TIMEOUT)
        set(QT_TIMEOUT 120)
    endif()
    if(NOT QT_PROCESSORS)
        set(QT_PROCESSORS 1)
    endif()
    set(serial FALSE)
    if(QT_SERIAL)
        set(serial TRUE)
    endif()
    set(lock "")
    if(QT_RENDERS)
        set(lock RESOURCE_LOCK display)
    endif()
    gtest_discover_tests(${target}
        TEST_PREFIX "${QT_PREFIX}."
        DISCOVERY_TIMEOUT 120
        PROPERTIES TIMEOUT ${QT_TIMEOUT} RUN_SERIAL ${serial} PROCESSORS ${QT_PROCESSORS} ${lock})
endfunction()

# quenlow_test_path(<out> <host path>): the host path as a test program sees it.
# Under wine the host's root is drive Z:.
function(quenlow_test_path out path)
    if(WIN32 AND CMAKE_CROSSCOMPILING)
        set(path "Z:${path}")
    endif()
    set(${out} "${path}" PARENT_SCOPE)
endfunction()
