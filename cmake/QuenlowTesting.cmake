# quenlow_add_test(<target> PREFIX <area> SOURCES ... LIBS ... [DISPLAY] [SERIAL])
# Builds one GoogleTest executable and registers each case as "<area>.<Suite>.<Case>"
# so a run can be narrowed with ctest -R <area>. SERIAL runs the cases alone, for
# tests that read back what the shared test display shows.
function(quenlow_add_test target)
    cmake_parse_arguments(QT "DISPLAY;SERIAL" "PREFIX;TIMEOUT" "SOURCES;LIBS" ${ARGN})
    add_executable(${target} ${QT_SOURCES})
    target_link_libraries(${target} PRIVATE ${QT_LIBS} quenlow_warnings GTest::gtest GTest::gtest_main)
    if(NOT QT_TIMEOUT)
        set(QT_TIMEOUT 120)
    endif()
    set(serial FALSE)
    if(QT_SERIAL)
        set(serial TRUE)
    endif()
    gtest_discover_tests(${target}
        TEST_PREFIX "${QT_PREFIX}."
        DISCOVERY_TIMEOUT 60
        PROPERTIES TIMEOUT ${QT_TIMEOUT} RUN_SERIAL ${serial})
endfunction()
