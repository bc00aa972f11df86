// A core library a bridge loaded, and the effect record its entry point gave.
#pragma once

#include "bridges/common/BridgeEdition.h"
#include "platform/os/DynamicLibrary.h"
#include "platform/vst2/host/HostedEffect.h"

#include <string>

namespace tev
{

// The most parameters, programs and channels each way a bridge takes from a core: far beyond any real
// effect, and small enough that the tables and buffers a bridge builds per parameter or channel stay
// modest. A core that reports more, or a negative count, is refused.
constexpr VstInt32 maxCoreParameters = 4096;
constexpr VstInt32 maxCorePrograms = 4096;
constexpr VstInt32 maxCoreChannels = 64;

// Owns the core's library handle: the library stays loaded for this object's life (after a failed
// start too), and is freed by close() or the destructor. Not thread-safe.
class CoreLibrary
{
  public:
    // Opens the library at path; false with errorCode() and errorText() set when it cannot. A path
    // with a folder must name a regular file (a FIFO or a device would block or mislead the loader);
    // a bare file name is left to the system's library search, and an empty path is refused (the
    // loader would hand out the host program itself).
    bool open(const std::string& path);

    // The entry point "main", else "Main"; null when the library has neither.
    VstEntryProc entryPoint() const;

    // Calls the entry point with callback; the record it returns, or null without an entry point or
    // record. An entry point that throws, and a record whose parameter, program or channel count is
    // negative or beyond the limits above, count as no record (a refused record is closed again).
    AEffect* start(audioMasterCallback callback);

    // The AAX bridge's load: finds the bridge's own file from an address inside it, locates the core
    // beside it or in its bundle (locateCoreLibrary with '/' separators on Linux, '\\' on Windows),
    // opens it and starts it. Every failure shows one message box (no owner, empty caption): "Get
    // module failed err=%d", "Cant Load %s code=%d" followed by the loader's own reason, or "Plug-in
    // core lib failed to load."; returns the record or null.
    AEffect* loadBesideBridge(const void* addressInBridge, const BridgeEdition& edition,
                              audioMasterCallback callback);

    // Frees the library (the caller has closed its record before).
    void close() { library.close(); }
    bool isOpen() const { return library.isOpen(); }

    // The system's error code of the last failed open (errno on Linux, GetLastError on Windows), and
    // the loader's own words for it (dlerror, FormatMessage), or why the file was not handed to it.
    int errorCode() const { return lastErrorCode; }
    const std::string& errorText() const { return lastErrorText; }

  private:
    DynamicLibrary library;
    int lastErrorCode = 0;
    std::string lastErrorText;
};

// One of the bridges' load messages in a message box: no owner window, empty caption.
void showBridgeMessage(const std::string& text);
// The same, and from now on this library's messages that go to standard error (no desktop) begin
// with the edition's plug-in name.
void showBridgeMessage(const BridgeEdition& edition, const std::string& text);

// Calls into a core that may not be ours. Each checks the record and the entry it calls; an exception
// thrown by the core ends there, and the call answers 0 (or does nothing), as for a core without that
// entry. callCoreProcessReplacing answers false when the core threw (its outputs hold no block).
VstIntPtr callCoreDispatcher(AEffect* effect, VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                             void* ptr = nullptr, float opt = 0.0f) noexcept;
float callCoreGetParameter(AEffect* effect, VstInt32 index) noexcept;
void callCoreSetParameter(AEffect* effect, VstInt32 index, float value) noexcept;
bool callCoreProcessReplacing(AEffect* effect, float** inputs, float** outputs, VstInt32 frames) noexcept;

} // namespace tev
