// Where a bridge finds its core library: beside the bridge, or inside the bridge's bundle under the
// hosts' "Plug-Ins" folder.
#pragma once

#include <cstddef>
#include <string>

namespace tev
{

struct CoreLibraryPath
{
    std::string libraryName;      // relative to libraryDirectory when that is not empty
    std::string libraryDirectory; // the "Plug-Ins" folder, or empty when the name is a whole path
    bool valid = false;           // false for a path that does not fit the loader's buffers

    // The path to open: the name resolved against the directory.
    std::string fullPath(char separator) const;
};

// Path buffers of the loader hold this many bytes, the terminator included.
constexpr size_t coreLibraryPathCapacity = 1024;

// From the bridge's own file: the bridge folder is the path up to its last separator. When the folder
// holds "Plug-Ins" (case-sensitive, first occurrence), the name is what follows the first separator after
// it plus coreFileName, and the directory the folder up to that separator; otherwise the name is the
// whole folder plus coreFileName and the directory is empty. Paths of coreLibraryPathCapacity bytes or
// more are refused (valid false).
CoreLibraryPath locateCoreLibrary(const std::string& bridgePath, const std::string& coreFileName, char separator);

} // namespace tev
