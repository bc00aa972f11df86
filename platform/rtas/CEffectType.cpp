/*
 * Stores a type's identifiers, kind and stem formats; the last argument of DefineStemFormats has
 * no effect.
 */
#include "platform/rtas/CEffectType.h"

CEffectType::CEffectType(OSType typeID, OSType productID, int32_t, int32_t kind)
    : typeID(typeID), productID(productID), kind(kind)
{
}

void CEffectType::DefineStemFormats(int32_t input, int32_t output, int32_t)
{
    stemInput = input;
    stemOutput = output;
    AddGestalt(kTypePropertyStemFormats);
}
