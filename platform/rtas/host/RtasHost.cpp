/*
 * Plays the host for one plug-in: it loads a library or takes an entry directly, then creates the
 * plug-in with a table of service functions. Each table entry is a static function that gets the
 * RtasHost back through the context pointer and answers from the current settings. Failures on the
 * way leave a message in problem and answer false.
 */
#include "platform/rtas/host/RtasHost.h"

#include <cstring>
#include <filesystem>

RtasHost::RtasHost()
{
    // The services are plain function pointers, so context carries this object to them. The
    // address is also why the host cannot be copied.
    table.context = this;
    table.ficGestalt = &gestalt;
    table.ficSDSDispatchToken = &dispatchToken;
    table.ficGetMaximumRTASQuantum = &maximumQuantum;
    table.transportTempo = &tempo;
    table.transportRunning = &running;
    table.transportPosition = &position;
}

RtasHost::~RtasHost()
{
    // The plug-in's code lies in the library, so it is released before the library is told to
    // close.
    if (plugin != nullptr) plugin->release();
    typedef int32_t (*CloseProc)(void*);
    // Skipped when create() was used without a library. The symbol is checked again because load()
    // may have stopped at a library that lacks it.
    if (library.isOpen())
        if (auto close = reinterpret_cast<CloseProc>(library.symbol("WinPlugInClose"))) close(nullptr);
}

bool RtasHost::load(const std::string& path)
{
    // A bare file name is the file in the current folder, as a user means it, not a library search.
    const bool bare = path.find('/') == std::string::npos && path.find('\\') == std::string::npos;
    if (!library.open(bare ? std::filesystem::absolute(path).string() : path))
    {
        problem = library.error();
        return false;
    }
    // All four names are checked before the first one is called, so the lookups below are used
    // without a null check. The first missing name is the one reported.
    for (const char* name : {"NewPlugIn", "_PI_GetRoutineDescriptor", "WinPlugInOpen", "WinPlugInClose"})
        if (library.symbol(name) == nullptr)
        {
            problem = path + " does not export " + name;
            return false;
        }
    typedef int32_t (*OpenProc)(void*);
    typedef const RtasRoutineDescriptor* (*DescriptorProc)();
    reinterpret_cast<OpenProc>(library.symbol("WinPlugInOpen"))(nullptr);
    const RtasRoutineDescriptor* descriptor =
        reinterpret_cast<DescriptorProc>(library.symbol("_PI_GetRoutineDescriptor"))();
    if (descriptor == nullptr || descriptor->newPlugIn == nullptr)
    {
        problem = path + " has no routine descriptor for NewPlugIn";
        return false;
    }
    return create(descriptor->newPlugIn);
}

void RtasHost::apply()
{
    // A missing quantum entry shows as a null function, so this setting has to be written into the
    // table. The other settings are read at each call and need no apply().
    table.ficGetMaximumRTASQuantum = answers.hasQuantumEntry ? &maximumQuantum : nullptr;
}

bool RtasHost::create(NewPlugInProc entry)
{
    // The table must match the settings before the entry runs, since the plug-in may ask for
    // services while it is being created.
    apply();
    plugin = entry != nullptr ? entry(&table) : nullptr;
    if (plugin == nullptr) problem = "NewPlugIn answered no plug-in";
    return plugin != nullptr;
}

std::vector<std::array<uint8_t, 40>> RtasHost::tokens() const
{
    std::lock_guard<std::mutex> guard(tokenLock);
    return dispatched;
}

ComponentResult RtasHost::gestalt(void* context, OSType selector, int32_t* answer)
{
    auto* host = static_cast<RtasHost*>(context);
    if (answer == nullptr) return rtasErrUnsupported;
    // The quantum selector is the one selector known here; for others the answer stays untouched.
    if (selector != kGestaltRTASQuantum) return rtasErrUnsupported;
    *answer = host->answers.gestaltQuantumAnswer;
    return noErr;
}

ComponentResult RtasHost::dispatchToken(void* context, const void* token)
{
    auto* host = static_cast<RtasHost*>(context);
    std::array<uint8_t, 40> copy{};
    // Exactly 40 bytes are read, so token must point to at least that many. The copy is finished
    // before the lock is taken, which then covers just the append.
    std::memcpy(copy.data(), token, copy.size());
    std::lock_guard<std::mutex> guard(host->tokenLock);
    host->dispatched.push_back(copy);
    return noErr;
}

int32_t RtasHost::maximumQuantum(void* context)
{
    return static_cast<RtasHost*>(context)->answers.maximumQuantum;
}

bool RtasHost::tempo(void* context, double* value)
{
    auto* host = static_cast<RtasHost*>(context);
    // On false the caller's value is left as it was; the same holds for running() and position().
    if (!host->answers.transportAvailable || value == nullptr) return false;
    *value = host->answers.tempo;
    return true;
}

bool RtasHost::running(void* context, bool* value)
{
    auto* host = static_cast<RtasHost*>(context);
    if (!host->answers.transportAvailable || value == nullptr) return false;
    *value = host->answers.running;
    return true;
}

bool RtasHost::position(void* context, int64_t* value)
{
    auto* host = static_cast<RtasHost*>(context);
    if (!host->answers.transportAvailable || value == nullptr) return false;
    *value = host->answers.ticks;
    return true;
}
