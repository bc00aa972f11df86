// "TEV Orose.vst": the reduced edition.
#include "bridges/common/HostCallback.h"
#include "bridges/rtas/RtasEdition.h"

// Builds the reduced edition's description once, on the first call; a binary can link just one
// rtasEdition().
const RtasEdition& rtasEdition()
{
    static const RtasEdition edition =
        makeRtasEdition(tev::rtasReducedEdition, &tev::hostCallback<tev::rtasReducedEdition>, 's');
    return edition;
}
