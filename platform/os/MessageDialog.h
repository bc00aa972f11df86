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
    // sender names the product in the standard-error fallback, where no window says whose message it is.
    static void show(void* owner, const std::string& text, const std::string& caption,
                     const std::string& sender = "TEV Oro");

    // Sends every later message to recorder instead of the system; an empty recorder restores it.
    static void setRecorder(Recorder recorder);

  private:
    static void showNative(void* owner, const std::string& text, const std::string& caption,
                           const std::string& sender);
};

} // namespace tev
