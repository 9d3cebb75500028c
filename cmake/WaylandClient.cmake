# The libraries of the Wayland display backend, as the one target
# `host_wayland`: libwayland-client, its cursor themes' reader, libxkbcommon
# and libdecor (title bars where the compositor draws none), and the client
# side of the protocols it speaks, generated from wayland-protocols'
# descriptions with wayland-scanner at build time.
# Debian ships no static archives of these libraries, so they are linked as
# shared ones, also into the program.

find_package(PkgConfig REQUIRED)
pkg_check_modules(HOST_WAYLAND REQUIRED wayland-client wayland-cursor xkbcommon libdecor-0)
pkg_get_variable(WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
pkg_get_variable(WAYLAND_SCANNER wayland-scanner wayland_scanner)
if(NOT WAYLAND_PROTOCOLS_DIR OR NOT WAYLAND_SCANNER)
    message(FATAL_ERROR "The Wayland backend needs wayland-protocols and wayland-scanner "
        "(Debian packages wayland-protocols and libwayland-dev)")
endif()

set(wayland_protocols
    stable/xdg-shell/xdg-shell.xml
    stable/viewporter/viewporter.xml
    unstable/xdg-decoration/xdg-decoration-unstable-v1.xml
    staging/xdg-activation/xdg-activation-v1.xml
    staging/fractional-scale/fractional-scale-v1.xml)
set(wayland_generated_dir ${CMAKE_BINARY_DIR}/wayland-protocols)
file(MAKE_DIRECTORY ${wayland_generated_dir})
set(wayland_protocol_sources "")
foreach(protocol IN LISTS wayland_protocols)
    get_filename_component(name ${protocol} NAME_WE)
    set(xml ${WAYLAND_PROTOCOLS_DIR}/${protocol})
    set(header ${wayland_generated_dir}/${name}-client-protocol.h)
    set(code ${wayland_generated_dir}/${name}-protocol.c)
    add_custom_command(OUTPUT ${header}
        COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${header}
        DEPENDS ${xml} VERBATIM)
    add_custom_command(OUTPUT ${code}
        COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${code}
        DEPENDS ${xml} ${header} VERBATIM)
    list(APPEND wayland_protocol_sources ${header} ${code})
endforeach()

add_library(host_wayland_protocols STATIC ${wayland_protocol_sources})
set_target_properties(host_wayland_protocols PROPERTIES LINKER_LANGUAGE C
    POSITION_INDEPENDENT_CODE ON)
target_include_directories(host_wayland_protocols SYSTEM PUBLIC ${wayland_generated_dir}
    ${HOST_WAYLAND_INCLUDE_DIRS})

add_library(host_wayland INTERFACE)
target_include_directories(host_wayland SYSTEM INTERFACE ${HOST_WAYLAND_INCLUDE_DIRS})
target_link_libraries(host_wayland INTERFACE host_wayland_protocols ${HOST_WAYLAND_LINK_LIBRARIES})
