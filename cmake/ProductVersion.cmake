# The product's version is project(VERSION): the Debian package, its manual
# page and its AppStream release take it from there. The texts that show it
# to the user, the settings file's header and the about box, must say the
# same; configuring checks that they do, so that the two cannot drift apart.
#
# The version record among the program's resources (resources/Moravel.rdef)
# says 1.0.0: a fixed fact of the program's resources, tested byte for byte,
# and deliberately neither derived from nor checked against this one.

function(moravel_check_version_texts)
    file(GLOB sources ${PROJECT_SOURCE_DIR}/core/*.cpp ${PROJECT_SOURCE_DIR}/app/*.cpp)
    # The texts as they stand in the C++ sources, "\n" and all.
    foreach(text "set by Moravel ${PROJECT_VERSION}\\n" "Moravel V.${PROJECT_VERSION}\\n")
        set(found "")
        foreach(source IN LISTS sources)
            file(READ ${source} content)
            string(FIND "${content}" "${text}" at)
            if(NOT at EQUAL -1)
                set(found ${source})
                break()
            endif()
        endforeach()
        if(NOT found)
            message(FATAL_ERROR "No source in core/ or app/ says \"${text}\": project(VERSION) "
                "is ${PROJECT_VERSION}, and the texts that show the version must agree")
        endif()
    endforeach()
endfunction()

moravel_check_version_texts()
