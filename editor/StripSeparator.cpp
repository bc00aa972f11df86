/*
 * Sets the separator image only once the container exists, and returns false when already attached
 * or when no container could be made.
 */
#include "editor/StripSeparator.h"
#include "editor/EditorLayout.h"
#include "editor/ImageIds.h"

bool StripSeparator::attach(VSTGUI::CFrame* f, const VSTGUI::CPoint& origin)
{
    if (attached) return false;
    if (!attachContainer(f, origin,
                         VSTGUI::CPoint(EditorLayout::kSeparatorWidth, EditorLayout::kStripHeight)))
        return false;
    setBackgroundImage(ImageId::kSeparator);
    return true;
}
