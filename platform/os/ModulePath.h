// The file a loaded module (the executable or a shared library) was loaded from.
#pragma once

#include <string>

namespace tev
{

// Finds the module that holds address and writes its full path to path; false with the system's
// error code in errorCode when it cannot (dladdr on Linux, GetModuleHandleExA and GetModuleFileNameA
// on Windows). A path that does not fit the system's buffer fails too.
bool modulePathOf(const void* address, std::string& path, int& errorCode);

} // namespace tev
