// Opens a document with the desktop's handler for its type.
#pragma once

#include <functional>
#include <string>

namespace tev
{

// Hands a file to the desktop: ShellExecuteW on Windows, xdg-open on Linux. The path always travels
// as one argument of an argument vector, never through a shell, whatever characters it holds.
class DocumentOpener
{
  public:
    enum class Result
    {
        opened,        // the handler took the document
        noApplication, // no application handles this kind of document
        failed         // anything else: missing file, no launcher, launch error
    };

    // Replaces the system for tests: receives (owner window, path) and answers the result.
    using Launcher = std::function<Result(void* owner, const std::string& path)>;

    // Opens path with its handler; owner is the native window to attach any dialog to, or null.
    static Result open(void* owner, const std::string& path);

    // Routes every later open to launcher; an empty launcher restores the system.
    static void setLauncher(Launcher launcher);

    // The program that opens documents on Linux ("xdg-open", found on PATH); tests name a stand-in.
    static void setOpenerProgram(const std::string& program);

  private:
    static Result openNative(void* owner, const std::string& path);
    static std::string openerProgram();
};

} // namespace tev
