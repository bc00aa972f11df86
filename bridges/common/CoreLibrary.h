// A core library a bridge loaded, and the effect record its entry point gave.
#pragma once

#include "bridges/common/BridgeEdition.h"
#include "platform/os/DynamicLibrary.h"
#include "platform/vst2/host/HostedEffect.h"

#include <string>

namespace tev
{

// Owns the core's library handle: the library stays loaded for this object's life (after a failed
// start too), and is freed by close() or the destructor. Not thread-safe.
class CoreLibrary
{
  public:
    // Opens the library at path (a bare file name lets the system's library search decide); false with
    // errorCode() set when it cannot.
    bool open(const std::string& path);

    // The entry point "main", else "Main"; null when the library has neither.
    VstEntryProc entryPoint() const;

    // Calls the entry point with callback; the record it returns, or null without an entry point or
    // record.
    AEffect* start(audioMasterCallback callback);

    // The AAX bridge's load: finds the bridge's own file from an address inside it, locates the core
    // beside it or in its bundle (locateCoreLibrary with '/' separators on Linux, '\\' on Windows),
    // opens it and starts it. Every failure shows one message box (no owner, empty caption): "Get
    // module failed err=%d", "Cant Load %s code=%d" or "Plug-in core lib failed to load."; returns the
    // record or null.
    AEffect* loadBesideBridge(const void* addressInBridge, const BridgeEdition& edition,
                              audioMasterCallback callback);

    // Frees the library (the caller has closed its record before).
    void close() { library.close(); }
    bool isOpen() const { return library.isOpen(); }

    // The system's error code of the last failed open (errno on Linux, GetLastError on Windows).
    int errorCode() const { return lastErrorCode; }

  private:
    DynamicLibrary library;
    int lastErrorCode = 0;
};

// One of the bridges' load messages in a message box: no owner window, empty caption.
void showBridgeMessage(const std::string& text);

} // namespace tev
