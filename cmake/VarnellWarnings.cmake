# Warnings that every target of the project is built with. They are errors unless
# VARNELL_WARNINGS_AS_ERRORS is switched off (for a compiler newer than the one the tree is
# kept clean with, whose new warnings should not stop a user's build).
option(VARNELL_WARNINGS_AS_ERRORS "Treat warnings in the project's own sources as errors" ON)

add_library(varnell_warnings INTERFACE)
target_compile_options(varnell_warnings INTERFACE
    $<$<CXX_COMPILER_ID:GNU,Clang>:-Wall -Wextra -Wpedantic -Wno-unused-parameter>
    $<$<AND:$<BOOL:${VARNELL_WARNINGS_AS_ERRORS}>,$<CXX_COMPILER_ID:GNU,Clang>>:-Werror>)

# GCC 12 reports -Wrestrict, -Warray-bounds and -Wstringop-overread inside its own std::string and std::copy code when
# it inlines them into some test files (a known false positive of that compiler); those files
# alone are built without those warnings.
function(varnell_quiet_std_false_positives)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        set_source_files_properties(${ARGN} DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
            PROPERTIES COMPILE_OPTIONS "-Wno-restrict;-Wno-array-bounds;-Wno-stringop-overread")
    endif()
endfunction()
