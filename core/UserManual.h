// The user manual, opened from the program bar.
#pragma once

// Opens the manual whose full path the installation stored as "ManualPath" in the user's settings,
// with the desktop's handler, and tells the user when that fails. Runs on the editor's thread.
class UserManual
{
  public:
    // Longest stored path taken, in characters; a longer one is refused as if missing.
    static constexpr int kMaxPathCharacters = 1024;

    // Opens the manual; owner is the editor frame's native window, or null.
    static void open(void* owner);
};
