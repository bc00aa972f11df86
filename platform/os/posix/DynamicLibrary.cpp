#include "platform/os/DynamicLibrary.h"

#include <dlfcn.h>

namespace tev
{

bool DynamicLibrary::open(const std::string& path)
{
    close();
    // Local binding keeps the symbols of two plug-ins from resolving into each other.
    handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
    {
        const char* text = dlerror();
        lastError = text != nullptr ? text : "cannot load " + path;
        return false;
    }
    lastError.clear();
    return true;
}

void DynamicLibrary::close()
{
    if (handle != nullptr)
    {
        dlclose(handle);
        handle = nullptr;
    }
}

void* DynamicLibrary::symbol(const char* name) const
{
    if (handle == nullptr || name == nullptr) return nullptr;
    return dlsym(handle, name);
}

} // namespace tev
