# varnell_add_test(<unit> [QT] [WIDGETS] [SCANNER] [X11] [SOURCES ...] [LIBS ...])
# Builds tst_<unit>.cpp of the current folder of tests/ (plus SOURCES) into one executable and
# registers it with CTest as <area>.<unit>, the area being the folder below tests/ with dots for
# slashes (tests/core/picture gives core.picture). The executable's target is
# tst_<area>_<unit> with underscores; VARNELL_TEST_TARGET holds it for the caller afterwards.
# GoogleTest is linked unless QT asks for a Qt Test executable, which is built with moc and run
# on the offscreen platform; WIDGETS gives a GoogleTest executable a main() that makes the
# QApplication its widgets need (offscreen unless QT_QPA_PLATFORM says otherwise).
# VARNELL_TEST_DATA names tests/data, VARNELL_SOURCE_DIR the tree.
# SCANNER runs the program through run_scanner_test.sh. X11 runs a Qt Test program on the real
# X11 platform, on a virtual X server of its own (run_x11_test.sh).
find_package(GTest REQUIRED)
find_package(Qt6 REQUIRED COMPONENTS Test Widgets)

function(varnell_add_test unit)
    cmake_parse_arguments(ARG "QT;WIDGETS;SCANNER;X11" "" "SOURCES;LIBS" ${ARGN})
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
    string(REPLACE "/" "." area ${folder})
    string(REPLACE "/" "_" stem ${folder})
    set(target tst_${stem}_${unit})
    add_executable(${target} tst_${unit}.cpp ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} varnell_warnings)
    target_compile_definitions(${target} PRIVATE
        VARNELL_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
        VARNELL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    if(ARG_QT)
        target_link_libraries(${target} PRIVATE Qt6::Test)
        set_target_properties(${target} PROPERTIES AUTOMOC ON)
    elseif(ARG_WIDGETS)
        target_link_libraries(${target} PRIVATE varnell_test_widgets_main GTest::gtest GTest::gmock)
    else()
        target_link_libraries(${target} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
    endif()
    if(ARG_SCANNER)
        add_test(NAME ${area}.${unit}
            COMMAND bash ${PROJECT_SOURCE_DIR}/cmake/run_scanner_test.sh $<TARGET_FILE:${target}>)
    elseif(ARG_X11)
        add_test(NAME ${area}.${unit}
            COMMAND bash ${PROJECT_SOURCE_DIR}/cmake/run_x11_test.sh $<TARGET_FILE:${target}>)
    else()
        add_test(NAME ${area}.${unit} COMMAND ${target})
    endif()
    if(ARG_QT AND NOT ARG_X11)
        set_tests_properties(${area}.${unit} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    endif()
    # A program folder named by the caller's environment is not the test's: each test that
    # needs one makes its own.
    set_tests_properties(${area}.${unit} PROPERTIES ENVIRONMENT_MODIFICATION "VARNELL_HOME=unset:")
    set(VARNELL_TEST_TARGET ${target} PARENT_SCOPE)
endfunction()
