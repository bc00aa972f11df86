// A view with a value (a float in [min, max], 0 to 1 by default), a tag, a default value and a
// listener that hears value changes and gestures. isDirty is true while the value differs from the
// one last drawn or a redraw is pending. UI thread only.
#pragma once

#include "platform/vstgui/CView.h"
#include "platform/vstgui/IControlListener.h"

namespace VSTGUI
{

class CControl : public CView
{
  public:
    CControl(const CRect& size, IControlListener* listener = nullptr, int32 tag = 0,
             CBitmap* background = nullptr);
    CControl(const CControl& other);

    // Stores val clamped to [min, max].
    virtual void setValue(float val);
    virtual float getValue() const { return value; }
    virtual void setValueNormalized(float val);
    virtual float getValueNormalized() const;
    virtual void setMin(float v) { vmin = v; }
    virtual float getMin() const { return vmin; }
    virtual void setMax(float v) { vmax = v; }
    virtual float getMax() const { return vmax; }
    float getRange() const { return vmax - vmin; }
    virtual void setOldValue(float v) { oldValue = v; }
    virtual void setDefaultValue(float v) { defaultValue = v; }
    virtual float getDefaultValue() const { return defaultValue; }
    virtual void setWheelInc(float v) { wheelInc = v; }
    virtual float getWheelInc() const { return wheelInc; }
    virtual void setTag(int32 t) { tag = t; }
    virtual int32 getTag() const { return tag; }
    virtual void setListener(IControlListener* l) { listener = l; }

    // Clamps the value to [min, max].
    virtual void bounceValue();
    // Tells the listener that the value changed.
    virtual void valueChanged();
    // Starts and ends a user gesture (listener, then the frame's editor).
    virtual void beginEdit();
    virtual void endEdit();
    bool isEditing() const { return editing > 0; }
    // A Ctrl+left press resets to the default value (with a full gesture); true when it did.
    virtual bool checkDefaultValue(CButtonState buttons);

    void setDirty(bool state = true) override;
    bool isDirty() const override;
    bool isTypeOf(IdStringPtr s) const override;

  protected:
    IControlListener* listener;
    int32 tag;
    float value = 0.f;
    float vmin = 0.f;
    float vmax = 1.f;
    float oldValue = 1.f;
    float defaultValue = 0.5f;
    float wheelInc = 0.1f;
    int32 editing = 0;
};

} // namespace VSTGUI
