# The libraries the kit draws, reads fonts and images, and talks to X11 with:
# Cairo (with pixman and the libraries it reads fonts and PNG with), FreeType,
# Xlib (and its XCB side) and libjpeg, as the one target `host_graphics`.
#
# An executable that sets its property KIT_STATIC_GRAPHICS to ON gets them as
# static archives, where the system has all of them (Debian's -dev packages
# ship them); everything else links the shared libraries. Loading and binding
# the twenty shared libraries took about a quarter of Moravel's time from
# launch to its first frame, so the program itself links them statically.
# Only the program does: a test that links the kit and also uses Cairo or
# Xlib itself must not hold two copies of them.

option(MORAVEL_STATIC_GRAPHICS "Link the graphics libraries into Moravel statically" ON)

find_package(PkgConfig REQUIRED)
set(host_graphics_modules cairo freetype2 x11 x11-xcb libjpeg)
pkg_check_modules(HOST_GRAPHICS REQUIRED ${host_graphics_modules})

# The static link takes its archives from the libraries' own metadata,
# `pkg-config --static`, and links them as one group. The C library's own
# (libm, libpthread, ...) stay shared, as the C library does.
set(host_graphics_system_libraries c m dl rt pthread)
execute_process(
    COMMAND ${PKG_CONFIG_EXECUTABLE} --static --libs-only-l ${host_graphics_modules}
    OUTPUT_VARIABLE host_graphics_static_flags
    OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE host_graphics_pkg_config_result)
execute_process(
    COMMAND ${PKG_CONFIG_EXECUTABLE} --static --libs-only-L ${host_graphics_modules}
    OUTPUT_VARIABLE host_graphics_static_dirs
    OUTPUT_STRIP_TRAILING_WHITESPACE)
separate_arguments(host_graphics_static_flags UNIX_COMMAND "${host_graphics_static_flags}")
separate_arguments(host_graphics_static_dirs UNIX_COMMAND "${host_graphics_static_dirs}")
list(TRANSFORM host_graphics_static_dirs REPLACE "^-L" "")
set(host_graphics_archives "")
set(host_graphics_system_needed "")
# The graphics libraries' names, for the check that the program links none
# of them shared (tests/build).
set(HOST_GRAPHICS_STATIC_NAMES "")
set(host_graphics_missing "")
if(NOT host_graphics_pkg_config_result EQUAL 0)
    set(host_graphics_missing "pkg-config --static")
endif()
foreach(flag IN LISTS host_graphics_static_flags)
    string(REGEX REPLACE "^-l" "" name "${flag}")
    if(name IN_LIST host_graphics_system_libraries)
        list(APPEND host_graphics_system_needed ${name})
        continue()
    endif()
    find_library(KIT_ARCHIVE_${name} NAMES lib${name}.a HINTS ${host_graphics_static_dirs})
    if(KIT_ARCHIVE_${name})
        list(APPEND host_graphics_archives "${KIT_ARCHIVE_${name}}")
        list(APPEND HOST_GRAPHICS_STATIC_NAMES ${name})
    else()
        list(APPEND host_graphics_missing "lib${name}.a")
    endif()
endforeach()
list(REMOVE_DUPLICATES HOST_GRAPHICS_STATIC_NAMES)
list(REMOVE_DUPLICATES host_graphics_missing)
if(host_graphics_missing)
    message(STATUS "Graphics libraries: shared only (missing ${host_graphics_missing})")
    set(HOST_GRAPHICS_STATIC_AVAILABLE OFF)
else()
    set(HOST_GRAPHICS_STATIC_AVAILABLE ON)
    # CMake keeps one of each archive; the linker, told they are a group,
    # looks through them again until nothing more is found, so the order
    # of what is kept does not matter.
    list(REMOVE_DUPLICATES host_graphics_archives)
    list(REMOVE_DUPLICATES host_graphics_system_needed)
    list(JOIN host_graphics_archives "," host_graphics_group)
    set(host_graphics_static_paths "$<LINK_GROUP:RESCAN,${host_graphics_group}>"
        ${host_graphics_system_needed} Threads::Threads)
endif()

add_library(host_graphics INTERFACE)
target_include_directories(host_graphics SYSTEM INTERFACE ${HOST_GRAPHICS_INCLUDE_DIRS})
target_compile_options(host_graphics INTERFACE ${HOST_GRAPHICS_CFLAGS_OTHER})
set(host_graphics_static "$<BOOL:$<TARGET_PROPERTY:KIT_STATIC_GRAPHICS>>")
if(HOST_GRAPHICS_STATIC_AVAILABLE)
    target_link_libraries(host_graphics INTERFACE
        "$<${host_graphics_static}:${host_graphics_static_paths}>"
        "$<$<NOT:${host_graphics_static}>:${HOST_GRAPHICS_LINK_LIBRARIES}>")
else()
    target_link_libraries(host_graphics INTERFACE ${HOST_GRAPHICS_LINK_LIBRARIES})
endif()

# Whether the program gets them statically.
if(MORAVEL_STATIC_GRAPHICS AND HOST_GRAPHICS_STATIC_AVAILABLE AND NOT MORAVEL_SANITIZE)
    set(KIT_GRAPHICS_LINKED_STATICALLY ON)
else()
    set(KIT_GRAPHICS_LINKED_STATICALLY OFF)
endif()

# kit_link_graphics_statically(<executable>)
# Links the graphics libraries, and the C++ runtime, into <executable>
# statically where that is possible. Sanitizer builds keep the shared ones.
function(kit_link_graphics_statically target)
    if(KIT_GRAPHICS_LINKED_STATICALLY)
        set_target_properties(${target} PROPERTIES KIT_STATIC_GRAPHICS ON)
        target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
    endif()
endfunction()
