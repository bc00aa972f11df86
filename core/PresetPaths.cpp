/*
 * Edits path text in fixed byte buffers, without allocating or touching the file system. Both
 * editing functions measure first and write last, so a refusal leaves the caller's buffers as they
 * were. The splitter also runs the character counter over each part, as its limits hold in
 * characters as well as bytes.
 */
#include "core/PresetPaths.h"

#include "platform/os/CurrentDirectory.h"

#include <cctype>
#include <cstring>

bool PresetPaths::splitFilePath(const char* path, char* nameBuffer, char* folderBuffer)
{
    if (!path || !nameBuffer || !folderBuffer) return false;
    const char* separator = std::strrchr(path, tev::CurrentDirectory::kSeparator);
    if (!separator) return false;
    // The added 1 keeps the separator with the folder: where it is a slash, "/a/Kick.tev" gives a
    // folder of 3 bytes and a name of 8. A path that ends in its separator succeeds with an empty
    // name.
    const std::size_t folderLength = static_cast<std::size_t>(separator - path) + 1;
    const std::size_t nameLength = std::strlen(separator + 1);
    if (folderLength >= kBufferSize || nameLength >= kBufferSize ||
        characterCount(path, folderLength) > kMaxCharacters ||
        characterCount(separator + 1, nameLength) > kMaxCharacters)
        return false;
    // The path may be one of the two buffers: take both parts before writing either.
    char name[kBufferSize];
    char folder[kBufferSize];
    std::memcpy(name, separator + 1, nameLength + 1);
    std::memcpy(folder, path, folderLength);
    folder[folderLength] = '\0';
    std::memcpy(nameBuffer, name, nameLength + 1);
    std::memcpy(folderBuffer, folder, folderLength + 1);
    return true;
}

bool PresetPaths::forceFileExtension(char* path, const char* extension, std::size_t capacity)
{
    if (!path || capacity == 0) return false;
    std::size_t length = strnlen(path, capacity);
    if (length == capacity) return false; // no terminator within the buffer
    if (!extension || !*extension)
    {
        if (char* dot = std::strchr(path, '.')) *dot = '\0';
        return true;
    }
    // Looking at 15 bytes is enough to tell 14 from too long; the dot, 14 characters and a zero
    // just fill suffix.
    const std::size_t extensionLength = strnlen(extension, 15);
    if (extensionLength > 14) return false;
    char suffix[16] = ".";
    std::memcpy(suffix + 1, extension, extensionLength);
    const std::size_t suffixLength = extensionLength + 1;

    // The user's own spelling of the extension, when the path ends in one.
    char kept[16] = {};
    std::memcpy(kept, suffix, suffixLength);
    auto endsInSuffix = [&](std::size_t end)
    {
        if (end < suffixLength) return false;
        for (std::size_t i = 0; i < suffixLength; ++i)
            if (std::tolower(static_cast<unsigned char>(path[end - suffixLength + i])) !=
                std::tolower(static_cast<unsigned char>(suffix[i])))
                return false;
        return true;
    };
    if (endsInSuffix(length)) std::memcpy(kept, path + length - suffixLength, suffixLength);
    std::size_t end = length;
    // For "Kick.TEV.tev" and "tev", end moves from 12 to 8 to 4; kept came from the last ending,
    // so the result is "Kick.tev".
    while (endsInSuffix(end))
        end -= suffixLength;
    if (end + suffixLength >= capacity) return false;
    std::memcpy(path + end, kept, suffixLength);
    path[end + suffixLength] = '\0';
    return true;
}

std::size_t PresetPaths::characterCount(const char* text, std::size_t bytes)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < bytes; ++i)
        count += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    return count;
}
