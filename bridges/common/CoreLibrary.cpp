/*
 * Loads a core library, obtains its effect record and keeps C++ exceptions thrown by the core out
 * of the bridge. Control runs from the bridge's module path through the path locator to open, then
 * to start, which calls the entry point and checks the record. A failed open leaves its reason in
 * the last-error code and text, from which loadBesideBridge builds its message. The callCore
 * functions work on the record alone, so the library must still be loaded when they run.
 */
#include "bridges/common/CoreLibrary.h"

#include "bridges/common/CoreLibraryPath.h"
#include "platform/os/MessageDialog.h"
#include "platform/os/ModulePath.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#if defined(_WIN32)
#include "platform/os/win32/WideText.h"
#include <windows.h>
#else
#include <sys/stat.h>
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
bool hasFolder(const std::string& path)
{
    return path.find_first_of("\\/:") != std::string::npos;
}
// Directories and devices never load; anything the attributes cannot tell is left to the loader.
bool refuseNonRegularFile(const std::string& path, int& code, std::string& reason)
{
    const DWORD attributes = GetFileAttributesW(WideText::fromUtf8(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0) return false;
    code = ERROR_BAD_EXE_FORMAT;
    reason = path + ": not a regular file";
    return true;
}
#else
constexpr char pathSeparator = '/';
int lastSystemError()
{
    return errno;
}
bool hasFolder(const std::string& path)
{
    return path.find('/') != std::string::npos;
}
bool refuseNonRegularFile(const std::string& path, int& code, std::string& reason)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
    {
        code = errno;
        reason = path + ": " + std::strerror(code);
        return true;
    }
    // stat follows symbolic links, so a link to a regular file passes.
    if (S_ISREG(info.st_mode)) return false;
    code = S_ISDIR(info.st_mode) ? EISDIR : ENOEXEC;
    reason = path + ": not a regular file";
    return true;
}
#endif

std::string formatMessage(const char* format, const char* text, int code)
{
    // Sized for a full path plus the fixed wording; snprintf cuts longer text instead of
    // overrunning.
    char buffer[coreLibraryPathCapacity + 64];
    // The format must match the branch: with text it takes %s and then %d, without text a single
    // %d.
    if (text != nullptr)
        std::snprintf(buffer, sizeof buffer, format, text, code);
    else
        std::snprintf(buffer, sizeof buffer, format, code);
    return buffer;
}

bool countsAreSane(const AEffect* effect)
{
    // Zero is accepted and so is the limit itself: 64 inputs pass, 65 or -1 refuse the record.
    auto within = [](VstInt32 count, VstInt32 limit) { return count >= 0 && count <= limit; };
    return within(effect->numParams, maxCoreParameters) && within(effect->numPrograms, maxCorePrograms) &&
           within(effect->numInputs, maxCoreChannels) && within(effect->numOutputs, maxCoreChannels);
}

} // namespace

void showBridgeMessage(const std::string& text)
{
    MessageDialog::show(nullptr, text, "");
}

void showBridgeMessage(const BridgeEdition& edition, const std::string& text)
{
    MessageDialog::setSenderName(edition.pluginName);
    showBridgeMessage(text);
}

bool CoreLibrary::open(const std::string& path)
{
    lastErrorText.clear();
    if (path.empty())
    {
        lastErrorCode = ENOENT;
        return false;
    }
    // A bare name skips this check because the system search, not the current folder, decides
    // which file it means. A refusal has already filled in the code and text.
    if (hasFolder(path) && refuseNonRegularFile(path, lastErrorCode, lastErrorText)) return false;
    // Cleared so that a value left by some earlier call is not reported as this load's error.
    errno = 0;
    if (library.open(path))
    {
        lastErrorCode = 0;
        return true;
    }
    lastErrorText = library.error();
#if defined(_WIN32)
    lastErrorCode = lastSystemError();
#else
    // dlopen leaves errno to chance: a file that is there but does not load is an executable-format
    // error, whatever the loader tried last.
    lastErrorCode = hasFolder(path) ? ENOEXEC : lastSystemError();
#endif
    // A failed open must not leave code 0, which stands for success here.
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
    if (entry == nullptr) return nullptr;
    AEffect* effect = nullptr;
    try
    {
        effect = entry(callback);
    }
    catch (...)
    {
        return nullptr;
    }
    // The counts are checked before the record is handed out, because callers size tables and
    // loops by them. The refused record is closed while its library is still loaded.
    if (effect != nullptr && !countsAreSane(effect))
    {
        callCoreDispatcher(effect, effClose);
        return nullptr;
    }
    return effect;
}

AEffect* CoreLibrary::loadBesideBridge(const void* addressInBridge, const BridgeEdition& edition,
                                       audioMasterCallback callback)
{
    std::string bridgePath;
    int code = 0;
    if (!modulePathOf(addressInBridge, bridgePath, code))
        showBridgeMessage(edition, formatMessage("Get module failed err=%d", nullptr, code));

    // Without the bridge's own path the name stays empty and the load below fails; so does a path
    // too long for the loader's buffers.
    std::string path;
    // The code reported when there is no path to try; it becomes ENAMETOOLONG if the bridge was
    // found but the core's path does not fit.
    int failure = ENOENT;
    if (!bridgePath.empty())
    {
        const CoreLibraryPath location = locateCoreLibrary(bridgePath, edition.coreFileName, pathSeparator);
        if (location.valid)
            path = location.fullPath(pathSeparator);
        else
            failure = ENAMETOOLONG;
    }
    // open is not called for an empty path because of the short circuit below, so the error fields
    // are set here; otherwise the message would show those of an earlier attempt.
    if (path.empty())
    {
        lastErrorCode = failure;
        lastErrorText.clear();
    }
    if (path.empty() || !open(path))
    {
        std::string message = formatMessage("Cant Load %s code=%d", edition.coreFileName, lastErrorCode);
        if (!lastErrorText.empty()) message += "\n" + lastErrorText;
        showBridgeMessage(edition, message);
        return nullptr;
    }
    AEffect* effect = start(callback);
    if (effect == nullptr) showBridgeMessage(edition, "Plug-in core lib failed to load.");
    return effect;
}

VstIntPtr callCoreDispatcher(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                             float opt) noexcept
{
    // A caller cannot tell a missing entry or a throw from a core that really answered 0.
    if (effect == nullptr || effect->dispatcher == nullptr) return 0;
    try
    {
        return effect->dispatcher(effect, opcode, index, value, ptr, opt);
    }
    catch (...)
    {
        return 0;
    }
}

float callCoreGetParameter(AEffect* effect, VstInt32 index) noexcept
{
    if (effect == nullptr || effect->getParameter == nullptr) return 0.0f;
    try
    {
        return effect->getParameter(effect, index);
    }
    catch (...)
    {
        return 0.0f;
    }
}

void callCoreSetParameter(AEffect* effect, VstInt32 index, float value) noexcept
{
    if (effect == nullptr || effect->setParameter == nullptr) return;
    try
    {
        effect->setParameter(effect, index, value);
    }
    catch (...)
    {
    }
}

bool callCoreProcessReplacing(AEffect* effect, float** inputs, float** outputs, VstInt32 frames) noexcept
{
    // A missing entry counts as success although the outputs stay untouched, so the caller must
    // not rely on true meaning that samples were written.
    if (effect == nullptr || effect->processReplacing == nullptr) return true;
    try
    {
        effect->processReplacing(effect, inputs, outputs, frames);
        return true;
    }
    catch (...)
    {
        return false;
    }
}

} // namespace tev
