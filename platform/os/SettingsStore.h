// The user's settings: named binary and text values shared by every instance in every host.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tev
{

// A store of named values, standing in for the registry key
// HKEY_CURRENT_USER\SOFTWARE\Tevarion-soft\TEVOro. On Linux each value is one file in a folder
// ($XDG_CONFIG_HOME/Tevarion-soft/TEVOro, default ~/.config/...), binary values as their bytes and
// text values as UTF-8. Every store replaces the value whole (temporary file, flush, rename), so two
// instances storing at once leave one of the two values, never a mix, and a crash leaves the old one.
// Value names are plain ASCII words of ours ("DefaultBank"). Not for the audio thread.
class SettingsStore
{
  public:
    // The store of the user running the process.
    static SettingsStore forUser();

    // A store at location: a folder on Linux, a subkey of HKEY_CURRENT_USER on Windows. Tests use it.
    explicit SettingsStore(std::string location);

    // Stores a binary value whole; false when it could not be stored (the old value then stays).
    bool storeBinary(const char* name, const void* data, std::size_t size);
    // Stores a text value (UTF-8) whole; false when it could not be stored.
    bool storeText(const char* name, const std::string& text);

    // Reads a binary value whole into out; false, out emptied, when it is missing, unreadable or
    // longer than maxBytes.
    bool loadBinary(const char* name, std::vector<char>& out, std::size_t maxBytes) const;
    // Reads a text value (up to its first zero character) into out; false, out emptied, when it is
    // missing, unreadable or longer than maxBytes.
    bool loadText(const char* name, std::string& out, std::size_t maxBytes) const;

    // Deletes a value; false when there was none or it could not be deleted.
    bool remove(const char* name);

    // Where the values live.
    const std::string& location() const { return folder; }

  private:
    std::string folder;
};

} // namespace tev
