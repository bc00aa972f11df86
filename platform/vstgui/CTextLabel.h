// A label with a UTF-8 text instead of the value.
#pragma once

#include "platform/vstgui/CParamDisplay.h"

namespace VSTGUI
{

class CTextLabel : public CParamDisplay
{
  public:
    CTextLabel(const CRect& size, UTF8StringPtr text = nullptr, CBitmap* background = nullptr,
               int32 style = 0);

    virtual void setText(UTF8StringPtr text);
    virtual UTF8StringPtr getText() const { return text.c_str(); }
    void draw(CDrawContext* context) override;
    bool isTypeOf(IdStringPtr s) const override;
    CBaseObject* newCopy() const override { return new CTextLabel(*this); }

  protected:
    std::string text;
};

} // namespace VSTGUI
