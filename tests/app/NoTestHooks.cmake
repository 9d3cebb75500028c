# Fails when the program carries test-only code: a symbol of the tests'
# support library or of GoogleTest, or one of the test hooks that left the
# kit for that library. Run by CTest: cmake -DNM=... -DPROGRAM=... -P <this>.

execute_process(COMMAND "${NM}" -C "${PROGRAM}"
    OUTPUT_VARIABLE symbols ERROR_VARIABLE problem RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} cannot read ${PROGRAM}: ${problem}")
endif()
# A program without its symbol table would pass unseen.
string(FIND "${symbols}" "BWindow::Show()" shown)
if(shown EQUAL -1)
    message(FATAL_ERROR "${PROGRAM} has no symbol table to check (stripped?)")
endif()

set(hooks
    "kit::test::"
    "testing::"
    "kit::AlertAccess"
    "kit::WindowAccess"
    "kit::ViewAccess"
    "kit::PictureAccess::Bounds"
    "kit::LooperAccess::PostTask"
)
set(found "")
foreach(hook IN LISTS hooks)
    string(FIND "${symbols}" "${hook}" at)
    if(NOT at EQUAL -1)
        string(REGEX MATCH "[^\n]*${hook}[^\n]*" line "${symbols}")
        string(APPEND found "\n  ${line}")
    endif()
endforeach()
if(found)
    message(FATAL_ERROR "${PROGRAM} carries test hooks:${found}")
endif()
message(STATUS "${PROGRAM}: no test hooks")
