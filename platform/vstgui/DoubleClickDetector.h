// Turns a second press of the same button, soon and near the first, into a double-click
// (kDoubleClick in the button state). Backends without native double-clicks use it.
#pragma once

#include "platform/vstgui/CButtonState.h"
#include "platform/vstgui/CPoint.h"
#include <cstdint>

namespace VSTGUI
{

class DoubleClickDetector
{
  public:
    static constexpr uint64_t kMaxIntervalMs = 400; // the usual desktop double-click time
    static constexpr CCoord kMaxDistance = 4;       // pixels in either direction

    // Returns buttons with kDoubleClick added when this press completes a double-click.
    CButtonState onMouseDown(const CPoint& where, const CButtonState& buttons, uint64_t timeMs);

  private:
    bool havePrevious = false;
    CPoint previousWhere;
    int32 previousButton = 0;
    uint64_t previousTime = 0;
};

} // namespace VSTGUI
