// What the AAX bridge's tests share: the bridge's description read in process, instances inserted as
// the test host does, and the fake core the bridge loaded beside the test binary.
#pragma once

#include "platform/aax/AAX_Exports.h"
#include "platform/aax/host/AAXHostInstance.h"
#include "tests/bridges/fixtures/FakeBridgedCore.h"

#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif
#include <memory>
#include <string>

namespace bridgetest
{

constexpr size_t configMono = 0;
constexpr size_t configMonoStereo = 1;
constexpr size_t configStereo = 2;

// The bridge's description, as a host reads it.
inline const tev::AAXHostEffect& bridgeEffect()
{
    static tev::AAXHostCollection collection;
    static bool described = GetEffectDescriptions(&collection) == AAX_SUCCESS;
    EXPECT_TRUE(described);
    return *collection.effects.front();
}

inline std::unique_ptr<tev::AAXHostInstance> insert(size_t configuration, float rate = 44100.0f)
{
    std::string error;
    auto instance = tev::AAXHostInstance::create(bridgeEffect(), configuration, rate, error);
    EXPECT_NE(instance, nullptr) << error;
    return instance;
}

// The state of the fake core the bridge loaded (the bridge and the test share its library).
inline FakeCoreState* fakeCore()
{
#if defined(_WIN32)
    // Found by its file name among the loaded modules, without a reference of its own.
    std::string name = FAKE_CORE_COPY;
    name = name.substr(name.find_last_of("/\\") + 1);
    HMODULE module = GetModuleHandleA(name.c_str());
    if (module == nullptr) return nullptr;
    auto state = reinterpret_cast<FakeCoreStateProc>(reinterpret_cast<void*>(GetProcAddress(module, "fakeCoreState")));
    return state != nullptr ? state() : nullptr;
#else
    void* handle = dlopen(FAKE_CORE_COPY, RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) return nullptr;
    auto state = reinterpret_cast<FakeCoreStateProc>(dlsym(handle, "fakeCoreState"));
    dlclose(handle); // drops only the reference taken here
    return state != nullptr ? state() : nullptr;
#endif
}

// Sends a request to the bridge as the core does (its editor's edits, size and display requests).
inline VstIntPtr coreAsks(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, float opt = 0.0f)
{
    FakeCoreState* core = fakeCore();
    return core->host(&core->record, opcode, index, value, nullptr, opt);
}

inline std::string display(AAX_IEffectParameters& parameters, const char* id, double value)
{
    AAX_CString text;
    parameters.GetParameterStringFromValue(id, value, &text, 32);
    return text.StdString();
}

} // namespace bridgetest
