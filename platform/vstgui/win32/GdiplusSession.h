// GDI+ for the Win32 backend: started when the first bitmap or window needs it and shut down when
// the last one is gone, never from DllMain. Without a background thread of its own, so that a
// library unloaded with GDI+ shut down leaves no thread running in its code.
#pragma once

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

namespace VSTGUI
{

class GdiplusSession
{
  public:
    // Takes one use of GDI+, starting it when needed; false when it could not be started (then no
    // release is due).
    static bool acquire();
    static void release();
    // Uses held now (tests).
    static int users();
};

// One use of GDI+ for an object's lifetime.
class GdiplusUse
{
  public:
    GdiplusUse() : ok(GdiplusSession::acquire()) {}
    ~GdiplusUse()
    {
        if (ok) GdiplusSession::release();
    }
    GdiplusUse(const GdiplusUse&) = delete;
    GdiplusUse& operator=(const GdiplusUse&) = delete;
    bool isValid() const { return ok; }

  private:
    bool ok;
};

} // namespace VSTGUI
