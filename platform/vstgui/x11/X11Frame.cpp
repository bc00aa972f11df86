/*
 * Puts a frame in a child window of the host's X11 window, draws it with cairo and feeds it mouse,
 * keyboard, focus and clipboard events. The constructor finds or opens the calling thread's
 * connection, creates the window and its surfaces, and lists the frame last, once all of that has
 * worked. That same thread must then keep calling pumpAll, which hands queued events to
 * handleEvent and so to the frame's callback, and afterwards paints what has become invalid.
 * Invalid areas gather in one rectangle under invalidLock; updateWindow draws it into an image in
 * memory and copies that to the window. The registry, under its own lock, ties threads,
 * connections and frames together and holds the clipboard text they share. When the host's window
 * takes ours with it, window becomes 0 and the methods that need it return early.
 */
#include "platform/vstgui/x11/X11Frame.h"
#include "platform/vstgui/linux/CairoDrawContext.h"
#include "platform/vstgui/GenericTextEdit.h"
#include "platform/vstgui/IPlatformFrameCallback.h"
#include "platform/os/posix/XErrorTrap.h"
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <algorithm>
#include <chrono>
#include <cairo-xlib.h>
#include <cairo.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace VSTGUI
{

namespace
{
// One connection to the X server per thread that opens frames: a frame is pumped and drawn only on
// the thread that opened it, over a display no other thread uses, so the host need not have called
// XInitThreads and two editors idled on two threads never share Xlib's or cairo's state.
struct Connection
{
    Display* display = nullptr;
    // The key connectionOf searches by; a thread has at most one connection in the registry.
    std::thread::id owner;
    // Changed under the registry lock. A frame enters at the end of a successful constructor and
    // leaves at the start of its destructor, so a failed frame is not listed here.
    std::vector<X11Frame*> frames;
    int pumping = 0; // pumps of the owner thread running: they close the display when it empties
};

struct Registry
{
    std::mutex lock; // the lists and the clipboard text; never held across X requests or callbacks
    std::vector<Connection*> connections;
    std::string clipboard; // what our windows hand out while one of them owns CLIPBOARD
};

// Never destroyed: a frame may outlive static destruction in a host that unloads late.
Registry& registry()
{
    static Registry* r = new Registry;
    return *r;
}

// The caller must hold the registry lock: this walks the shared list, and the mutex is not
// recursive, so it cannot take the lock itself.
Connection* connectionOf(std::thread::id thread)
{
    for (Connection* c : registry().connections)
        if (c->owner == thread) return c;
    return nullptr;
}

// Runs f with X errors counted instead of ending the process; true when none occurred.
template <typename F> bool withoutXErrors(Display* d, F f)
{
    return tev::XErrorTrap::run(d, f);
}

// X reports the state as it was just before the event, so a press does not yet contain its own
// button and a release still does. That is why handleEvent takes only the modifiers from here for
// those two and adds the button itself.
CButtonState stateFromX(unsigned int s)
{
    int32 b = 0;
    if (s & Button1Mask) b |= kLButton;
    if (s & Button2Mask) b |= kMButton;
    if (s & Button3Mask) b |= kRButton;
    if (s & ShiftMask) b |= kShift;
    if (s & ControlMask) b |= kControl;
    if (s & Mod1Mask) b |= kAlt;
    return CButtonState(b);
}

// Gives 0 for the wheel and extra buttons, so or-ing the result into a state adds nothing.
int32 buttonFromX(unsigned int button)
{
    switch (button)
    {
    case 1:
        return kLButton;
    case 2:
        return kMButton;
    case 3:
        return kRButton;
    default:
        return 0;
    }
}

VstKeyCode keyFromX(XKeyEvent& ev)
{
    VstKeyCode key;
    char buffer[16] = {};
    KeySym sym = 0;
    // The buffer gets Latin-1 bytes without a terminating zero; n says how many are valid.
    int n = XLookupString(&ev, buffer, sizeof(buffer), &sym, nullptr);
    if (ev.state & ShiftMask) key.modifier |= MODIFIER_SHIFT;
    if (ev.state & ControlMask) key.modifier |= MODIFIER_CONTROL;
    if (ev.state & Mod1Mask) key.modifier |= MODIFIER_ALTERNATE;
    switch (sym)
    {
    case XK_BackSpace:
        key.virt = VKEY_BACK;
        break;
    case XK_Tab:
    // Shift+Tab usually arrives as this keysym; the shift modifier set above is what tells it from
    // a plain Tab.
    case XK_ISO_Left_Tab:
        key.virt = VKEY_TAB;
        break;
    case XK_Return:
        key.virt = VKEY_RETURN;
        break;
    case XK_KP_Enter:
        key.virt = VKEY_ENTER;
        break;
    case XK_Escape:
        key.virt = VKEY_ESCAPE;
        break;
    case XK_space:
        key.virt = VKEY_SPACE;
        key.character = ' ';
        break;
    case XK_End:
        key.virt = VKEY_END;
        break;
    case XK_Home:
        key.virt = VKEY_HOME;
        break;
    case XK_Left:
        key.virt = VKEY_LEFT;
        break;
    case XK_Up:
        key.virt = VKEY_UP;
        break;
    case XK_Right:
        key.virt = VKEY_RIGHT;
        break;
    case XK_Down:
        key.virt = VKEY_DOWN;
        break;
    case XK_Page_Up:
        key.virt = VKEY_PAGEUP;
        break;
    case XK_Page_Down:
        key.virt = VKEY_PAGEDOWN;
        break;
    case XK_Delete:
        key.virt = VKEY_DELETE;
        break;
    case XK_Insert:
        key.virt = VKEY_INSERT;
        break;
    default:
        // Such a keysym is the code point plus 0x1000000, so 0x1000416 gives 0x416. The order of
        // the tests matters further down: with Control held, C yields the byte 3, which fails the
        // test for 32 and above, and the keysym 0x63 then supplies the letter c.
        if (sym >= 0x1000100 && sym <= 0x110ffff) // keysyms that carry a Unicode code point
            key.character = static_cast<int32>(sym - 0x1000000);
        else if (sym == XK_EuroSign)
            key.character = 0x20ac;
        else if (n == 1 && static_cast<unsigned char>(buffer[0]) >= 32)
            key.character = static_cast<unsigned char>(buffer[0]);
        else if (sym >= 0x20 && sym <= 0xff)
            key.character = static_cast<int32>(sym);
        break;
    }
    return key;
}

// False asks the server to create the atom when it does not exist yet, so a name no client has
// used so far still gets a valid atom.
Atom atom(Display* d, const char* name)
{
    return XInternAtom(d, name, False);
}

// Looks through the connections of all threads, because window ids are valid across the whole
// server and a frame of another thread may own the clipboard.
bool isOurWindow(Window w)
{
    std::lock_guard<std::mutex> lock(registry().lock);
    // A frame that has lost its window reports 0, which equals None; the test of w keeps such a
    // frame from matching a selection without an owner.
    for (Connection* c : registry().connections)
        for (X11Frame* f : c->frames)
            if (w != None && reinterpret_cast<Window>(f->getPlatformRepresentation()) == w) return true;
    return false;
}

// Returns a copy, so the caller can send the text to the server after the lock is released.
std::string clipboardText()
{
    std::lock_guard<std::mutex> lock(registry().lock);
    return registry().clipboard;
}

// Hands our clipboard text to another client that asked for it.
void answerSelectionRequest(Display* d, const XSelectionRequestEvent& request)
{
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = d;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    // None tells the requestor that we refuse. It stays so unless one of the branches below has
    // written the data.
    reply.property = None;
    const Atom utf8 = atom(d, "UTF8_STRING");
    const Atom targets = atom(d, "TARGETS");
    // Old clients may leave the property out; the convention is then to store the answer under the
    // name of the target.
    const Atom property = request.property == None ? request.target : request.property;
    const std::string text = clipboardText();
    // The requestor's window belongs to another client and may vanish at any time, so writing to
    // it can raise an X error.
    withoutXErrors(d,
                   [&]
                   {
                       if (request.selection != atom(d, "CLIPBOARD")) return;
                       if (request.target == targets)
                       {
                           const Atom offered[] = {targets, utf8};
                           // Xlib expects data of format 32 as an array of long, even where long
                           // has 64 bits. Atom is an unsigned long, so the array can be passed as
                           // it is.
                           XChangeProperty(d, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                                           reinterpret_cast<const unsigned char*>(offered), 2);
                           reply.property = property;
                       }
                       else if (request.target == utf8)
                       {
                           XChangeProperty(d, request.requestor, property, utf8, 8, PropModeReplace,
                                           reinterpret_cast<const unsigned char*>(text.data()),
                                           static_cast<int>(text.size()));
                           reply.property = property;
                       }
                   });
    // Sent for a refusal too, otherwise the requestor would wait until it gives up.
    withoutXErrors(d, [&] { XSendEvent(d, request.requestor, False, 0, reinterpret_cast<XEvent*>(&reply)); });
}
} // namespace

namespace
{
// The calling thread's connection, opened with its first frame; null when there is no X server.
Connection* connectionOfThisThread()
{
    const std::thread::id self = std::this_thread::get_id();
    {
        std::lock_guard<std::mutex> lock(registry().lock);
        if (Connection* c = connectionOf(self)) return c;
    }
    // Opened without the lock because connecting can take a while. No second connection for this
    // thread can slip in meanwhile, since entries with its id are added only by the thread itself.
    Display* d = XOpenDisplay(nullptr);
    if (!d) return nullptr;
    auto* c = new Connection{d, self, {}};
    std::lock_guard<std::mutex> lock(registry().lock);
    registry().connections.push_back(c);
    return c;
}

// Closes c once it has no frames and no pump of its thread is running. Takes the registry lock.
void closeIfUnused(Connection* c)
{
    {
        std::lock_guard<std::mutex> lock(registry().lock);
        // When a callback closes the last frame in the middle of a pump, the pump still reads from
        // this display. It therefore stays open here, and the pump calls this function again when
        // it ends.
        if (!c->frames.empty() || c->pumping > 0) return;
        auto& all = registry().connections;
        // Taken off the list under the same lock as the test, so nobody can find c while its
        // display is being closed below.
        all.erase(std::remove(all.begin(), all.end(), c), all.end());
    }
    XCloseDisplay(c->display);
    delete c;
}
} // namespace

// On failure the object still exists, with window and display at 0, so callers must check for a
// window before they rely on it.
X11Frame::X11Frame(IPlatformFrameCallback* cb, const CRect& size, unsigned long parent) : IPlatformFrame(cb)
{
    if (parent == 0) return;
    Connection* c = connectionOfThisThread();
    if (!c) return;
    Display* d = c->display;
    // X refuses windows with a side of zero, so a size of 0 by 0 becomes 1 by 1.
    frameSize = CRect(0, 0, std::max(1.0, size.getWidth()), std::max(1.0, size.getHeight()));
    Window created = 0;
    bool ok = withoutXErrors(d,
                             [&]
                             {
                                 XSetWindowAttributes attributes{};
                                 // StructureNotifyMask brings the DestroyNotify by which the frame
                                 // learns that its window is gone.
                                 attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask |
                                                         PointerMotionMask | EnterWindowMask |
                                                         LeaveWindowMask | KeyPressMask | KeyReleaseMask |
                                                         StructureNotifyMask | FocusChangeMask;
                                 // Without a background the server leaves exposed areas as they
                                 // are instead of filling them, which avoids a flash before the
                                 // back buffer is copied.
                                 attributes.background_pixmap = None;
                                 created = XCreateWindow(d, static_cast<Window>(parent), 0, 0,
                                                         static_cast<unsigned>(frameSize.getWidth()),
                                                         static_cast<unsigned>(frameSize.getHeight()), 0,
                                                         CopyFromParent, InputOutput, CopyFromParent,
                                                         CWEventMask | CWBackPixmap, &attributes);
                                 XMapWindow(d, created);
                             });
    // Must be set before createSurfaces, which reads it.
    display = d;
    // From here on the window can vanish with the host's at any moment: every request on it is guarded.
    if (!ok || created == 0 || !withoutXErrors(d, [&] { createSurfaces(created); }))
    {
        withoutXErrors(d,
                       [&]
                       {
                           destroySurfaces();
                           if (created) XDestroyWindow(d, created);
                       });
        // Makes the destructor return at once. It must not use the display, because the next line
        // may close it.
        display = nullptr;
        closeIfUnused(c);
        return;
    }
    window = created;
    // Marks the whole frame, so the first pumpAll paints everything.
    invalid = frameSize;
    std::lock_guard<std::mutex> lock(registry().lock);
    // Comes last, so a pump finds only frames whose window and surfaces are ready.
    c->frames.push_back(this);
}

X11Frame::~X11Frame()
{
    if (!display) return;
    Connection* c = nullptr;
    {
        std::lock_guard<std::mutex> lock(registry().lock);
        for (Connection* candidate : registry().connections)
        {
            auto& frames = candidate->frames;
            auto it = std::find(frames.begin(), frames.end(), this);
            if (it == frames.end()) continue;
            frames.erase(it);
            c = candidate;
            break;
        }
    }
    // The host may have destroyed its window, and ours with it, without our having seen it yet.
    withoutXErrors(display,
                   [&]
                   {
                       destroySurfaces();
                       if (window) XDestroyWindow(display, static_cast<Window>(window));
                   });
    // Must follow the requests above, as it may close the display they use.
    if (c) closeIfUnused(c);
}

// Needs display and frameSize set, and must run inside withoutXErrors. The window comes as an
// argument because the constructor calls this before it has set the member.
bool X11Frame::createSurfaces(unsigned long target)
{
    Display* d = display;
    XWindowAttributes wa;
    if (!XGetWindowAttributes(d, static_cast<Window>(target), &wa)) return false;
    int w = static_cast<int>(frameSize.getWidth()), h = static_cast<int>(frameSize.getHeight());
    windowSurface = cairo_xlib_surface_create(d, static_cast<Window>(target), wa.visual, w, h);
    // Has the same size and origin as the window, so an area has the same coordinates in both.
    backBuffer = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    // The back buffer's pixels (xRGB in 32 bits) go to a true-colour window of depth 24 as they are.
    const Visual* v = wa.visual;
    directVisual = wa.depth == 24 && v && v->c_class == TrueColor && v->red_mask == 0xff0000 &&
                           v->green_mask == 0xff00 && v->blue_mask == 0xff
                       ? wa.visual
                       : nullptr;
    return true;
}

// Clears both pointers so that a second call does nothing. Callers wrap it in withoutXErrors,
// since releasing the window's surface can send requests for a window that no longer exists.
void X11Frame::destroySurfaces()
{
    if (windowSurface) cairo_surface_destroy(windowSurface);
    if (backBuffer) cairo_surface_destroy(backBuffer);
    windowSurface = backBuffer = nullptr;
}

bool X11Frame::setSize(const CRect& rect)
{
    if (!window || rect.getWidth() < 1 || rect.getHeight() < 1) return false;
    // Keeps the size and drops the position: a rect of 10, 20, 410, 320 gives a frame of 0, 0,
    // 400, 300.
    frameSize = CRect(0, 0, rect.getWidth(), rect.getHeight());
    Display* d = display;
    const bool resized = withoutXErrors(d,
                                        [&]
                                        {
                                            XResizeWindow(d, static_cast<Window>(window),
                                                          static_cast<unsigned>(frameSize.getWidth()),
                                                          static_cast<unsigned>(frameSize.getHeight()));
                                            // Both surfaces have a fixed size and are made anew.
                                            // The new back buffer holds none of the old picture,
                                            // hence the full repaint below.
                                            destroySurfaces();
                                            createSurfaces(window);
                                        });
    if (!resized)
    {
        forgetWindow(); // gone with the host's window
        return false;
    }
    std::lock_guard<std::mutex> lock(invalidLock);
    // Replaces the old area instead of adding to it, because that area could reach beyond a frame
    // that has just become smaller.
    invalid = frameSize;
    return true;
}

// Leaves display set and the frame listed: the destructor still needs both to take the frame out
// and perhaps close the connection.
void X11Frame::forgetWindow()
{
    withoutXErrors(display, [&] { destroySurfaces(); });
    window = 0;
}

bool X11Frame::getSize(CRect& rect) const
{
    rect = frameSize;
    return true;
}

bool X11Frame::getCurrentMousePosition(CPoint& where) const
{
    // Ask the server: after the pointer has left the window the last event's position is stale, and
    // the editor's hover hints must see the pointer outside.
    where = mouse;
    if (!window) return true;
    Display* d = display;
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    Bool onScreen = False;
    // Coordinates are relative to the window and can be negative or beyond its size. If the
    // request fails or the pointer is on another screen, the position of the last event stands.
    if (withoutXErrors(d,
                       [&]
                       {
                           onScreen = XQueryPointer(d, static_cast<Window>(window), &root, &child, &rootX,
                                                    &rootY, &x, &y, &mask);
                       }) &&
        onScreen)
        where = CPoint(x, y);
    return true;
}

// Unlike the position, this is the state of the last mouse event and costs no request to the
// server.
bool X11Frame::getCurrentMouseButtons(CButtonState& b) const
{
    b = buttons;
    return true;
}

// Records the area and sends nothing to the server; the painting happens in the next updateWindow.
// Since there is one rectangle for all areas, two distant corners are repainted together with what
// lies between them.
bool X11Frame::invalidRect(const CRect& rect)
{
    CRect r(rect);
    // Rounds to whole pixels first and then clips to the frame, so the copy to the window works
    // with integral coordinates inside both surfaces.
    r.makeIntegral().bound(frameSize);
    std::lock_guard<std::mutex> lock(invalidLock);
    invalid.unite(r);
    return true;
}

bool X11Frame::setKeyboardFocus()
{
    if (!window) return false;
    Display* d = display;
    // The server raises an error when the window is not viewable yet, for instance while the
    // host's window is hidden; the result is then false.
    return withoutXErrors(d, [&]
                          { XSetInputFocus(d, static_cast<Window>(window), RevertToParent, CurrentTime); });
}

// Carries the window id in the pointer's value, not an address; it is null without a window.
void* X11Frame::getPlatformRepresentation() const
{
    return reinterpret_cast<void*>(window);
}

IPlatformTextEdit* X11Frame::createPlatformTextEdit(IPlatformTextEditCallback* textEdit)
{
    return new GenericTextEdit(textEdit, this);
}

bool X11Frame::setClipboardText(const std::string& text)
{
    if (!window) return IPlatformFrame::setClipboardText(text);
    Display* d = display;
    const Atom clipboard = atom(d, "CLIPBOARD");
    {
        std::lock_guard<std::mutex> lock(registry().lock);
        // Stored before ownership is claimed, so that a request arriving right afterwards finds
        // the new text. Other clients get it through SelectionRequest events, that is, while the
        // frames are being pumped.
        registry().clipboard = text;
    }
    withoutXErrors(d, [&] { XSetSelectionOwner(d, clipboard, window, CurrentTime); });
    // Setting the owner has no reply of its own, so the server is asked who owns the selection
    // now.
    return XGetSelectionOwner(d, clipboard) == window;
}

bool X11Frame::getClipboardText(std::string& text)
{
    if (!window) return IPlatformFrame::getClipboardText(text);
    Display* d = display;
    const Atom clipboard = atom(d, "CLIPBOARD");
    const Window owner = XGetSelectionOwner(d, clipboard);
    if (owner == None) return false;
    // Our own text is read directly. Asking through the server would make this thread wait for an
    // answer that it could itself give only by pumping.
    if (isOurWindow(owner))
    {
        text = clipboardText();
        return true;
    }
    // Ask the owner and wait a moment for its answer: a paste is a single short exchange, and the
    // other events stay queued for the next pump.
    const Atom utf8 = atom(d, "UTF8_STRING");
    const Atom property = atom(d, "TEV_CLIPBOARD");
    XConvertSelection(d, clipboard, utf8, property, window, CurrentTime);
    XFlush(d);
    XEvent ev;
    bool answered = false;
    // Up to 100 tries with 5 ms between them, so an owner that does not answer holds up the thread
    // for about half a second.
    for (int waited = 0; waited < 500 && !answered; waited += 5)
    {
        answered = XCheckTypedWindowEvent(d, window, SelectionNotify, &ev);
        if (!answered) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // An answer without a property means that the owner could not supply the text as UTF-8.
    if (!answered || ev.xselection.property == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, remaining = 0;
    unsigned char* data = nullptr;
    bool ok = false;
    withoutXErrors(d,
                   [&]
                   {
                       // The length counts units of 32 bits, so up to 262144 bytes are read. True
                       // deletes the property once it has been read to its end.
                       ok = XGetWindowProperty(d, window, property, 0, 65536, True, AnyPropertyType, &type,
                                               &format, &items, &remaining, &data) == Success;
                   });
    // Owners that send large data in pieces answer with the type INCR, which fails this test, and
    // the call returns false.
    if (ok && data && format == 8 && type == utf8)
        text.assign(reinterpret_cast<const char*>(data), items);
    else
        ok = false;
    if (data) XFree(data);
    return ok;
}

void X11Frame::updateWindow()
{
    CRect area;
    {
        std::lock_guard<std::mutex> lock(invalidLock);
        if (!window || invalid.isEmpty() || !backBuffer) return;
        area = invalid;
        // Cleared before drawing and under the same lock as the copy, so an area invalidated while
        // the views draw is kept for the next update.
        invalid = CRect();
    }
    {
        CairoDrawContext context(backBuffer);
        context.beginDraw();
        context.setClipRect(area);
        context.setFillColor(kBlackCColor);
        // Covers the old pixels, which would otherwise show wherever the views leave the area
        // unpainted.
        context.drawRect(area, kDrawFilled);
        frame->platformDrawRect(&context, area);
        context.endDraw();
    }
    // The host may destroy its window before it closes the editor: an error here must not end the host.
    withoutXErrors(display,
                   [&]
                   {
                       // Cairo requires a flush before the pixels of an image surface are read
                       // directly, as the branch below does.
                       cairo_surface_flush(backBuffer);
                       if (directVisual)
                       {
                           // One plain image request: cairo's route through shared memory costs a
                           // segment's set-up at every paint after a resize.
                           const int w = cairo_image_surface_get_width(backBuffer);
                           const int h = cairo_image_surface_get_height(backBuffer);
                           // Wraps the back buffer's memory without copying it; the stride tells
                           // Xlib how far apart the rows are.
                           XImage* image = XCreateImage(
                               display, static_cast<Visual*>(directVisual), 24, ZPixmap, 0,
                               reinterpret_cast<char*>(cairo_image_surface_get_data(backBuffer)),
                               static_cast<unsigned>(w), static_cast<unsigned>(h), 32,
                               cairo_image_surface_get_stride(backBuffer));
                           if (image)
                           {
                               const int x = static_cast<int>(area.left), y = static_cast<int>(area.top);
                               XPutImage(display, static_cast<Window>(window), DefaultGC(display, DefaultScreen(display)),
                                         image, x, y, x, y, static_cast<unsigned>(area.getWidth()),
                                         static_cast<unsigned>(area.getHeight()));
                               // XDestroyImage also frees the pixels it points to, and these
                               // belong to cairo. Without this line the back buffer would be left
                               // with freed memory.
                               image->data = nullptr; // the back buffer's
                               XDestroyImage(image);
                               return;
                           }
                       }
                       // Reached when the window's format differs from the back buffer's or no
                       // image could be made; cairo then converts the pixels.
                       cairo_t* cr = cairo_create(windowSurface);
                       cairo_rectangle(cr, area.left, area.top, area.getWidth(), area.getHeight());
                       cairo_clip(cr);
                       // Copies the pixels as they are instead of blending them with what the
                       // window shows.
                       cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
                       cairo_set_source_surface(cr, backBuffer, 0, 0);
                       cairo_paint(cr);
                       cairo_destroy(cr);
                       cairo_surface_flush(windowSurface);
                   });
}

void X11Frame::handleEvent(XEvent& ev)
{
    switch (ev.type)
    {
    case DestroyNotify:
        // Gone with the host's window: nothing more to draw or destroy.
        if (ev.xdestroywindow.window == window) forgetWindow();
        break;
    case Expose:
        // The event gives a position and a size, CRect takes edges: x 10 and width 30 become left
        // 10 and right 40.
        invalidRect(CRect(ev.xexpose.x, ev.xexpose.y, ev.xexpose.x + ev.xexpose.width,
                          ev.xexpose.y + ev.xexpose.height));
        break;
    case ButtonPress:
    {
        mouse = CPoint(ev.xbutton.x, ev.xbutton.y);
        // Buttons already held are dropped, so a right press with Shift and the left button down
        // is reported as Shift and right alone.
        CButtonState mods(stateFromX(ev.xbutton.state).getModifierState());
        unsigned int b = ev.xbutton.button;
        // X delivers a wheel notch as a button press. It leaves before the code below, so it
        // neither changes buttons nor counts towards a double click.
        if (b >= 4 && b <= 7)
        {
            // Wheel notches: 4 up, 5 down, 6 left, 7 right.
            float distance = (b == 4 || b == 6) ? 1.f : -1.f;
            frame->platformOnMouseWheel(mouse, b <= 5 ? kMouseWheelAxisY : kMouseWheelAxisX, distance, mods);
            break;
        }
        CButtonState state(mods | buttonFromX(b));
        // Uses the server's time stamp of the press, so a slow or irregular pump does not distort
        // the interval between two clicks.
        state = doubleClicks.onMouseDown(mouse, state, ev.xbutton.time);
        buttons = state;
        CPoint p(mouse);
        frame->platformOnMouseDown(p, state);
        break;
    }
    case ButtonRelease:
    {
        // The release that follows a wheel notch; the press has already done the work.
        if (ev.xbutton.button >= 4) break;
        mouse = CPoint(ev.xbutton.x, ev.xbutton.y);
        CButtonState state(stateFromX(ev.xbutton.state).getModifierState() | buttonFromX(ev.xbutton.button));
        buttons = CButtonState(state.getModifierState());
        CPoint p(mouse);
        frame->platformOnMouseUp(p, state);
        break;
    }
    case MotionNotify:
    {
        mouse = CPoint(ev.xmotion.x, ev.xmotion.y);
        buttons = stateFromX(ev.xmotion.state);
        CPoint p(mouse);
        frame->platformOnMouseMoved(p, buttons);
        break;
    }
    case EnterNotify:
    {
        mouse = CPoint(ev.xcrossing.x, ev.xcrossing.y);
        buttons = stateFromX(ev.xcrossing.state);
        CPoint p(mouse);
        // Entering is reported as a move, so hover states are right before the pointer moves
        // inside the window.
        frame->platformOnMouseMoved(p, buttons);
        break;
    }
    case LeaveNotify:
    {
        // Grabs also produce crossing events while the pointer stays where it is; passing them on
        // would tell the views that the mouse had left.
        if (ev.xcrossing.mode != NotifyNormal) break;
        mouse = CPoint(ev.xcrossing.x, ev.xcrossing.y);
        CPoint p(mouse);
        frame->platformOnMouseExited(p, stateFromX(ev.xcrossing.state));
        break;
    }
    case FocusOut:
        // The focus went to another window (not one inside ours, nor a grab's passing change).
        if (ev.xfocus.mode == NotifyNormal && ev.xfocus.detail != NotifyInferior &&
            ev.xfocus.detail != NotifyPointer)
            frame->platformOnActivate(false);
        break;
    case SelectionRequest:
        answerSelectionRequest(display, ev.xselectionrequest);
        break;
    case KeyPress:
    {
        VstKeyCode key = keyFromX(ev.xkey);
        frame->platformOnKeyDown(key);
        break;
    }
    case KeyRelease:
    {
        VstKeyCode key = keyFromX(ev.xkey);
        frame->platformOnKeyUp(key);
        break;
    }
    default:
        break;
    }
}

// Handles the waiting events first, so that one paint covers the changes they all cause.
int X11Frame::pumpAll()
{
    return pump(true);
}

// Leaves the invalid areas recorded; they are painted by a later pumpAll or updateWindow.
int X11Frame::pumpEvents()
{
    return pump(false);
}

int X11Frame::pump(bool repaint)
{
    Connection* c = nullptr;
    {
        std::lock_guard<std::mutex> lock(registry().lock);
        c = connectionOf(std::this_thread::get_id());
        if (!c) return 0; // no frame was opened on this thread: other threads' frames are theirs to pump
        // A count and not a flag, because a callback may start another pump on this thread, and
        // the inner one must not close the display the outer one is using.
        ++c->pumping;
    }
    // Takes the frame of window (or of every window when 0) that is still open, with a reference held
    // so that a callback may close it.
    auto framesOf = [c](unsigned long window)
    {
        // The result is a copy, so the lock is free again before callbacks run, and they may open
        // or close frames without disturbing the caller's loop.
        std::vector<X11Frame*> found;
        std::lock_guard<std::mutex> lock(registry().lock);
        for (X11Frame* f : c->frames)
            if (window == 0 || f->window == window)
            {
                f->remember();
                found.push_back(f);
            }
        return found;
    };
    Display* d = c->display;
    int handled = 0;
    // Asked anew after each event, as handling one can cause more; XPending also sends out
    // requests still waiting in Xlib's buffer.
    while (XPending(d) > 0)
    {
        XEvent ev;
        XNextEvent(d, &ev);
        // Events still queued for a window whose frame is gone match no frame and are dropped.
        for (X11Frame* f : framesOf(ev.xany.window))
        {
            f->handleEvent(ev);
            f->forget();
            ++handled;
        }
    }
    for (X11Frame* f : repaint ? framesOf(0) : std::vector<X11Frame*>())
    {
        bool open = false;
        {
            std::lock_guard<std::mutex> lock(registry().lock);
            open = std::find(c->frames.begin(), c->frames.end(), f) != c->frames.end();
        }
        // Runs without the registry lock, since the drawing callback may call functions that take
        // it.
        if (open) f->updateWindow();
        f->forget();
    }
    {
        std::lock_guard<std::mutex> lock(registry().lock);
        // Must come before closeIfUnused, which leaves the connection open while the count is
        // above zero.
        --c->pumping;
    }
    // May delete c, so neither c nor d can be used after this.
    closeIfUnused(c);
    return handled;
}

// Counts the frames of all threads, including those that have lost their window but are not
// destroyed yet.
int X11Frame::count()
{
    std::lock_guard<std::mutex> lock(registry().lock);
    int n = 0;
    for (Connection* c : registry().connections)
        n += static_cast<int>(c->frames.size());
    return n;
}

} // namespace VSTGUI
