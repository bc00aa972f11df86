// The main panel at the right edge of the editor: power switch and LED, channel-mode switch, the
// mid/side, Sora, "2x" and link buttons, the two channel bypass LED buttons with the click area that
// bypasses both, and the info button. It also blinks the bypass LEDs while a channel is bypassed.
// UI thread only.
#pragma once

#include "editor/StripEditor.h"

namespace VSTGUI
{
class CMovieBitmap;
}
class CTEVOnOffButton;
class CPoweredButton;
class CPoweredResizeButton;
class CBlinkLEDButton;
class CPoweredVerticalSwitch;
class CTVKickButton2;

class MainPanel : public StripEditor
{
  public:
    using StripEditor::StripEditor;
    ~MainPanel() override;

    // The 89 x 487 panel and its eleven controls at origin; false when frame is null. Callers detach
    // it first.
    bool attach(VSTGUI::CFrame* frame, const VSTGUI::CPoint& origin) override;
    void detach() override;
    // Ids 0 to 7 and 60 while attached; after a bypass, the both-bypasses area shows whether both are on.
    void setParameter(int id, double value) override;
    // The power LED and every powered control but the power and info buttons.
    void setPower(int powered) override;
    // One 100 ms step of the bypass LEDs' blink.
    virtual void blinkStep();

    CTEVOnOffButton* getPowerButton() const { return powerButton; }
    VSTGUI::CMovieBitmap* getPowerLed() const { return powerLed; }
    CPoweredVerticalSwitch* getChannelSwitch() const { return channelSwitch; }
    CPoweredButton* getMidSideButton() const { return midSideButton; }
    CPoweredResizeButton* getSoraButton() const { return soraButton; }
    CPoweredButton* getLinkButton() const { return linkButton; }
    CPoweredResizeButton* getSecondEqButton() const { return secondEqButton; }
    CBlinkLEDButton* getBypassLeft() const { return bypassLeft; }
    CBlinkLEDButton* getBypassRight() const { return bypassRight; }
    CPoweredButton* getBothBypasses() const { return bothBypasses; }
    CTVKickButton2* getInfoButton() const { return infoButton; }
    float getBlinkAlpha() const { return blinkAlpha; }
    int getPowered() const { return powered; }

  private:
    void dropControls();

    CTEVOnOffButton* powerButton = nullptr;
    VSTGUI::CMovieBitmap* powerLed = nullptr;
    CPoweredVerticalSwitch* channelSwitch = nullptr;
    CPoweredButton* midSideButton = nullptr;
    CPoweredResizeButton* soraButton = nullptr;
    CPoweredButton* linkButton = nullptr;
    CPoweredResizeButton* secondEqButton = nullptr;
    CBlinkLEDButton* bypassRight = nullptr;
    CBlinkLEDButton* bypassLeft = nullptr;
    CPoweredButton* bothBypasses = nullptr;
    CTVKickButton2* infoButton = nullptr;
    float blinkAlpha = 1.f;
    bool blinkRising = true;
    int powered = 1;
};
