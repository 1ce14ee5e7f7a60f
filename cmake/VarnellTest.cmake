# varnell_add_test(<area> <unit> SOURCES ... LIBS ... [QT])
# Builds tests/<area>/tst_<unit>.cpp (plus SOURCES) into one executable and registers it with
# CTest as <area>.<unit>. GoogleTest suites are registered per test case; Qt Test executables
# (QT) run as one CTest test. VARNELL_TEST_DATA names tests/data, VARNELL_SOURCE_DIR the tree.
find_package(GTest REQUIRED)
include(GoogleTest)

function(varnell_add_test area unit)
    cmake_parse_arguments(ARG "QT" "" "SOURCES;LIBS" ${ARGN})
    set(target tst_${area}_${unit})
    add_executable(${target} tst_${unit}.cpp ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} varnell_warnings)
    target_compile_definitions(${target} PRIVATE
        VARNELL_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
        VARNELL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    if(ARG_QT)
        add_test(NAME ${area}.${unit} COMMAND ${target})
    else()
        target_link_libraries(${target} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
        gtest_discover_tests(${target} TEST_PREFIX ${area}.${unit}. DISCOVERY_TIMEOUT 60)
    endif()
endfunction()
