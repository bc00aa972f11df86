/*
 * Counts the users of GDI+ in one locked session: the first acquire starts the library, the
 * release that brings the count to zero shuts it down, and a failed start leaves the count alone.
 */
#include "platform/vstgui/win32/GdiplusSession.h"
#include <mutex>

namespace VSTGUI
{

namespace
{
struct Session
{
    std::mutex lock;
    int users = 0;
    ULONG_PTR token = 0;
    ULONG_PTR hookToken = 0;
    Gdiplus::GdiplusStartupOutput output{};
};

Session& session()
{
    static Session s;
    return s;
}
} // namespace

bool GdiplusSession::acquire()
{
    Session& s = session();
    std::lock_guard<std::mutex> guard(s.lock);
    if (s.users == 0)
    {
        Gdiplus::GdiplusStartupInput input;
        input.SuppressBackgroundThread = TRUE;
        if (Gdiplus::GdiplusStartup(&s.token, &input, &s.output) != Gdiplus::Ok) return false;
        // With the background thread suppressed, GDI+ needs its notification hook called after
        // startup; release unhooks with the same hookToken before the shutdown.
        if (s.output.NotificationHook) s.output.NotificationHook(&s.hookToken);
    }
    ++s.users;
    return true;
}

void GdiplusSession::release()
{
    Session& s = session();
    std::lock_guard<std::mutex> guard(s.lock);
    if (s.users == 0 || --s.users > 0) return;
    if (s.output.NotificationUnhook) s.output.NotificationUnhook(s.hookToken);
    Gdiplus::GdiplusShutdown(s.token);
    s.token = s.hookToken = 0;
}

int GdiplusSession::users()
{
    Session& s = session();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.users;
}

} // namespace VSTGUI
