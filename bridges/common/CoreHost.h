// What a bridge's core host offers the host callback: the requests whose answers depend on the
// bridge's own state. The core finds its host through the record's resvd1.
#pragma once

#include "platform/vst2/Vst2Abi.h"

namespace tev
{

// Implemented by GantryAudioProcessor (AAX) and CPluginWrapper (RTAS). Called on whatever thread the
// core calls its host from: implementations only read fields and set atomic flags, or pass the request
// on to their owner.
class CoreHost
{
  public:
    virtual ~CoreHost() = default;

    // audioMasterAutomate with a value from 0 to 1.
    virtual void coreAutomate(VstInt32 index, float value) = 0;
    // audioMasterAutomate with any other value (the AAX bridge ignores it, the RTAS bridge locks the
    // parameter).
    virtual void coreAutomateOutOfRange(VstInt32 index, float value) = 0;
    // audioMasterIdle.
    virtual void coreIdle() = 0;
    // audioMasterGetTime: the time information the core may read.
    virtual VstTimeInfo* coreTimeInfo() = 0;
    // audioMasterSizeWindow; the answer the core gets.
    virtual VstIntPtr coreSizeWindow(VstInt32 width, VstInt32 height) = 0;
    // audioMasterGetSampleRate and audioMasterGetBlockSize.
    virtual VstIntPtr coreSampleRate() = 0;
    virtual VstIntPtr coreBlockSize() = 0;
    // audioMasterUpdateDisplay.
    virtual void coreUpdateDisplay() = 0;
};

// Ties a record to its core host (after the entry point returned): resvd1 holds the host's address at
// full pointer width.
inline void attachCoreHost(AEffect* effect, CoreHost* host)
{
    if (effect != nullptr) effect->resvd1 = reinterpret_cast<VstIntPtr>(host);
}

// The core host of a record, or null for a null record or one not yet attached.
inline CoreHost* coreHostOf(const AEffect* effect)
{
    return effect != nullptr ? reinterpret_cast<CoreHost*>(effect->resvd1) : nullptr;
}

} // namespace tev
