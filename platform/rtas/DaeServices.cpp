/*
 * Forwards the plug-in's requests to a table of host functions held in one process-wide pointer.
 * Each request loads that pointer, checks that the table and the needed function exist, and passes
 * the table's context along; without them it answers an error code or false. The transport reads
 * of CEffectMIDITransport go through the same table.
 */
#include "platform/rtas/DaeServices.h"
#include "platform/rtas/CEffectMIDITransport.h"

#include <atomic>

namespace
{
std::atomic<const RtasHostServices*> hostServices{nullptr};
}

void DaeServices::install(const RtasHostServices* services)
{
    // Release here pairs with acquire in installed(): a thread that sees the pointer also sees the
    // table contents written before it was stored. Only the pointer is kept, so the table must
    // outlive its installation.
    hostServices.store(services, std::memory_order_release);
}

const RtasHostServices* DaeServices::installed()
{
    return hostServices.load(std::memory_order_acquire);
}

ComponentResult DaeServices::ficGestalt(OSType selector, int32_t* answer)
{
    // The pointer is loaded once per call, so the null checks and the call use the same table even
    // if install() runs in between.
    const RtasHostServices* s = installed();
    if (s == nullptr || s->ficGestalt == nullptr) return rtasErrUnsupported;
    return s->ficGestalt(s->context, selector, answer);
}

ComponentResult DaeServices::ficSDSDispatchToken(const void* token)
{
    const RtasHostServices* s = installed();
    if (s == nullptr || s->ficSDSDispatchToken == nullptr) return rtasErrUnsupported;
    return s->ficSDSDispatchToken(s->context, token);
}

bool DaeServices::ficGetMaximumRTASQuantum(int32_t* quantum)
{
    const RtasHostServices* s = installed();
    if (s == nullptr || s->ficGetMaximumRTASQuantum == nullptr || quantum == nullptr) return false;
    *quantum = s->ficGetMaximumRTASQuantum(s->context);
    return true;
}

void* DaeServices::viewPortToNativeWindow(const RtasViewPort* port)
{
    return port != nullptr ? port->nativeWindow : nullptr;
}

bool CEffectMIDITransport::GetCurrentTempo(double* beatsPerMinute) const
{
    const RtasHostServices* s = DaeServices::installed();
    return s != nullptr && s->transportTempo != nullptr && s->transportTempo(s->context, beatsPerMinute);
}

bool CEffectMIDITransport::IsTransportPlaying(bool* running) const
{
    const RtasHostServices* s = DaeServices::installed();
    return s != nullptr && s->transportRunning != nullptr && s->transportRunning(s->context, running);
}

bool CEffectMIDITransport::GetCurrentTickPosition(int64_t* ticks) const
{
    const RtasHostServices* s = DaeServices::installed();
    return s != nullptr && s->transportPosition != nullptr && s->transportPosition(s->context, ticks);
}
