# JUCE 7 from Debian's juce-modules-source-data, compiled once per build tree into one static library
# (tev_juce) for the AAX bridge: the audio processor, its timer and message thread. No plug-in hosting
# formats, no web browser, no curl; the system's zlib, libpng, libjpeg and freetype (on Windows: zlib
# from libz-mingw-w64-dev, libpng and libjpeg from Debian's sources, cmake/DebianImageLibs.cmake).
set(TEV_JUCE_MODULES_DIR /usr/share/juce/modules CACHE PATH "JUCE modules folder")
set(TEV_JUCE_MODULES juce_core juce_events juce_data_structures juce_graphics juce_gui_basics juce_gui_extra
    juce_audio_basics juce_audio_processors)

if(NOT EXISTS ${TEV_JUCE_MODULES_DIR}/juce_core/juce_core.h)
    message(STATUS "JUCE modules not found in ${TEV_JUCE_MODULES_DIR}: the AAX bridge is not built")
    return()
endif()

if(WIN32)
    # Debian has zlib for mingw-w64 but libpng and libjpeg only as source: built here (once per tree).
    include(DebianImageLibs)
    if(TEV_IMAGE_LIBS_MISSING)
        message(STATUS "Not found for the Windows JUCE build: ${TEV_IMAGE_LIBS_MISSING} (scripts/bootstrap "
            "fetches them): the AAX bridge is not built")
        return()
    endif()
else()
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(TEV_JUCE_FREETYPE REQUIRED IMPORTED_TARGET freetype2)
    find_package(ZLIB REQUIRED)
    find_package(PNG REQUIRED)
    find_package(JPEG REQUIRED)
    find_package(X11 REQUIRED)
endif()
find_package(Threads REQUIRED)

set(TEV_JUCE_WRAPPER_DIR ${CMAKE_BINARY_DIR}/juce-modules)
set(TEV_JUCE_SOURCES)
foreach(module ${TEV_JUCE_MODULES})
    set(wrapper ${TEV_JUCE_WRAPPER_DIR}/${module}.cpp)
    file(CONFIGURE OUTPUT ${wrapper} CONTENT "#include <${module}/${module}.cpp>\n")
    list(APPEND TEV_JUCE_SOURCES ${wrapper})
endforeach()

add_library(tev_juce STATIC ${TEV_JUCE_SOURCES})
target_include_directories(tev_juce SYSTEM PUBLIC ${TEV_JUCE_MODULES_DIR})
set(TEV_JUCE_DEFINITIONS
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
    JUCE_STANDALONE_APPLICATION=0
    JUCE_DONT_DECLARE_PROJECTINFO=1
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_PLUGINHOST_VST=0
    JUCE_PLUGINHOST_VST3=0
    JUCE_PLUGINHOST_AU=0
    JUCE_PLUGINHOST_LADSPA=0
    JUCE_PLUGINHOST_LV2=0
    JUCE_PLUGINHOST_ARA=0
    JUCE_USE_XRANDR=0
    JUCE_USE_XINERAMA=0
    JUCE_USE_XSHM=0
    JUCE_USE_XRENDER=0
    JUCE_USE_XCURSOR=0
    JUCE_INCLUDE_ZLIB_CODE=0
    JUCE_INCLUDE_PNGLIB_CODE=0
    JUCE_INCLUDE_JPEGLIB_CODE=0
    JUCE_CHECK_MEMORY_LEAKS=0
    JUCE_LOG_ASSERTIONS=0)
foreach(module ${TEV_JUCE_MODULES})
    list(APPEND TEV_JUCE_DEFINITIONS JUCE_MODULE_AVAILABLE_${module}=1)
endforeach()
target_compile_definitions(tev_juce PUBLIC ${TEV_JUCE_DEFINITIONS} $<$<NOT:$<CONFIG:Debug>>:NDEBUG>)
# JUCE stays inside the bridge library: nothing of it is exported.
set_target_properties(tev_juce PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
target_compile_options(tev_juce PRIVATE -w)
if(WIN32)
    # The Win32 libraries JUCE's Windows code calls into (mingw-w64 has no #pragma comment(lib)).
    target_link_libraries(tev_juce PUBLIC tev_png tev_jpeg tev_zlib Threads::Threads
        gdi32 user32 kernel32 comdlg32 winmm ws2_32 version imm32 ole32 oleaut32 uuid rpcrt4 shlwapi
        shell32 advapi32 wininet dxgi)
else()
    target_link_libraries(tev_juce PUBLIC PkgConfig::TEV_JUCE_FREETYPE ZLIB::ZLIB PNG::PNG JPEG::JPEG X11::X11
        Threads::Threads ${CMAKE_DL_LIBS} rt)
endif()
