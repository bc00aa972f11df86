// Mouse buttons and modifier keys of one event, as VSTGUI 4 numbers them.
#pragma once

#include "platform/vstgui/VSTGUITypes.h"

namespace VSTGUI
{

enum CButton
{
    kLButton = 1 << 1,
    kMButton = 1 << 2,
    kRButton = 1 << 3,
    kShift = 1 << 4,
    kControl = 1 << 5,
    kAlt = 1 << 6,
    kApple = 1 << 7,
    kButton4 = 1 << 8,
    kButton5 = 1 << 9,
    kDoubleClick = 1 << 10,
};

class CButtonState
{
  public:
    CButtonState(int32 s = 0) : state(s) {}

    bool isLeftButton() const { return (state & kLButton) != 0; }
    bool isRightButton() const { return (state & kRButton) != 0; }
    bool isDoubleClick() const { return (state & kDoubleClick) != 0; }
    // The buttons alone, without modifiers or the double-click flag.
    int32 getButtonState() const { return state & (kLButton | kMButton | kRButton | kButton4 | kButton5); }
    // The modifier keys alone.
    int32 getModifierState() const { return state & (kShift | kControl | kAlt | kApple); }

    operator int32() const { return state; }
    bool operator==(const CButtonState& o) const { return state == o.state; }
    bool operator!=(const CButtonState& o) const { return state != o.state; }
    CButtonState& operator|=(int32 s)
    {
        state |= s;
        return *this;
    }
    CButtonState& operator&=(int32 s)
    {
        state &= s;
        return *this;
    }

  private:
    int32 state;
};

} // namespace VSTGUI
