// The host side of our RTAS layer: loads a plug-in library, hands it the host's services (DAE's
// gestalt, token dispatch and real-time quantum, the transport) and creates its plug-in. Tests and
// rtashost set what the services answer.
#pragma once

#include "platform/os/DynamicLibrary.h"
#include "platform/rtas/RtasHostInterface.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class RtasHost
{
  public:
    // What the services answer; change before loading or between calls.
    struct Settings
    {
        int32_t gestaltQuantumAnswer = 1; // the 'vqta' answer; 0 says DAE cannot tell
        bool hasQuantumEntry = true;      // DAE.DLL exports _FicGetMaximumRTASQuantum@0
        int32_t maximumQuantum = 1024;
        bool transportAvailable = true;
        double tempo = 120.0;
        bool running = false;
        int64_t ticks = 0;
    };

    RtasHost();
    ~RtasHost();
    RtasHost(const RtasHost&) = delete;
    RtasHost& operator=(const RtasHost&) = delete;

    // Loads the library at path, checks its four entry points and creates its plug-in; false with
    // error() set when it cannot.
    bool load(const std::string& path);
    // Creates the plug-in from an entry already in this process.
    bool create(NewPlugInProc entry);

    IRtasPlugIn* plugIn() const { return plugin; }
    const std::string& error() const { return problem; }
    Settings& settings() { return answers; }
    // Makes the services follow settings() again (whether DAE.DLL has its quantum entry).
    void apply();
    const RtasHostServices* services() const { return &table; }

    // The tokens the plug-in dispatched (40 bytes each), oldest first.
    std::vector<std::array<uint8_t, 40>> tokens() const;

  private:
    static ComponentResult gestalt(void* context, OSType selector, int32_t* answer);
    static ComponentResult dispatchToken(void* context, const void* token);
    static int32_t maximumQuantum(void* context);
    static bool tempo(void* context, double* value);
    static bool running(void* context, bool* value);
    static bool position(void* context, int64_t* value);

    tev::DynamicLibrary library;
    IRtasPlugIn* plugin = nullptr;
    std::string problem;
    Settings answers;
    RtasHostServices table{};
    mutable std::mutex tokenLock;
    std::vector<std::array<uint8_t, 40>> dispatched;
};
