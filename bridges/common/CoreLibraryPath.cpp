/*
 * Derives the core's path from the bridge's by swapping the file name, splitting it at the
 * "Plug-Ins" folder when there is one.
 */
#include "bridges/common/CoreLibraryPath.h"

namespace tev
{

std::string CoreLibraryPath::fullPath(char separator) const
{
    if (libraryDirectory.empty()) return libraryName;
    return libraryDirectory + separator + libraryName;
}

CoreLibraryPath locateCoreLibrary(const std::string& bridgePath, const std::string& coreFileName, char separator)
{
    CoreLibraryPath result;
    if (bridgePath.size() >= coreLibraryPathCapacity) return result;
    const size_t lastSeparator = bridgePath.rfind(separator);
    const std::string folder = lastSeparator == std::string::npos ? std::string() : bridgePath.substr(0, lastSeparator + 1);

    const size_t plugIns = folder.find("Plug-Ins");
    // For "/a/Plug-Ins/B/c" and core "d.so" the directory becomes "/a/Plug-Ins" and the name
    // "B/d.so".
    const size_t split = plugIns == std::string::npos ? std::string::npos : folder.find(separator, plugIns);
    if (split != std::string::npos)
    {
        result.libraryName = folder.substr(split + 1) + coreFileName;
        result.libraryDirectory = folder.substr(0, split);
    }
    else
    {
        result.libraryName = folder + coreFileName;
    }
    // The joined path must leave room for the terminator, so 1023 bytes is the longest accepted.
    result.valid = result.fullPath(separator).size() < coreLibraryPathCapacity;
    if (!result.valid) result = CoreLibraryPath{};
    return result;
}

} // namespace tev
