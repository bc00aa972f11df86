#include "platform/os/MessageDialog.h"

#include <mutex>
#include <utility>

namespace tev
{

namespace
{
std::mutex recorderLock;
MessageDialog::Recorder& recorderSlot()
{
    static MessageDialog::Recorder recorder;
    return recorder;
}
} // namespace

void MessageDialog::show(void* owner, const std::string& text, const std::string& caption, const std::string& sender)
{
    Recorder recorder;
    {
        std::lock_guard<std::mutex> guard(recorderLock);
        recorder = recorderSlot();
    }
    if (recorder)
        recorder(owner, text, caption);
    else
        showNative(owner, text, caption, sender);
}

void MessageDialog::setRecorder(Recorder recorder)
{
    std::lock_guard<std::mutex> guard(recorderLock);
    recorderSlot() = std::move(recorder);
}

} // namespace tev
