/*
 * Opens a plug-in library, finds its describe entry and lets it fill the collection kept beside
 * the library. Each step needs the one before; a failure writes its reason to error and returns
 * null, which also destroys the half-built object and closes the library.
 */
#include "platform/aax/host/AAXHostPlugIn.h"

namespace tev
{

std::unique_ptr<AAXHostPlugIn> AAXHostPlugIn::load(const std::string& path, std::string& error)
{
    std::unique_ptr<AAXHostPlugIn> plugIn(new AAXHostPlugIn());
    // A bare file name would make the loader search the system's library path instead of this folder.
#if defined(_WIN32)
    const bool bare = path.find_first_of("/\\:") == std::string::npos;
#else
    const bool bare = path.find('/') == std::string::npos;
#endif
    const std::string openPath = bare ? "./" + path : path;
    if (!plugIn->library.open(openPath))
    {
        error = "cannot load " + path + ": " + plugIn->library.error();
        return nullptr;
    }
    auto describe = reinterpret_cast<AAX_DescribeProc>(plugIn->library.symbol(AAX_DESCRIBE_ENTRY_NAME));
    if (describe == nullptr)
    {
        error = path + " has no " AAX_DESCRIBE_ENTRY_NAME " entry";
        return nullptr;
    }
    const AAX_Result result = describe(&plugIn->described);
    // An empty list is refused even when the call succeeds, because effect() takes the front of it
    // unchecked.
    if (result != AAX_SUCCESS || plugIn->described.effects.empty())
    {
        error = path + " described no effect (result " + std::to_string(result) + ")";
        return nullptr;
    }
    return plugIn;
}

} // namespace tev
