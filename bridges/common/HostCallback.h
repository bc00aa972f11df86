// The VST 2.4 host callback both bridges hand to the core's entry point: the only way the core
// reaches its host.
#pragma once

#include "bridges/common/BridgeEdition.h"
#include "platform/vst2/Vst2Abi.h"

namespace tev
{

// One capability the bridges answer to audioMasterCanDo; the table ends with a negative answer.
struct HostCapability
{
    const char* name;
    VstIntPtr answer; // 1 yes, 0 don't know or no, -1 ends the table
};

// The ordered capability table of a bridge, closed by its terminator.
const HostCapability* hostCanDoTable(BridgeKind kind);

// audioMasterCanDo: the answer of the first entry named exactly text; 0 at the terminator (whose
// name is never compared) or for a null text.
VstIntPtr searchHostCanDoTable(const HostCapability* table, const char* text);

// Answers one request of a core as the given edition's bridge: through the record's core host when
// resvd1 holds one, else as a callback without a core host. Never fails; unknown opcodes answer 0, and
// so does a request whose handling threw (nothing is thrown into the core).
VstIntPtr answerHostRequest(const BridgeEdition& edition, AEffect* effect, VstInt32 opcode, VstInt32 index,
                            VstIntPtr value, void* ptr, float opt) noexcept;

// hostCallback of one edition, as an entry point takes it: hostCallback<aaxFullEdition>.
template <const BridgeEdition& edition>
VstIntPtr VSTCALLBACK hostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                   float opt)
{
    return answerHostRequest(edition, effect, opcode, index, value, ptr, opt);
}

} // namespace tev
