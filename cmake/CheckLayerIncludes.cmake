# The include check of a layer or floor (cmake/TevLayers.cmake): every source and header under FOLDER
# may include the project's files only from FOLDER itself and from the folders it uses, whether the
# include is written "..." or <...>. A use written "<folder>/*" allows the files directly in that
# folder and none of its subfolders. Includes of files outside the project (the standard library, the
# SDKs) are not checked.
#
# As a script: cmake -DROOT=<project> -DFOLDER=<folder> "-DUSES=<folder>;..." -P CheckLayerIncludes.cmake
# fails with the same message as configuring.

function(tev_check_layer_includes root folder uses)
    get_filename_component(root ${root} REALPATH)
    file(GLOB_RECURSE files LIST_DIRECTORIES false
        ${root}/${folder}/*.h ${root}/${folder}/*.hpp ${root}/${folder}/*.cpp ${root}/${folder}/*.c)
    set(allowed ${folder} ${uses})
    set(faults "")
    foreach(file ${files})
        file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]+[\">]")
        get_filename_component(dir ${file} DIRECTORY)
        foreach(line ${includes})
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([\"<])([^\">]+)[\">].*" "\\1" form "${line}")
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([\"<])([^\">]+)[\">].*" "\\2" included "${line}")
            # Quoted includes are looked up beside the file first, then from the root; <...> only
            # from the root (where the compiler finds them through the layer's include folder).
            if(form STREQUAL "\"" AND EXISTS ${dir}/${included})
                get_filename_component(target ${dir}/${included} REALPATH)
            elseif(EXISTS ${root}/${included})
                get_filename_component(target ${root}/${included} REALPATH)
            else()
                continue() # not one of the project's files
            endif()
            if(form STREQUAL "<")
                set(shown "<${included}>")
            else()
                set(shown "\"${included}\"")
            endif()
            file(RELATIVE_PATH relative ${root} ${target})
            if(relative MATCHES "^\\.\\./")
                continue()
            endif()
            set(ok FALSE)
            foreach(prefix ${allowed})
                if(prefix MATCHES "^(.*)/\\*$")
                    if(relative MATCHES "^${CMAKE_MATCH_1}/[^/]+$")
                        set(ok TRUE)
                    endif()
                elseif(relative MATCHES "^${prefix}/")
                    set(ok TRUE)
                endif()
            endforeach()
            if(NOT ok)
                file(RELATIVE_PATH source ${root} ${file})
                string(APPEND faults "\n  ${source} includes ${shown}")
            endif()
        endforeach()
    endforeach()
    if(faults)
        string(REPLACE ";" ", " names "${allowed}")
        message(FATAL_ERROR "Layer ${folder} may include only from ${names}:${faults}\n"
            "Move the code, or name the folder in USES of the tev_layer or tev_floor that declares "
            "${folder} if the layers really allow it.")
    endif()
endfunction()

# The layers form no cycle: a layer may not use a folder whose layer uses it back, directly or through
# others. Each declaration is recorded; a cycle stops configuring when its last layer is declared,
# naming the whole round.
function(tev_check_layer_cycles folder uses)
    set_property(GLOBAL PROPERTY TEV_LAYER_USES_${folder} "${uses}")
    set(paths "${folder}")
    set(seen "")
    while(paths)
        list(POP_FRONT paths path)
        string(REGEX REPLACE ".*>" "" last "${path}")
        get_property(next GLOBAL PROPERTY TEV_LAYER_USES_${last})
        foreach(used ${next})
            if(used STREQUAL folder)
                message(FATAL_ERROR "The layers form a cycle: ${path}>${folder} (as \"a>b\": a uses b)\n"
                    "Let one of them stop using the other: move the code, or hand the dependency in "
                    "from above (an interface the upper layer fills).")
            endif()
            if(NOT used IN_LIST seen)
                list(APPEND seen ${used})
                list(APPEND paths "${path}>${used}")
            endif()
        endforeach()
    endwhile()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    if(NOT ROOT OR NOT FOLDER)
        message(FATAL_ERROR "usage: cmake -DROOT=<project> -DFOLDER=<folder> [-DUSES=a;b] -P ${CMAKE_CURRENT_LIST_FILE}")
    endif()
    tev_check_layer_includes(${ROOT} ${FOLDER} "${USES}")
endif()
