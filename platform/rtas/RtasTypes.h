// The plain records and codes of our RTAS plug-in layer, shared by the plug-in side (the library a
// bridge links) and the host side (rtashost): four-character codes, result codes, rectangles, chunks,
// view ports, MIDI events and the host's services. Both sides are built from these headers by one
// compiler, so the records cross the library boundary unchanged.
#pragma once

#include <cstdint>

typedef uint32_t OSType;
typedef int32_t ComponentResult;

// A four-character code as a 32-bit integer, first character in the most significant byte.
constexpr OSType rtasFourCC(char a, char b, char c, char d)
{
    return (static_cast<OSType>(static_cast<unsigned char>(a)) << 24) |
           (static_cast<OSType>(static_cast<unsigned char>(b)) << 16) |
           (static_cast<OSType>(static_cast<unsigned char>(c)) << 8) |
           static_cast<OSType>(static_cast<unsigned char>(d));
}

constexpr ComponentResult noErr = 0;
constexpr ComponentResult rtasErrUnsupported = -7000;
constexpr ComponentResult rtasErrNoMemory = -7001;

// Effect-type kinds as a process learns them from its type.
constexpr int32_t kEffectKindAudioSuite = 1;
constexpr int32_t kEffectKindRTAS = 3;

// Stem formats of an effect type.
constexpr int32_t kStemFormatMono = 0;
constexpr int32_t kStemFormatStereo = 1;
// The type property that declaring stem formats adds.
constexpr int32_t kTypePropertyStemFormats = 29;

// The most samples one signal of a process may carry.
constexpr uint32_t kMaxSignalSamples = 65536;

// A rectangle in 16-bit coordinates, in the library's field order.
struct Rect16
{
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
};

// A chunk as the host hands it: a 56-byte header whose first field is the record's total size
// (header included), then the data.
struct SFicPlugInChunk
{
    int32_t fSize;
    uint8_t fHeaderRest[52];
    uint8_t fData[4]; // the data runs on past the record's declared end
};
constexpr int32_t kChunkHeaderSize = 56;
static_assert(sizeof(int32_t) + 52 == kChunkHeaderSize, "chunk header is 56 bytes");

// The host's view port: DigiExt turns it into the native window the editor goes into.
struct RtasViewPort
{
    void* nativeWindow; // an HWND on Windows, an X11 window id on Linux
};

// A view event as the host sends it to the process; kind 1 is a mouse down.
struct RtasViewEvent
{
    int16_t kind;
    int16_t h;
    int16_t v;
};
constexpr int16_t kViewEventMouseDown = 1;

// One MIDI event the host delivered to a process's MIDI node.
struct RtasMidiEvent
{
    uint8_t bytes[4];
    int32_t sampleOffset;
};

// What the host offers the plug-in: DAE's gestalt and token dispatch, the maximum real-time quantum
// that DAE.DLL exports, and the transport. A null function is a service the host lacks. Every
// function gets context first.
struct RtasHostServices
{
    void* context;
    // _FicGestalt@8: fills answer for selector; noErr when known.
    ComponentResult (*ficGestalt)(void* context, OSType selector, int32_t* answer);
    // _FicSDSDispatchToken@4: the token record (40 bytes).
    ComponentResult (*ficSDSDispatchToken)(void* context, const void* token);
    // _FicGetMaximumRTASQuantum@0 of DAE.DLL; null when the library or the entry is missing.
    int32_t (*ficGetMaximumRTASQuantum)(void* context);
    // Transport reads; each answers false when it fails.
    bool (*transportTempo)(void* context, double* beatsPerMinute);
    bool (*transportRunning)(void* context, bool* running);
    bool (*transportPosition)(void* context, int64_t* ticks);
};

// The selector whose gestalt answer says whether DAE can tell its real-time quantum.
constexpr OSType kGestaltRTASQuantum = rtasFourCC('v', 'q', 't', 'a');

class IRtasPlugIn;

// What _PI_GetRoutineDescriptor answers: the entry the host calls to create the plug-in.
typedef IRtasPlugIn* (*NewPlugInProc)(const RtasHostServices* services);
struct RtasRoutineDescriptor
{
    int32_t version;
    NewPlugInProc newPlugIn;
};
