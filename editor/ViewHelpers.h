// Small conversions the editor's panels share.
#pragma once

#include "editor/EditorLayout.h"
#include "platform/vstgui/CRect.h"

namespace ViewHelpers
{

// A layout rectangle as a toolkit rectangle.
inline VSTGUI::CRect toCRect(const EditorLayout::Rect& r)
{
    return VSTGUI::CRect(r.left, r.top, r.right, r.bottom);
}

// The switch state of a normalised value: value + 0.5 truncated (0 or 1 for values from 0 to 1).
inline int switchState(double value)
{
    return static_cast<int>(value + 0.5);
}

} // namespace ViewHelpers
