// The edition the bridge's unit tests build: the full edition's constants around the scripted core.
#include "bridges/common/HostCallback.h"
#include "bridges/rtas/RtasEdition.h"

namespace
{
inline constexpr tev::BridgeEdition scriptedEdition{tev::BridgeKind::rtas,         "TEV Oro",  SCRIPTED_CORE,
                                                    vstFourCC('T', 'v', 'R', '1'), "Tevarion", "Vst2Rtas"};
}

const RtasEdition& rtasEdition()
{
    static const RtasEdition edition{scriptedEdition,
                                     &tev::hostCallback<scriptedEdition>,
                                     {rtasFourCC('O', 'r', 'm', 'm'), rtasFourCC('O', 'r', 'm', 's'),
                                      rtasFourCC('O', 'r', 's', 's'), rtasFourCC('O', 'r', 'a', 'm'),
                                      rtasFourCC('O', 'r', 'a', 's')},
                                     "Tevarion\nTEV",
                                     rtasFourCC('T', 'E', 'V', 'a')};
    return edition;
}
