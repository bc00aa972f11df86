// A drive strip ("Sora") of one channel: drive, high-pass and output knobs, the 28 kHz, polarity,
// transformer-model and amplifier-model buttons. baseId is the channel's drive id (8 left, 9 right);
// the strip's ids are baseId + 0, 2, ..., 12. UI thread only.
#pragma once

#include "editor/StripEditor.h"

class CAnimDriveKnob;
class CAnimFreqKnob;
class CAnimGainKnob;
class CPoweredButton;

class StripEditorKelo : public StripEditor
{
  public:
    StripEditorKelo(VSTGUI::IControlListener* listener, int baseId);
    ~StripEditorKelo() override;

    bool attach(VSTGUI::CFrame* frame, const VSTGUI::CPoint& origin) override;
    void detach() override;
    // The channel's ids while attached; the other channel's ids are ignored.
    void setParameter(int id, double value) override;
    // The four buttons; the knobs have no powered state.
    void setPower(int powered) override;

    CAnimDriveKnob* getDriveKnob() const { return driveKnob; }
    CPoweredButton* getAirButton() const { return airButton; }
    CPoweredButton* getPolarityButton() const { return polarityButton; }
    CPoweredButton* getAmplifierButton() const { return amplifierButton; }

  private:
    void dropControls();

    int baseId;
    CAnimDriveKnob* driveKnob = nullptr;
    CAnimFreqKnob* highPassKnob = nullptr;
    CAnimGainKnob* outputKnob = nullptr;
    CPoweredButton* airButton = nullptr;
    CPoweredButton* transformerButton = nullptr;
    CPoweredButton* amplifierButton = nullptr;
    CPoweredButton* polarityButton = nullptr;
};
