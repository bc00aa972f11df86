// Compiled into the plug-in library itself (not an archive member), so the export is always kept.
#include "platform/aax/AAX_Exports.h"

extern "C" __attribute__((visibility("default"))) AAX_Result AAX_DescribePlugIn(AAX_ICollection* collection)
{
    if (collection == nullptr) return AAX_ERROR_NULL_OBJECT;
    return GetEffectDescriptions(collection);
}
