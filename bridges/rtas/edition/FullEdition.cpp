// "TEV Oro.vst": the full edition.
#include "bridges/common/HostCallback.h"
#include "bridges/rtas/RtasEdition.h"

// Builds the full edition's description on the first call and returns that same object afterwards.
const RtasEdition& rtasEdition()
{
    static const RtasEdition edition =
        makeRtasEdition(tev::rtasFullEdition, &tev::hostCallback<tev::rtasFullEdition>, 'r');
    return edition;
}
