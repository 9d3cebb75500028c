# Shared build helpers.

# moravel_add_gtest(<name> SOURCES <files...> LIBS <targets...> LABELS <labels...>)
# Builds a GoogleTest executable and registers each of its cases with CTest,
# with the labels given. The target `tests_<label>` (see tests/) builds every
# test executable of a label.
function(moravel_add_gtest name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
    foreach(label IN LISTS ARG_LABELS)
        set_property(GLOBAL APPEND PROPERTY MORAVEL_TESTS_LABELLED_${label} ${name})
        set_property(GLOBAL APPEND PROPERTY MORAVEL_TEST_LABELS ${label})
    endforeach()
    find_package(GTest REQUIRED)
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main Threads::Threads)
    include(GoogleTest)
    # No test reaches the developer's own accessibility bus: those that
    # need one start their own and say so in their programs' environment.
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 60
        PROPERTIES TIMEOUT 300 LABELS "${ARG_LABELS}" ENVIRONMENT "NO_AT_BRIDGE=1")
endfunction()

find_package(Threads REQUIRED)
