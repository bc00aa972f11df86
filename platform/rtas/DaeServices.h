// The host libraries as a plug-in reaches them: DAE's gestalt, token dispatch and maximum real-time
// quantum, DigiExt's view-port conversion, and the transport. The host's services arrive with
// NewPlugIn; before that every service is missing.
#pragma once

#include "platform/rtas/RtasTypes.h"

class DaeServices
{
  public:
    // The host's services for this library (kept by pointer; null removes them).
    static void install(const RtasHostServices* services);
    static const RtasHostServices* installed();

    // _FicGestalt@8; rtasErrUnsupported when the host offers none.
    static ComponentResult ficGestalt(OSType selector, int32_t* answer);
    // _FicSDSDispatchToken@4.
    static ComponentResult ficSDSDispatchToken(const void* token);
    // "_FicGetMaximumRTASQuantum@0" loaded from "DAE.DLL"; false when the library or entry is missing.
    static bool ficGetMaximumRTASQuantum(int32_t* quantum);
    // DigiExt: the native window behind a view port (null for a null port).
    static void* viewPortToNativeWindow(const RtasViewPort* port);
};
