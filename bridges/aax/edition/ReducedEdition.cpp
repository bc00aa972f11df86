// "TEV Orose.aaxplugin": the reduced edition.
#include "bridges/aax/BridgeConfig.h"
#include "bridges/common/HostCallback.h"

namespace tev
{

// Fixes the shared AAX sources to the reduced edition: record and callback must name the same
// constant, or the core would get its answers from another edition than the one the bridge loads
// by.
const BridgeEdition& bridgeEdition = aaxReducedEdition;
const audioMasterCallback bridgeHostCallback = &hostCallback<aaxReducedEdition>;
const AaxDescriptionConstants aaxDescription{
    "\"com.tevarion.aax.tevorose\"",
    0x10500,
    AAX_FourCC('T', 'E', 'V', 'a'),
    AAX_FourCC('T', 'O', 'r', 'S'),
    {{1, 1, AAX_FourCC('O', 's', 'm', 'm'), AAX_FourCC('O', 's', 'a', 's')},
     {1, 2, AAX_FourCC('O', 's', 'm', 's'), AAX_FourCC('O', 's', 'a', 's')},
     {2, 2, AAX_FourCC('O', 's', 's', 's'), AAX_FourCC('O', 's', 'a', 'm')}}};

} // namespace tev
