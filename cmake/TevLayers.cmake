# The layers. Every library and tool of the product is built from one folder (its layer) and says
# which other folders its sources may include from:
#
#     tev_layer(<target>... USES <folder>...)
#
# in that folder's CMakeLists. The targets get an include folder of their own, build/layers/<layer>,
# that holds links to exactly their folder and the folders they use, so "core/..." is not even found
# from a file in dsp/; includes stay written from the root ("dsp/modules/OroModule.h"). The include folder is
# PUBLIC: whoever links a layer's library may include that layer's headers too. Configuring also
# reads every source and header of the folder and stops at an include of a folder it does not use
# (an include that climbs out with "../" included), naming the file and line, and at a use that
# closes a cycle of layers.
#
# Tests, benchmarks and fuzz targets are no layer: they include from the root.

include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/CheckLayerIncludes.cmake)

function(tev_layer)
    cmake_parse_arguments(L "" "" "USES" ${ARGN})
    set(targets ${L_UNPARSED_ARGUMENTS})
    if(NOT targets)
        message(FATAL_ERROR "tev_layer: name at least one target")
    endif()
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    foreach(used ${L_USES})
        if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${used})
            message(FATAL_ERROR "tev_layer(${targets}): ${used} is no folder of the project")
        endif()
    endforeach()

    tev_check_layer_includes(${PROJECT_SOURCE_DIR} ${folder} "${L_USES}")
    tev_check_layer_cycles(${folder} "${L_USES}")

    string(REPLACE "/" "_" stage_name ${folder})
    set(stage ${CMAKE_BINARY_DIR}/layers/${stage_name})
    file(MAKE_DIRECTORY ${stage})
    # Links of folders a layer no longer uses go, so that the compiler refuses them at once.
    set(record ${stage}/.links)
    if(EXISTS ${record})
        file(STRINGS ${record} previous)
        foreach(linked ${previous})
            if(NOT linked IN_LIST folder AND NOT linked IN_LIST L_USES AND IS_SYMLINK ${stage}/${linked})
                file(REMOVE ${stage}/${linked})
            endif()
        endforeach()
    endif()
    foreach(linked ${folder} ${L_USES})
        set(link ${stage}/${linked})
        if(IS_SYMLINK ${link})
            file(READ_SYMLINK ${link} points_to)
            if(points_to STREQUAL ${PROJECT_SOURCE_DIR}/${linked})
                continue()
            endif()
            file(REMOVE ${link}) # a build tree reused for sources that moved
        endif()
        get_filename_component(parent ${link} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${linked} ${link} SYMBOLIC)
    endforeach()
    string(REPLACE ";" "\n" lines "${folder};${L_USES}")
    file(WRITE ${record} "${lines}\n")

    foreach(target ${targets})
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "INTERFACE_LIBRARY")
            target_include_directories(${target} INTERFACE ${stage})
        else()
            target_include_directories(${target} PUBLIC ${stage})
        endif()
    endforeach()
endfunction()
