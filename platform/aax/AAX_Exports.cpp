// Compiled into the plug-in library itself (not an archive member), so the export is always kept.
#include "platform/aax/AAX_Exports.h"

#if defined(_WIN32)
#define AAX_EXPORT __declspec(dllexport)
#else
#define AAX_EXPORT __attribute__((visibility("default")))
#endif

extern "C" AAX_EXPORT AAX_Result AAX_DescribePlugIn(AAX_ICollection* collection)
{
    if (collection == nullptr) return AAX_ERROR_NULL_OBJECT;
    return GetEffectDescriptions(collection);
}
