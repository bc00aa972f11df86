# Configures a stand-in project laid out as ours, with the layer declarations of the real editor/ and
# dsp/ CMakeLists copied in, and one include added by CASE: configuring must refuse a breach and pass
# the tree without one. Prints "refused" or "configured" after the configure output.
#
#   cmake -DROOT=<project> -DWORK=<scratch> -DCASE=<case> -DGENERATOR=<generator> -P ConfigureRefuses.cmake
#
# CASE: editor-quoted, editor-angle (editor/ includes dsp/), lanes-modules (dsp/lanes/ includes
# dsp/modules/), none.
cmake_minimum_required(VERSION 3.22)
set(src ${WORK}/src)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${src}/cmake)
file(COPY ${ROOT}/cmake/TevLayers.cmake ${ROOT}/cmake/CheckLayerIncludes.cmake DESTINATION ${src}/cmake)

# The declarations of a folder's CMakeLists, each target a header-only stand-in.
function(copy_declarations folder)
    file(READ ${ROOT}/${folder}/CMakeLists.txt text)
    string(REGEX MATCHALL "tev_(layer|floor)\\([^)]*\\)" calls "${text}")
    set(lists "")
    foreach(call ${calls})
        string(REGEX REPLACE "[ \t\n]+" " " call "${call}")
        if(call MATCHES "^tev_layer\\(([^)]*) USES")
            string(REPLACE " " ";" targets "${CMAKE_MATCH_1}")
            foreach(target ${targets})
                string(APPEND lists "add_library(${target} INTERFACE)\n")
            endforeach()
        endif()
        if(call MATCHES "USES ([^)]*)\\)")
            string(REPLACE " " ";" used "${CMAKE_MATCH_1}")
            foreach(u ${used})
                file(MAKE_DIRECTORY ${src}/${u})
            endforeach()
        endif()
        string(APPEND lists "${call}\n")
    endforeach()
    file(WRITE ${src}/${folder}/CMakeLists.txt "${lists}")
endfunction()

foreach(header dsp/TemplateProcessor.h dsp/lanes/Lanes.h dsp/filters/Filters.h dsp/circuits/Circuits.h
        dsp/modules/Modules.h editor/View.h)
    file(WRITE ${src}/${header} "#pragma once\n")
endforeach()
copy_declarations(dsp)
copy_declarations(editor)
file(WRITE ${src}/CMakeLists.txt "cmake_minimum_required(VERSION 3.22)\nproject(LayerStandIn NONE)\n"
    "include(cmake/TevLayers.cmake)\nadd_subdirectory(dsp)\nadd_subdirectory(editor)\n")

if(CASE STREQUAL "editor-quoted")
    file(WRITE ${src}/editor/Breach.cpp "#include \"editor/View.h\"\n#include \"dsp/TemplateProcessor.h\"\n")
elseif(CASE STREQUAL "editor-angle")
    file(WRITE ${src}/editor/Breach.cpp "#include <vector>\n#include <dsp/TemplateProcessor.h>\n")
elseif(CASE STREQUAL "lanes-modules")
    file(WRITE ${src}/dsp/lanes/Breach.h "#include \"dsp/lanes/Lanes.h\"\n#include \"dsp/modules/Modules.h\"\n")
elseif(NOT CASE STREQUAL "none")
    message(FATAL_ERROR "unknown CASE ${CASE}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -S ${src} -B ${WORK}/build -G ${GENERATOR}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
message("${output}")
if(result EQUAL 0)
    message("configured")
else()
    message("refused")
endif()
