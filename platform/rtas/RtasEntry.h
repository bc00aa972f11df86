// The entry points of an RTAS plug-in library, as the host finds them by name.
#pragma once

#include "platform/rtas/RtasHostInterface.h"

#if defined(_WIN32)
#define RTAS_EXPORT extern "C" __declspec(dllexport)
#else
#define RTAS_EXPORT extern "C" __attribute__((visibility("default")))
#endif

// Creates the plug-in (its group, with the effect types declared); null when it cannot.
RTAS_EXPORT IRtasPlugIn* NewPlugIn(const RtasHostServices* services);
// The descriptor of NewPlugIn.
RTAS_EXPORT const RtasRoutineDescriptor* _PI_GetRoutineDescriptor();
// The library opened by a Windows host (module handle) and closed again; 0 on success.
RTAS_EXPORT int32_t WinPlugInOpen(void* module);
RTAS_EXPORT int32_t WinPlugInClose(void* module);
