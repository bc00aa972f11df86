// The edition the bridge's unit tests build: the full edition's constants around the scripted core,
// which lies beside the test program as a core lies beside its bridge.
#include "bridges/common/HostCallback.h"
#include "bridges/rtas/RtasEdition.h"

namespace
{
inline constexpr tev::BridgeEdition scriptedEdition{
    tev::BridgeKind::rtas,         "TEV Oro",  SCRIPTED_CORE_NAME,
    vstFourCC('T', 'v', 'R', '1'), "Tevarion", "Vst2Rtas"};
}

const RtasEdition& rtasEdition()
{
    static const RtasEdition edition =
        makeRtasEdition(scriptedEdition, &tev::hostCallback<scriptedEdition>, 'r');
    return edition;
}
