#include "bridges/common/CoreLibrary.h"

#include "bridges/common/CoreLibraryPath.h"
#include "platform/os/MessageDialog.h"
#include "platform/os/ModulePath.h"

#include <cerrno>
#include <cstdio>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace tev
{

namespace
{

#if defined(_WIN32)
constexpr char pathSeparator = '\\';
int lastSystemError()
{
    return static_cast<int>(GetLastError());
}
#else
constexpr char pathSeparator = '/';
int lastSystemError()
{
    return errno;
}
#endif

std::string formatMessage(const char* format, const char* text, int code)
{
    char buffer[coreLibraryPathCapacity + 64];
    if (text != nullptr)
        std::snprintf(buffer, sizeof buffer, format, text, code);
    else
        std::snprintf(buffer, sizeof buffer, format, code);
    return buffer;
}

} // namespace

void showBridgeMessage(const std::string& text)
{
    MessageDialog::show(nullptr, text, "");
}

bool CoreLibrary::open(const std::string& path)
{
    errno = 0;
    if (library.open(path))
    {
        lastErrorCode = 0;
        return true;
    }
    lastErrorCode = lastSystemError();
    if (lastErrorCode == 0) lastErrorCode = ENOENT;
    return false;
}

VstEntryProc CoreLibrary::entryPoint() const
{
    auto entry = reinterpret_cast<VstEntryProc>(library.symbol("main"));
    if (entry == nullptr) entry = reinterpret_cast<VstEntryProc>(library.symbol("Main"));
    return entry;
}

AEffect* CoreLibrary::start(audioMasterCallback callback)
{
    const VstEntryProc entry = entryPoint();
    return entry != nullptr ? entry(callback) : nullptr;
}

AEffect* CoreLibrary::loadBesideBridge(const void* addressInBridge, const BridgeEdition& edition,
                                       audioMasterCallback callback)
{
    std::string bridgePath;
    int code = 0;
    if (!modulePathOf(addressInBridge, bridgePath, code))
        showBridgeMessage(formatMessage("Get module failed err=%d", nullptr, code));

    // Without the bridge's own path the name stays empty and the load below fails; so does a path
    // too long for the loader's buffers.
    std::string path;
    int failure = ENOENT;
    if (!bridgePath.empty())
    {
        const CoreLibraryPath location = locateCoreLibrary(bridgePath, edition.coreFileName, pathSeparator);
        if (location.valid)
            path = location.fullPath(pathSeparator);
        else
            failure = ENAMETOOLONG;
    }
    if (path.empty())
        lastErrorCode = failure;
    if (path.empty() || !open(path))
    {
        showBridgeMessage(formatMessage("Cant Load %s code=%d", edition.coreFileName, lastErrorCode));
        return nullptr;
    }
    AEffect* effect = start(callback);
    if (effect == nullptr) showBridgeMessage("Plug-in core lib failed to load.");
    return effect;
}

} // namespace tev
