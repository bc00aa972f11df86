# A stand-in project laid out as ours, with the layer declarations of the real editor/, dsp/ and
# platform/vstgui/ CMakeLists copied in, and one include added by CASE.
#
#   cmake -DROOT=<project> -DWORK=<scratch> -DCASE=<case> -DGENERATOR=<generator> -P StandIn.cmake
#
# Configure cases (the include is there before configuring; prints "refused" or "configured"):
#   editor-quoted, editor-angle (editor/ includes dsp/), lanes-modules (dsp/lanes/ includes
#   dsp/modules/), none.
# CASE build: the tree configures and builds; then, one after the other, a line is appended to a
# source and the tree is built again without configuring, and the source is put back. The build must
# refuse an include that climbs out of dsp/ into core/ (dsp/ and dsp/modules/ both refuse it),
# dsp/modules/ reached from dsp/lanes/ beside it and from the root, and the Windows backend reached
# from the X11 one, naming file and include, and pass an include of the file's own floor. Prints one line per edit and "all edits as expected" or
# "unexpected".
cmake_minimum_required(VERSION 3.22)
set(src ${WORK}/src)
set(build ${WORK}/build)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${src}/cmake)
file(COPY ${ROOT}/cmake/TevLayers.cmake ${ROOT}/cmake/CheckLayerIncludes.cmake DESTINATION ${src}/cmake)

# The declarations of a folder's CMakeLists, each target a stand-in with nothing to compile.
function(copy_declarations folder)
    file(READ ${ROOT}/${folder}/CMakeLists.txt text)
    string(REGEX MATCHALL "tev_(layer|floor)\\([^)]*\\)" calls "${text}")
    set(lists "")
    foreach(call ${calls})
        string(REGEX REPLACE "[ \t\n]+" " " call "${call}")
        if(call MATCHES "^tev_layer\\(([^)]*) USES")
            string(REPLACE " " ";" targets "${CMAKE_MATCH_1}")
            foreach(target ${targets})
                string(APPEND lists "add_custom_target(${target} ALL)\n")
            endforeach()
        endif()
        if(call MATCHES "USES ([^)]*)\\)")
            string(REPLACE " " ";" used "${CMAKE_MATCH_1}")
            foreach(u ${used})
                string(REGEX REPLACE "/\\*$" "" u ${u})
                file(MAKE_DIRECTORY ${src}/${u})
            endforeach()
        endif()
        string(APPEND lists "${call}\n")
    endforeach()
    file(WRITE ${src}/${folder}/CMakeLists.txt "${lists}")
endfunction()

foreach(file dsp/TemplateProcessor.h dsp/lanes/Lanes.h dsp/lanes/CpuFeatures.cpp dsp/filters/Filters.h
        dsp/circuits/Circuits.h dsp/modules/Modules.h dsp/modules/OroModule.h dsp/modules/Voicing.cpp
        editor/View.h core/ParameterQueue.h platform/vstgui/CFrame.h platform/vstgui/linux/CairoDrawContext.h
        platform/vstgui/offscreen/OffscreenFrame.h platform/vstgui/x11/X11Frame.cpp
        platform/vstgui/win32/GdiplusDrawContext.h)
    file(WRITE ${src}/${file} "#pragma once\n")
endforeach()
copy_declarations(dsp)
copy_declarations(editor)
copy_declarations(platform/vstgui)
file(WRITE ${src}/CMakeLists.txt "cmake_minimum_required(VERSION 3.22)\nproject(LayerStandIn NONE)\n"
    "include(cmake/TevLayers.cmake)\nadd_subdirectory(dsp)\nadd_subdirectory(editor)\n"
    "add_subdirectory(platform/vstgui)\n")

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    message("${output}")
    set(result ${result} PARENT_SCOPE)
    set(output "${output}" PARENT_SCOPE)
endfunction()

if(CASE STREQUAL "build")
    run(${CMAKE_COMMAND} -S ${src} -B ${build} -G ${GENERATOR})
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "the stand-in did not configure")
    endif()
    run(${CMAKE_COMMAND} --build ${build})
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "the stand-in did not build before the edits")
    endif()
    # file | appended include | what the refusal names (empty: the build passes)
    set(edits
        "dsp/modules/Voicing.cpp|../../core/ParameterQueue.h|may include only from"
        "dsp/lanes/CpuFeatures.cpp|../modules/OroModule.h|Layer dsp/lanes may include only from dsp/lanes:"
        "dsp/lanes/CpuFeatures.cpp|dsp/modules/OroModule.h|Layer dsp/lanes may include only from dsp/lanes:"
        "platform/vstgui/x11/X11Frame.cpp|platform/vstgui/win32/GdiplusDrawContext.h|Layer platform/vstgui/x11 may include only from"
        "dsp/lanes/CpuFeatures.cpp|dsp/lanes/Lanes.h|")
    set(verdict "all edits as expected")
    foreach(edit ${edits})
        string(REPLACE "|" ";" edit "${edit}")
        list(GET edit 0 file)
        list(GET edit 1 included)
        list(GET edit 2 layer)
        file(READ ${src}/${file} before)
        file(APPEND ${src}/${file} "#include \"${included}\"\n")
        run(${CMAKE_COMMAND} --build ${build})
        string(FIND "${output}" "${file} includes \"${included}\"" named)
        string(FIND "${output}" "${layer}" layer_named)
        if(layer AND NOT result EQUAL 0 AND named GREATER -1 AND layer_named GREATER -1)
            message("${file} + \"${included}\": refused")
        elseif(NOT layer AND result EQUAL 0)
            message("${file} + \"${included}\": built")
        else()
            message("${file} + \"${included}\": unexpected (build result ${result})")
            set(verdict "unexpected")
        endif()
        file(WRITE ${src}/${file} "${before}")
    endforeach()
    message("${verdict}")
    return()
endif()

if(CASE STREQUAL "editor-quoted")
    file(WRITE ${src}/editor/Breach.cpp "#include \"editor/View.h\"\n#include \"dsp/TemplateProcessor.h\"\n")
elseif(CASE STREQUAL "editor-angle")
    file(WRITE ${src}/editor/Breach.cpp "#include <vector>\n#include <dsp/TemplateProcessor.h>\n")
elseif(CASE STREQUAL "lanes-modules")
    file(WRITE ${src}/dsp/lanes/Breach.h "#include \"dsp/lanes/Lanes.h\"\n#include \"dsp/modules/Modules.h\"\n")
elseif(NOT CASE STREQUAL "none")
    message(FATAL_ERROR "unknown CASE ${CASE}")
endif()
run(${CMAKE_COMMAND} -S ${src} -B ${build} -G ${GENERATOR})
if(result EQUAL 0)
    message("configured")
else()
    message("refused")
endif()
