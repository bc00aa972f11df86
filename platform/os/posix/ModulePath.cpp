#include "platform/os/ModulePath.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dlfcn.h>

namespace tev
{

bool modulePathOf(const void* address, std::string& path, int& errorCode)
{
    path.clear();
    errorCode = 0;
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr || info.dli_fname[0] == '\0')
    {
        errorCode = ENOENT;
        return false;
    }
    // The loader keeps the name the library was opened by, which may be relative to the directory
    // current at that time: resolve it while the file is still where it was.
    char resolved[PATH_MAX];
    if (realpath(info.dli_fname, resolved) == nullptr)
    {
        errorCode = errno;
        return false;
    }
    path = resolved;
    return true;
}

} // namespace tev
