// "TEV Orose.vst": the reduced edition.
#include "bridges/common/HostCallback.h"
#include "bridges/rtas/RtasEdition.h"

const RtasEdition& rtasEdition()
{
    static const RtasEdition edition{tev::rtasReducedEdition,
                                     &tev::hostCallback<tev::rtasReducedEdition>,
                                     {rtasFourCC('O', 's', 'm', 'm'), rtasFourCC('O', 's', 'm', 's'),
                                      rtasFourCC('O', 's', 's', 's'), rtasFourCC('O', 's', 'a', 'm'),
                                      rtasFourCC('O', 's', 'a', 's')},
                                     "Tevarion\nTEV",
                                     rtasFourCC('T', 'E', 'V', 'a')};
    return edition;
}
