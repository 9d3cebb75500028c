# Run by CPack on the files it is about to package (CPACK_PRE_BUILD_SCRIPTS):
# strips every ELF file as Debian's dh_strip strips a program, which removes
# the symbols, the debugging sections and the compiler's notes. The
# resources' section stays (tests/resources checks it through this strip).
file(GLOB_RECURSE files LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(file IN LISTS files)
    if(IS_SYMLINK "${file}")
        continue()
    endif()
    file(READ "${file}" magic LIMIT 4 HEX)
    if(magic STREQUAL "7f454c46")
        execute_process(
            COMMAND "${CPACK_STRIP_PROGRAM}" --remove-section=.comment --remove-section=.note
                "${file}"
            RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR "cannot strip ${file}")
        endif()
    endif()
endforeach()
