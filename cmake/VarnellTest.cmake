# varnell_add_test(<area> <unit> SOURCES ... LIBS ... [QT] [SCANNER])
# Builds tests/<area>/tst_<unit>.cpp (plus SOURCES) into one executable and registers it with
# CTest as <area>.<unit>; the executable's own output lists its cases. GoogleTest is linked
# unless QT asks for a Qt Test executable. VARNELL_TEST_DATA names tests/data,
# VARNELL_SOURCE_DIR the tree. SCANNER runs the program through run_scanner_test.sh.
find_package(GTest REQUIRED)

function(varnell_add_test area unit)
    cmake_parse_arguments(ARG "QT;SCANNER" "" "SOURCES;LIBS" ${ARGN})
    set(target tst_${area}_${unit})
    add_executable(${target} tst_${unit}.cpp ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} varnell_warnings)
    target_compile_definitions(${target} PRIVATE
        VARNELL_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
        VARNELL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    if(NOT ARG_QT)
        target_link_libraries(${target} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
    endif()
    if(ARG_SCANNER)
        add_test(NAME ${area}.${unit}
            COMMAND bash ${PROJECT_SOURCE_DIR}/cmake/run_scanner_test.sh $<TARGET_FILE:${target}>)
    else()
        add_test(NAME ${area}.${unit} COMMAND ${target})
    endif()
endfunction()
