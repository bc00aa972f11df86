// The process's current directory, shared by the whole host process.
#pragma once

#include <string>

namespace tev
{

// Reads and sets the current directory of the process and says which paths name a file on their own.
class CurrentDirectory
{
  public:
    // The folder separator of this system's paths.
#ifdef _WIN32
    static constexpr char kSeparator = '\\';
#else
    static constexpr char kSeparator = '/';
#endif

    // The current directory, or empty when it cannot be told.
    static std::string get();
    // Makes folder the current directory; false when it cannot.
    static bool set(const std::string& folder);
    // Whether path is absolute, so that it names the same file whatever the current directory.
    static bool isAbsolute(const std::string& path);
};

} // namespace tev
