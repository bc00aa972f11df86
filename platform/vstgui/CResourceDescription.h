// Names a bitmap resource by number or by text. This library carries no resources of its own, so a
// CBitmap made from a description alone stays empty until a platform bitmap is given to it.
#pragma once

#include "platform/vstgui/VSTGUITypes.h"

namespace VSTGUI
{

class CResourceDescription
{
  public:
    enum Type : uint32
    {
        kIntegerType,
        kStringType,
        kUnknownType,
    };

    CResourceDescription() = default;
    CResourceDescription(int32 resourceId) : type(kIntegerType), id(resourceId) {}
    CResourceDescription(UTF8StringPtr resourceName) : type(kStringType), name(resourceName) {}

    Type type = kUnknownType;
    int32 id = 0;
    UTF8StringPtr name = nullptr;
};

} // namespace VSTGUI
