// "TEV Oro.aaxplugin": the full edition.
#include "bridges/aax/BridgeConfig.h"
#include "bridges/common/HostCallback.h"

namespace tev
{

// Fixes the shared AAX sources to the full edition: the record, the callback instantiated on that
// same record, and the description constants are chosen together here, so changing edition means
// changing all three.
const BridgeEdition& bridgeEdition = aaxFullEdition;
const audioMasterCallback bridgeHostCallback = &hostCallback<aaxFullEdition>;
const AaxDescriptionConstants aaxDescription{
    "PLUGIN_AAX_BUNDLE",
    0x10000,
    AAX_FourCC('T', 'E', 'V', 'a'),
    AAX_FourCC('T', 'O', 'R', 'O'),
    {{1, 1, AAX_FourCC('O', 'r', 'm', 'm'), AAX_FourCC('O', 'r', 'a', 's')},
     {1, 2, AAX_FourCC('O', 'r', 'm', 's'), AAX_FourCC('O', 'r', 'a', 's')},
     {2, 2, AAX_FourCC('O', 'r', 's', 's'), AAX_FourCC('O', 'r', 'a', 'm')}}};

} // namespace tev
