// "TEV Oro.vst": the full edition.
#include "bridges/common/HostCallback.h"
#include "bridges/rtas/RtasEdition.h"

const RtasEdition& rtasEdition()
{
    static const RtasEdition edition{tev::rtasFullEdition,
                                     &tev::hostCallback<tev::rtasFullEdition>,
                                     {rtasFourCC('O', 'r', 'm', 'm'), rtasFourCC('O', 'r', 'm', 's'),
                                      rtasFourCC('O', 'r', 's', 's'), rtasFourCC('O', 'r', 'a', 'm'),
                                      rtasFourCC('O', 'r', 'a', 's')},
                                     "Tevarion\nTEV",
                                     rtasFourCC('T', 'E', 'V', 'a')};
    return edition;
}
