// One entry of an option menu.
#pragma once

#include "platform/vstgui/CBaseObject.h"
#include <string>

namespace VSTGUI
{

// Holds a menu entry's title and enabled state; a null title is stored as an empty string, so
// getTitle returns a valid pointer, good until the title changes.
class CMenuItem : public CBaseObject
{
  public:
    explicit CMenuItem(UTF8StringPtr title = nullptr) : itemTitle(title ? title : "") {}

    UTF8StringPtr getTitle() const { return itemTitle.c_str(); }
    void setTitle(UTF8StringPtr title) { itemTitle = title ? title : ""; }
    void setEnabled(bool state) { enabled = state; }

  private:
    std::string itemTitle;
    bool enabled = true;
};

} // namespace VSTGUI
