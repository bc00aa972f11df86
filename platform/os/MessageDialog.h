// A modal message with an OK button, and a seam through which tests see the messages.
#pragma once

#include <functional>
#include <string>

namespace tev
{

// Shows a message to the user: MessageBoxW on Windows; on Linux a desktop dialog (zenity, kdialog or
// xmessage) when a display and one of the tools are there, else a line on standard error. Never call
// from the audio thread.
class MessageDialog
{
  public:
    // Receives each message in place of the system (owner window, text, caption).
    using Recorder = std::function<void(void* owner, const std::string& text, const std::string& caption)>;

    // Shows text with caption and an OK button; owner is the native window it belongs to, or null.
    static void show(void* owner, const std::string& text, const std::string& caption);

    // Sends every later message to recorder instead of the system; an empty recorder restores it.
    static void setRecorder(Recorder recorder);

    // The product this module speaks for, which begins the standard-error fallback's line ("TEV Oro"
    // until set; a bridge of another edition sets its own). name must stay valid for the process's life.
    static void setSenderName(const char* name);
    static const char* senderName();

  private:
    static void showNative(void* owner, const std::string& text, const std::string& caption);
};

} // namespace tev
