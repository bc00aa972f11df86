// A shared library loaded at run time: plug-ins and bridged cores are reached through it.
#pragma once

#include <string>

namespace tev
{

// Owns one handle of a loaded shared library; the library is unloaded when the last owner closes it.
// Not thread-safe: open, close and symbol belong to one thread at a time.
class DynamicLibrary
{
  public:
    DynamicLibrary() = default;
    ~DynamicLibrary();
    DynamicLibrary(DynamicLibrary&& other) noexcept;
    DynamicLibrary& operator=(DynamicLibrary&& other) noexcept;
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    // Loads the library at path (closing any held before); false with error() set when it cannot.
    bool open(const std::string& path);

    // Unloads the library held, if any.
    void close();

    // True while a library is held.
    bool isOpen() const { return handle != nullptr; }

    // The address of an exported symbol of this library, or null when it has none.
    void* symbol(const char* name) const;

    // The system's text for the last failed open, empty after a successful one.
    const std::string& error() const { return lastError; }

  private:
    void* handle = nullptr;
    std::string lastError;
};

} // namespace tev
