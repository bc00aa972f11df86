#include "platform/os/MessageDialog.h"

#include <atomic>
#include <mutex>
#include <utility>

namespace tev
{

namespace
{
std::mutex recorderLock;
std::atomic<const char*> sender{"TEV Oro"};
MessageDialog::Recorder& recorderSlot()
{
    static MessageDialog::Recorder recorder;
    return recorder;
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

void MessageDialog::setRecorder(Recorder recorder)
{
    std::lock_guard<std::mutex> guard(recorderLock);
    recorderSlot() = std::move(recorder);
}

void MessageDialog::setSenderName(const char* name)
{
    if (name != nullptr) sender.store(name, std::memory_order_relaxed);
}

const char* MessageDialog::senderName()
{
    return sender.load(std::memory_order_relaxed);
}

} // namespace tev
