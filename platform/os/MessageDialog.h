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

    // Receives each question in place of the system and answers it (true: yes).
    using Answerer = std::function<bool(void* owner, const std::string& text, const std::string& caption)>;

    // Shows text with caption and an OK button; owner is the native window it belongs to, or null.
    static void show(void* owner, const std::string& text, const std::string& caption);

    // Asks text with caption and Yes and No buttons and waits for the answer: true for yes. Where no
    // dialog can be shown the answer is no, so nothing is done unasked.
    static bool ask(void* owner, const std::string& text, const std::string& caption);

    // Sends every later message to recorder instead of the system; an empty recorder restores it.
    // While a recorder is set and no answerer, questions go to the recorder and are answered no.
    static void setRecorder(Recorder recorder);
    // Sends every later question to answerer instead of the system; an empty answerer restores it.
    static void setAnswerer(Answerer answerer);

    // The product this module speaks for, which begins the standard-error fallback's line ("TEV Oro"
    // until set; a bridge of another edition sets its own). name must stay valid for the process's life.
    static void setSenderName(const char* name);
    static const char* senderName();

  private:
    static void showNative(void* owner, const std::string& text, const std::string& caption);
    static bool askNative(void* owner, const std::string& text, const std::string& caption);
};

} // namespace tev
