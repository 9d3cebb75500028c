# Shared build helpers.

# Adds each listed subdirectory that has a CMakeLists.txt, so that parts of the
# tree can grow one folder at a time.
function(moravel_add_subdirectories)
    foreach(dir IN LISTS ARGN)
        if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
            add_subdirectory(${dir})
        endif()
    endforeach()
endfunction()

# moravel_add_gtest(<name> SOURCES <files...> LIBS <targets...>)
# Builds a GoogleTest executable and registers each of its cases with CTest.
function(moravel_add_gtest name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
    find_package(GTest REQUIRED)
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main Threads::Threads)
    include(GoogleTest)
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 60
        PROPERTIES TIMEOUT 300 LABELS "${ARG_LABELS}")
endfunction()

find_package(Threads REQUIRED)
