# A stand-in project laid out as ours, with the layer declarations of the real editor/, dsp/ and
# platform/vstgui/ CMakeLists copied in, and one include added by CASE.
#
#   cmake -DROOT=<project> -DWORK=<scratch> -DCASE=<case> -DGENERATOR=<generator> -P StandIn.cmake
#
# Configure cases (the include is there before configuring; prints "refused" or "configured"):
#   editor-quoted, editor-angle (editor/ includes dsp/), lanes-modules (dsp/lanes/ includes
#   dsp/modules/), none.
# Build cases (the tree configures and builds, then one line is appended to a source and the tree is
# built again without configuring; prints "refused" or "built"):
#   build-climbing (dsp/modules/ climbs out into core/), build-relative and build-root (dsp/lanes/
#   includes dsp/modules/ beside it and from the root), build-backends (the X11 backend includes the
#   Windows one), build-none (an include of the file's own floor).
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
endfunction()

if(CASE MATCHES "^build-")
    if(CASE STREQUAL "build-climbing")
        set(edit dsp/modules/Voicing.cpp "#include \"../../core/ParameterQueue.h\"")
    elseif(CASE STREQUAL "build-relative")
        set(edit dsp/lanes/CpuFeatures.cpp "#include \"../modules/OroModule.h\"")
    elseif(CASE STREQUAL "build-root")
        set(edit dsp/lanes/CpuFeatures.cpp "#include \"dsp/modules/OroModule.h\"")
    elseif(CASE STREQUAL "build-backends")
        set(edit platform/vstgui/x11/X11Frame.cpp "#include \"platform/vstgui/win32/GdiplusDrawContext.h\"")
    elseif(CASE STREQUAL "build-none")
        set(edit dsp/lanes/CpuFeatures.cpp "#include \"dsp/lanes/Lanes.h\"")
    else()
        message(FATAL_ERROR "unknown CASE ${CASE}")
    endif()
    run(${CMAKE_COMMAND} -S ${src} -B ${build} -G ${GENERATOR})
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "the stand-in did not configure")
    endif()
    run(${CMAKE_COMMAND} --build ${build})
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "the stand-in did not build before the edit")
    endif()
    list(GET edit 0 file)
    list(GET edit 1 line)
    file(APPEND ${src}/${file} "${line}\n")
    run(${CMAKE_COMMAND} --build ${build})
    if(result EQUAL 0)
        message("built")
    else()
        message("refused")
    endif()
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
