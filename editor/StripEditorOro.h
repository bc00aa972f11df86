// An equaliser strip ("Oro") of one channel: high, mid and low band knobs (disc: the band's gain,
// ring: its frequency step), the low and high shelf buttons, the module's on button and its LED.
// baseId is the module's on id (22 left, 23 right; 40 and 41 for the second module); the strip's ids
// are baseId + 0, 2, ..., 16. UI thread only.
#pragma once

#include "editor/StripEditor.h"

class CAnimCoaxOroCustomKnob;
class CPoweredButton;
class CPowerLED;

class StripEditorOro : public StripEditor
{
  public:
    StripEditorOro(VSTGUI::IControlListener* listener, int baseId);
    ~StripEditorOro() override;

    bool attach(VSTGUI::CFrame* frame, const VSTGUI::CPoint& origin) override;
    void detach() override;
    // The module's ids; a detached strip has no controls to touch.
    void setParameter(int id, double value) override;
    // The LED and the three buttons; the knobs have no powered state.
    void setPower(int powered) override;

    CAnimCoaxOroCustomKnob* getHighKnob() const { return highKnob; }
    CAnimCoaxOroCustomKnob* getMidKnob() const { return midKnob; }
    CAnimCoaxOroCustomKnob* getLowKnob() const { return lowKnob; }
    CPoweredButton* getLowShelfButton() const { return lowShelfButton; }
    CPoweredButton* getModuleButton() const { return moduleButton; }
    CPowerLED* getModuleLed() const { return moduleLed; }

  private:
    void dropControls();

    int baseId;
    CAnimCoaxOroCustomKnob* highKnob = nullptr;
    CAnimCoaxOroCustomKnob* midKnob = nullptr;
    CAnimCoaxOroCustomKnob* lowKnob = nullptr;
    CPoweredButton* lowShelfButton = nullptr;
    CPoweredButton* highShelfButton = nullptr;
    CPoweredButton* moduleButton = nullptr;
    CPowerLED* moduleLed = nullptr;
};
