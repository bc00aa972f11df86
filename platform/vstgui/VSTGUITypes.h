// Basic types, enumerations and key codes of the toolkit layer, with VSTGUI 4's names and numbers.
#pragma once

#include <cstdint>

namespace VSTGUI
{

using CCoord = double;
using int32 = int32_t;
using uint32 = uint32_t;
using IdStringPtr = const char*;
using UTF8StringPtr = const char*;

// What a mouse handler tells the toolkit about the event and the ones that follow it.
enum CMouseEventResult
{
    kMouseEventNotImplemented = 0,
    kMouseEventHandled,
    kMouseEventNotHandled,
    kMouseDownEventHandledButDontNeedMovedOrUpEvents,
    kMouseMoveEventHandledButDontNeedMoreEvents,
};

enum CMessageResult
{
    kMessageUnknown = 0,
    kMessageNotified = 1,
};

enum CMouseWheelAxis
{
    kMouseWheelAxisX = 0,
    kMouseWheelAxisY,
};

enum CHoriTxtAlign
{
    kLeftText = 0,
    kCenterText,
    kRightText,
};

enum CDrawStyle
{
    kDrawStroked = 0,
    kDrawFilled,
    kDrawFilledAndStroked,
};

// The kind of native parent handed to CFrame::open.
enum PlatformType
{
    kHWND,             // Windows window handle
    kX11EmbedWindowID, // X11 window id, cast to a pointer
    kOffscreen,        // no window: an image surface (tests, screenshots)
    kDefaultNative,    // the native kind of this platform
};

// A key press as VST hosts and VSTGUI exchange it: a character, or a virtual key, plus modifiers.
struct VstKeyCode
{
    int32 character = 0;
    unsigned char virt = 0;
    unsigned char modifier = 0;
};

// Virtual keys (the numbering VST 2.4 and VST 3 hosts use as well).
enum VstVirtualKey
{
    VKEY_BACK = 1,
    VKEY_TAB,
    VKEY_CLEAR,
    VKEY_RETURN,
    VKEY_PAUSE,
    VKEY_ESCAPE,
    VKEY_SPACE,
    VKEY_NEXT,
    VKEY_END,
    VKEY_HOME,
    VKEY_LEFT,
    VKEY_UP,
    VKEY_RIGHT,
    VKEY_DOWN,
    VKEY_PAGEUP,
    VKEY_PAGEDOWN,
    VKEY_SELECT,
    VKEY_PRINT,
    VKEY_ENTER,
    VKEY_SNAPSHOT,
    VKEY_INSERT,
    VKEY_DELETE,
    VKEY_HELP,
};

enum VstModifierKey
{
    MODIFIER_SHIFT = 1 << 0,
    MODIFIER_ALTERNATE = 1 << 1,
    MODIFIER_COMMAND = 1 << 2,
    MODIFIER_CONTROL = 1 << 3,
};

} // namespace VSTGUI
