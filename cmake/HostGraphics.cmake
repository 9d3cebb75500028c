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
pkg_check_modules(HOST_GRAPHICS REQUIRED cairo freetype2 x11 x11-xcb libjpeg)

# In the order a static link needs: each archive before those it uses.
set(host_graphics_archives
    cairo pixman-1 fontconfig freetype png16 z brotlidec brotlicommon expat
    Xrender Xext xcb-shm xcb-render X11-xcb X11 xcb Xau Xdmcp jpeg)
set(host_graphics_static_paths "")
set(host_graphics_missing "")
foreach(name IN LISTS host_graphics_archives)
    find_library(KIT_ARCHIVE_${name} NAMES lib${name}.a)
    if(KIT_ARCHIVE_${name})
        list(APPEND host_graphics_static_paths "${KIT_ARCHIVE_${name}}")
    else()
        list(APPEND host_graphics_missing "lib${name}.a")
    endif()
endforeach()
if(host_graphics_missing)
    message(STATUS "Graphics libraries: shared only (missing ${host_graphics_missing})")
    set(HOST_GRAPHICS_STATIC_AVAILABLE OFF)
else()
    set(HOST_GRAPHICS_STATIC_AVAILABLE ON)
    # What the archives need from the C library's side.
    list(APPEND host_graphics_static_paths m Threads::Threads)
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

# kit_link_graphics_statically(<executable>)
# Links the graphics libraries, and the C++ runtime, into <executable>
# statically where that is possible. Sanitizer builds keep the shared ones.
function(kit_link_graphics_statically target)
    if(MORAVEL_STATIC_GRAPHICS AND HOST_GRAPHICS_STATIC_AVAILABLE AND NOT MORAVEL_SANITIZE)
        set_target_properties(${target} PROPERTIES KIT_STATIC_GRAPHICS ON)
        target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
    endif()
endfunction()
