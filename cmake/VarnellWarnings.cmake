# Warnings that every target of the project is built with.
add_library(varnell_warnings INTERFACE)
target_compile_options(varnell_warnings INTERFACE
    $<$<CXX_COMPILER_ID:GNU,Clang>:-Wall -Wextra -Wpedantic -Wno-unused-parameter>)
