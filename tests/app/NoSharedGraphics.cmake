# Fails when the program, built to carry its graphics libraries, loads any of
# them shared: one of LIBRARIES (names as pkg-config gives them, "X11",
# "cairo") among the program's NEEDED entries. Run by CTest:
# cmake -DREADELF=... -DPROGRAM=... -DLIBRARIES=a;b -P <this>.

execute_process(COMMAND "${READELF}" --dynamic "${PROGRAM}"
    OUTPUT_VARIABLE dynamic ERROR_VARIABLE problem RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${READELF} cannot read ${PROGRAM}: ${problem}")
endif()
string(REGEX MATCHALL "Shared library: \\[[^]]*\\]" needed "${dynamic}")
if(NOT needed)
    message(FATAL_ERROR "${PROGRAM} needs no shared library at all, not even the C library: "
        "is it a dynamic program?")
endif()
set(found "")
foreach(entry IN LISTS needed)
    string(REGEX REPLACE "Shared library: \\[(.*)\\]" "\\1" file "${entry}")
    foreach(name IN LISTS LIBRARIES)
        if(file MATCHES "^lib${name}\\.so")
            string(APPEND found "\n  ${file}")
        endif()
    endforeach()
endforeach()
if(found)
    message(FATAL_ERROR "${PROGRAM} loads graphics libraries shared:${found}")
endif()
message(STATUS "${PROGRAM} needs only: ${needed}")
