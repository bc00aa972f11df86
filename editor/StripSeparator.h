// The narrow panel between the left and the right channel's strips. UI thread only.
#pragma once

#include "editor/StripEditor.h"

class StripSeparator : public StripEditor
{
  public:
    using StripEditor::StripEditor;
    // A 13 x 448 container with the separator image at origin.
    bool attach(VSTGUI::CFrame* frame, const VSTGUI::CPoint& origin) override;
};
