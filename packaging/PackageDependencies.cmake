# Run by CPack on the files it is about to package (CPACK_PRE_BUILD_SCRIPTS):
# the package's dependencies, computed by dpkg-shlibdeps from the libraries
# its programs link. The program and the kit's commands need theirs; the
# accessibility module is loaded only when a screen reader asks, and the
# program goes on without it, so its libraries (ATK, its bridge, GLib) are
# only recommended.
set(root "${CPACK_TEMPORARY_DIRECTORY}")
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${root}" "${root}/*")
set(needed "")
set(recommended "")
foreach(file IN LISTS files)
    if(IS_SYMLINK "${root}/${file}")
        continue()
    endif()
    file(READ "${root}/${file}" magic LIMIT 4 HEX)
    if(NOT magic STREQUAL "7f454c46")
        continue()
    elseif(file MATCHES "^usr/libexec/moravel-kit/[^/]*\\.so$")
        list(APPEND recommended "${file}")
    else()
        list(APPEND needed "${file}")
    endif()
endforeach()
if(NOT needed OR NOT recommended)
    message(FATAL_ERROR "no program or no accessibility module to compute dependencies from")
endif()

# dpkg-shlibdeps wants a source package's control file, which it does not read.
file(MAKE_DIRECTORY "${root}/debian")
file(TOUCH "${root}/debian/control")
list(TRANSFORM needed PREPEND "-e")
list(TRANSFORM recommended PREPEND "-e")
execute_process(
    COMMAND dpkg-shlibdeps -O ${needed} -dRecommends ${recommended}
    WORKING_DIRECTORY "${root}"
    OUTPUT_VARIABLE substitutions
    ERROR_VARIABLE errors
    RESULT_VARIABLE failed)
file(REMOVE_RECURSE "${root}/debian")
if(failed)
    message(FATAL_ERROR "dpkg-shlibdeps failed: ${errors}")
endif()
foreach(field Depends Recommends)
    string(TOUPPER "${field}" FIELD)
    if(NOT substitutions MATCHES "shlibs:${field}=([^\n]*)")
        message(FATAL_ERROR "dpkg-shlibdeps gave no ${field}: ${substitutions}")
    endif()
    # After what the package names itself (the font it draws with).
    if(CPACK_DEBIAN_PACKAGE_${FIELD})
        set(CPACK_DEBIAN_PACKAGE_${FIELD} "${CPACK_DEBIAN_PACKAGE_${FIELD}}, ${CMAKE_MATCH_1}")
    else()
        set(CPACK_DEBIAN_PACKAGE_${FIELD} "${CMAKE_MATCH_1}")
    endif()
endforeach()
