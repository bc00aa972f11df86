#pragma once

#include "platform/vstgui/CControl.h"
#include <string>

// The about box: a translucent panel over the editor with the product, its version, the maker, the
// VST credit and the effect's latency. A left click toggles its value and reports tag 60, which the
// editor takes as the request to hide it. UI thread only.
class CInfo : public VSTGUI::CControl
{
  public:
    static constexpr VSTGUI::int32 kTag = 60;

    CInfo(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener);
    CInfo(const CInfo& other) = default;
    ~CInfo() override;

    bool isTypeOf(VSTGUI::IdStringPtr s) const override;
    VSTGUI::CBaseObject* newCopy() const override;
    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;

    // Shows the latency (the normalised value of parameter 59, in seconds) and its sample count.
    void setLatency(float seconds);
    const std::string& getLatencyText() const { return latencyText; }

  private:
    // Not cut to a fixed field: "120 samples" at 10 ms or more is longer than 29 characters.
    std::string latencyText = "Latency: 2.72 ms, 120 samples";
};
