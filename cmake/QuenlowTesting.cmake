# quenlow_add_test(<target> PREFIX <area> SOURCES ... LIBS ... [DISPLAY])
# Builds one GoogleTest executable and registers each case as "<area>.<Suite>.<Case>"
# so a run can be narrowed with ctest -R <area>.
function(quenlow_add_test target)
    cmake_parse_arguments(QT "DISPLAY" "PREFIX;TIMEOUT" "SOURCES;LIBS" ${ARGN})
    add_executable(${target} ${QT_SOURCES})
    target_link_libraries(${target} PRIVATE ${QT_LIBS} quenlow_warnings GTest::gtest GTest::gtest_main)
    if(NOT QT_TIMEOUT)
        set(QT_TIMEOUT 120)
    endif()
    gtest_discover_tests(${target}
        TEST_PREFIX "${QT_PREFIX}."
        DISCOVERY_TIMEOUT 60
        PROPERTIES TIMEOUT ${QT_TIMEOUT})
endfunction()
