#pragma once

#include "platform/vstgui/VSTGUITypes.h"

// Second base of the controls that follow the effect's Power switch. Unpowered (0, the state after
// construction) they show their off look and most ignore the mouse; any other value is powered.
// Callers follow setPowered with setDirty(true). UI thread only.
class CPoweredControl
{
  public:
    virtual ~CPoweredControl() = default;
    // Stores the powered state only.
    virtual void setPowered(VSTGUI::int32 state) { powered = state; }
    VSTGUI::int32 getPowered() const { return powered; }
    bool isPowered() const { return powered != 0; }

  protected:
    VSTGUI::int32 powered = 0;
};
