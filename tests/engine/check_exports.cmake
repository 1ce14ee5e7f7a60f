# Checks the shared library's dynamic symbol table: exactly the twelve TNC* functions are
# exported, and nothing of Qt is linked.
execute_process(COMMAND nm -D --defined-only ${LIB} OUTPUT_VARIABLE syms RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "nm failed on ${LIB}")
endif()
string(REGEX MATCHALL "[0-9a-f]+ [TtDdBbRrWwVvi] [^\n]+" lines "${syms}")
set(exported "")
foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[0-9a-f]+ [A-Za-z] " "" name "${line}")
    if(NOT name MATCHES "^_(init|fini)$")
        list(APPEND exported ${name})
    endif()
endforeach()
list(SORT exported)
set(expected TNCApplyPreparedCorrection TNCApplyPresetCorrection TNCDoImageOperation
    TNCDoPreparedImageOperation TNCDoRepeatedImageOperation TNCExtractImageColor
    TNCExtractImageRegionsColor TNCIsRepeatedOperationAvailable TNCLoadLastProcessing
    TNCPrepareImageOperation TNCSaveLastProcessing TNCSetPresetFile)
if(NOT exported STREQUAL expected)
    message(FATAL_ERROR "exported symbols differ:\n  got: ${exported}\n  want: ${expected}")
endif()
execute_process(COMMAND readelf -d ${LIB} OUTPUT_VARIABLE dyn)
if(dyn MATCHES "libQt")
    message(FATAL_ERROR "the engine links Qt:\n${dyn}")
endif()
message(STATUS "exports: ${exported}")
