// Stored settings values as a new instance's start-up load, the compare memories and the manual
// read them. The first byte picks the value; the rest is its content.
#include "fuzz/FuzzSupport.h"

#include "core/PresetPaths.h"
#include "core/UserManual.h"
#include "platform/os/DocumentOpener.h"
#include "platform/os/MessageDialog.h"

#include <sys/stat.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    static const char* const names[] = {"DefaultBank", "DefaultPreset", "MemoA",      "MemoB",
                                        "CurrDir",     "CurrBank",      "CurrPreset", "ManualPath"};
    static const std::string folder = []
    {
        const std::string f = fuzz::workFolder() + "/Tevarion-soft";
        ::mkdir(f.c_str(), 0700);
        ::mkdir((f + "/TEVOro").c_str(), 0700);
        tev::DocumentOpener::setLauncher(
            [](void*, const std::string& path)
            {
                return path.size() % 2 ? tev::DocumentOpener::Result::noApplication
                                       : tev::DocumentOpener::Result::failed;
            });
        tev::MessageDialog::setRecorder([](void*, const std::string&, const std::string&) {});
        return f + "/TEVOro/";
    }();
    if (size == 0) return 0;
    const char* name = names[data[0] % 8];
    const std::string path = folder + name;
    fuzz::writeFile(path, data + 1, size - 1);

    // A new instance runs the start-up load: default bank, default preset, file paths.
    TemplateController3* controller = fuzz::startController();
    fuzz::checkPrograms(*controller);
    for (char* buffer :
         {controller->getCurrentDirectory(), controller->getBankFileName(), controller->getPresetFileName()})
    {
        // At most 256 characters of UTF-8, within the buffer.
        const std::size_t bytes = __builtin_strlen(buffer);
        if (bytes >= PresetPaths::kBufferSize ||
            PresetPaths::characterCount(buffer, bytes) > PresetPaths::kMaxCharacters)
            std::abort();
    }
    controller->recallMemoA();
    controller->recallMemoB();
    fuzz::checkPrograms(*controller);
    UserManual::open(nullptr);
    controller->release();
    ::unlink(path.c_str());
    return 0;
}
