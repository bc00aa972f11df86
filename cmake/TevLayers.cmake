# The layers. Every library and tool of the product is built from one folder (its layer) and says
# which other folders its sources may include from:
#
#     tev_layer(<target>... USES <folder>...)
#
# in that folder's CMakeLists. The targets get an include folder of their own, build/layers/<layer>,
# that holds links to exactly their folder and the folders they use, so "core/..." is not even found
# from a file in dsp/; includes stay written from the root ("dsp/modules/OroModule.h"). The include folder is
# the layer's alone: linking a layer's library does not hand its folders on, so a layer that includes
# another's headers names that folder in USES. Configuring also reads every source and header of the
# folder and stops at an include of a folder it does not use, in either form ("..." or <...>, one
# that climbs out with "../" included), naming the file, and at a use that closes a cycle of layers;
# every build reads the folder again when one of its files changed, before its targets compile, and
# fails the same way. Inside a layer, tev_floor gives a subfolder its own narrower set (dsp/'s lanes,
# filters, circuits and modules; the toolkit's backends), checked the same way.
#
# Tests, benchmarks and fuzz targets are no layer: they include from the root.

include_guard(GLOBAL)
set(TEV_CHECK_LAYER_INCLUDES ${CMAKE_CURRENT_LIST_DIR}/CheckLayerIncludes.cmake)
include(${TEV_CHECK_LAYER_INCLUDES})

# The checks of a layer or floor at its declaration: its uses are folders, its includes stay in them,
# and they close no cycle. The include check runs again at every build in which a file of the folder
# changed, before the targets compile (an edit does not configure again).
function(tev_check_folder caller folder uses targets)
    set(folders "")
    foreach(used ${uses})
        string(REGEX REPLACE "/\\*$" "" used_folder ${used})
        if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${used_folder})
            message(FATAL_ERROR "${caller}: ${used} is no folder of the project")
        endif()
        list(APPEND folders ${used_folder})
    endforeach()
    tev_check_layer_includes(${PROJECT_SOURCE_DIR} ${folder} "${uses}")
    tev_check_layer_cycles(${folder} "${folders}")

    string(REPLACE "/" "_" name ${folder})
    set(stamp ${CMAKE_BINARY_DIR}/layers/${name}.checked)
    file(GLOB_RECURSE files LIST_DIRECTORIES false
        ${PROJECT_SOURCE_DIR}/${folder}/*.h ${PROJECT_SOURCE_DIR}/${folder}/*.hpp
        ${PROJECT_SOURCE_DIR}/${folder}/*.cpp ${PROJECT_SOURCE_DIR}/${folder}/*.c)
    string(REPLACE ";" "$<SEMICOLON>" uses_argument "${uses}")
    add_custom_command(OUTPUT ${stamp}
        COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DFOLDER=${folder} "-DUSES=${uses_argument}"
                -P ${TEV_CHECK_LAYER_INCLUDES}
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS ${files} ${TEV_CHECK_LAYER_INCLUDES}
        COMMENT "Checking the includes of ${folder}"
        VERBATIM)
    add_custom_target(tev_layer_check_${name} DEPENDS ${stamp})
    foreach(target ${targets})
        add_dependencies(${target} tev_layer_check_${name})
    endforeach()
endfunction()

function(tev_layer)
    cmake_parse_arguments(L "" "" "USES" ${ARGN})
    set(targets ${L_UNPARSED_ARGUMENTS})
    if(NOT targets)
        message(FATAL_ERROR "tev_layer: name at least one target")
    endif()
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    tev_check_folder("tev_layer(${targets})" ${folder} "${L_USES}" "${targets}")
    set_property(DIRECTORY PROPERTY TEV_LAYER_TARGETS ${targets})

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

    # The include folder is the layer's own: linking a library hands its users none of its folders
    # (a header-only library gets none at all), so each layer reaches only what it declares.
    foreach(target ${targets})
        get_target_property(type ${target} TYPE)
        if(NOT type MATCHES "^(INTERFACE_LIBRARY|UTILITY)$")
            target_include_directories(${target} PRIVATE ${stage})
        endif()
    endforeach()
endfunction()

# A floor: a subfolder of a layer that may include only from itself and the folders it names (floors
# of the same layer or the layer's own uses), so that the layer's lower folders do not reach into its
# upper ones. "<layer>/*" names the files directly in the layer's folder, none of its subfolders. The
# sources stay in the layer's targets; configuring and building check the includes as a layer's.
#
#     tev_floor(<subfolder> USES <folder>...)
#
# in the layer's CMakeLists after its tev_layer, the subfolder written from the root ("dsp/lanes").
function(tev_floor floor)
    cmake_parse_arguments(F "" "" "USES" ${ARGN})
    file(RELATIVE_PATH layer ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    if(NOT floor MATCHES "^${layer}/" OR NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${floor})
        message(FATAL_ERROR "tev_floor(${floor}): no folder inside ${layer}")
    endif()
    get_property(targets DIRECTORY PROPERTY TEV_LAYER_TARGETS)
    if(NOT targets)
        message(FATAL_ERROR "tev_floor(${floor}): declare the layer (tev_layer) first")
    endif()
    tev_check_folder("tev_floor(${floor})" ${floor} "${F_USES}" "${targets}")
endfunction()
