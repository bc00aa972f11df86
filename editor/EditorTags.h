// Tags of the editor's controls that are no host parameters, and the hover id for "none".
#pragma once

#include "core/ParameterTable.h"

namespace EditorTags
{
enum : int
{
    kNoHover = 58,     // hover id: the pointer is over no hinted control
    kInfo = 60,        // info button and about box
    kBothBypasses = 61 // the click area under the two bypass LEDs
};
} // namespace EditorTags
