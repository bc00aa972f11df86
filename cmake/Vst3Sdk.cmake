# The VST3 SDK subset the core uses (component scaffolding, parameters, update handler, plug views),
# compiled from the sources Debian's juce-modules-source-data ships.
set(TEV_VST3_SDK_DIR "/usr/share/juce/modules/juce_audio_processors/format_types/VST3_SDK"
    CACHE PATH "Root of the VST3 SDK sources (pluginterfaces, base, public.sdk)")
if(NOT EXISTS "${TEV_VST3_SDK_DIR}/pluginterfaces/base/funknown.h")
    message(FATAL_ERROR "VST3 SDK sources not found in ${TEV_VST3_SDK_DIR}; run scripts/bootstrap")
endif()

add_library(vst3sdk STATIC
    ${TEV_VST3_SDK_DIR}/base/source/fobject.cpp
    ${TEV_VST3_SDK_DIR}/base/source/updatehandler.cpp
    ${TEV_VST3_SDK_DIR}/base/source/fstring.cpp
    ${TEV_VST3_SDK_DIR}/base/source/fdebug.cpp
    ${TEV_VST3_SDK_DIR}/base/source/baseiids.cpp
    ${TEV_VST3_SDK_DIR}/base/thread/source/flock.cpp
    ${TEV_VST3_SDK_DIR}/pluginterfaces/base/funknown.cpp
    ${TEV_VST3_SDK_DIR}/pluginterfaces/base/coreiids.cpp
    ${TEV_VST3_SDK_DIR}/pluginterfaces/base/ustring.cpp
    ${TEV_VST3_SDK_DIR}/public.sdk/source/vst/vsteditcontroller.cpp
    ${TEV_VST3_SDK_DIR}/public.sdk/source/vst/vstparameters.cpp
    ${TEV_VST3_SDK_DIR}/public.sdk/source/vst/vstcomponentbase.cpp
    ${TEV_VST3_SDK_DIR}/public.sdk/source/vst/vstinitiids.cpp
    ${TEV_VST3_SDK_DIR}/public.sdk/source/common/pluginview.cpp
)
target_include_directories(vst3sdk SYSTEM PUBLIC ${TEV_VST3_SDK_DIR})
target_compile_definitions(vst3sdk PUBLIC RELEASE=1)
set_target_properties(vst3sdk PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_compile_options(vst3sdk PRIVATE -w)
if(WIN32)
    target_link_libraries(vst3sdk PUBLIC ole32)
else()
    find_package(Threads REQUIRED)
    target_link_libraries(vst3sdk PUBLIC Threads::Threads)
endif()
