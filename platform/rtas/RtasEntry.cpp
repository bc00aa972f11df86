/*
 * Creates the plug-in for the host and ties the host's services to the library's life: NewPlugIn
 * installs them, WinPlugInClose removes them.
 */
#include "platform/rtas/RtasEntry.h"
#include "platform/rtas/CEffectGroup.h"
#include "platform/rtas/DaeServices.h"

#include <new>

RTAS_EXPORT IRtasPlugIn* NewPlugIn(const RtasHostServices* services)
{
    // Services go in first, so creating and initializing the group can already use them.
    DaeServices::install(services);
    CEffectGroup* group = CreatePlugInGroup();
    if (group == nullptr) return nullptr;
    group->Initialize();
    return group;
}

RTAS_EXPORT const RtasRoutineDescriptor* _PI_GetRoutineDescriptor()
{
    static const RtasRoutineDescriptor descriptor{1, &NewPlugIn};
    return &descriptor;
}

RTAS_EXPORT int32_t WinPlugInOpen(void*)
{
    return 0;
}

RTAS_EXPORT int32_t WinPlugInClose(void*)
{
    DaeServices::install(nullptr);
    return 0;
}
