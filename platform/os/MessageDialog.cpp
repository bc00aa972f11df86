/*
 * Routes messages and questions to installed callbacks, or to the system's dialogs when there are
 * none. Both callbacks share one mutex and are copied under it, then called after it is released,
 * so a callback may replace itself or show another message without deadlocking.
 */
#include "platform/os/MessageDialog.h"

#include <atomic>
#include <mutex>
#include <utility>

namespace tev
{

namespace
{
std::mutex recorderLock;
// Atomic and outside the mutex: only the pointer is stored, never a copy of the text.
std::atomic<const char*> sender{"TEV Oro"};
MessageDialog::Recorder& recorderSlot()
{
    static MessageDialog::Recorder recorder;
    return recorder;
}
MessageDialog::Answerer& answererSlot()
{
    static MessageDialog::Answerer answerer;
    return answerer;
}
} // namespace

void MessageDialog::show(void* owner, const std::string& text, const std::string& caption)
{
    Recorder recorder;
    {
        std::lock_guard<std::mutex> guard(recorderLock);
        recorder = recorderSlot();
    }
    if (recorder)
        recorder(owner, text, caption);
    else
        showNative(owner, text, caption);
}

bool MessageDialog::ask(void* owner, const std::string& text, const std::string& caption)
{
    Recorder recorder;
    Answerer answerer;
    {
        std::lock_guard<std::mutex> guard(recorderLock);
        recorder = recorderSlot();
        answerer = answererSlot();
    }
    // The answerer comes first, so a recorder set beside it does not see questions.
    if (answerer) return answerer(owner, text, caption);
    if (recorder)
    {
        recorder(owner, text, caption);
        return false;
    }
    return askNative(owner, text, caption);
}

void MessageDialog::setAnswerer(Answerer answerer)
{
    std::lock_guard<std::mutex> guard(recorderLock);
    answererSlot() = std::move(answerer);
}

void MessageDialog::setRecorder(Recorder recorder)
{
    std::lock_guard<std::mutex> guard(recorderLock);
    recorderSlot() = std::move(recorder);
}

void MessageDialog::setSenderName(const char* name)
{
    // Null is ignored and the previous name stays, so senderName() never returns null.
    if (name != nullptr) sender.store(name, std::memory_order_relaxed);
}

const char* MessageDialog::senderName()
{
    return sender.load(std::memory_order_relaxed);
}

} // namespace tev
