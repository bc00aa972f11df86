/*
 * Gives references back, deleting the object at zero, and supplies default replies: messages stay
 * unknown, types match by name.
 */
#include "platform/vstgui/CBaseObject.h"
#include <cstring>

namespace VSTGUI
{

void CBaseObject::forget()
{
    if (--nbReference == 0) delete this;
}

CMessageResult CBaseObject::notify(CBaseObject*, IdStringPtr)
{
    return kMessageUnknown;
}

bool CBaseObject::isTypeOf(IdStringPtr s) const
{
    return s && std::strcmp(s, "CBaseObject") == 0;
}

} // namespace VSTGUI
