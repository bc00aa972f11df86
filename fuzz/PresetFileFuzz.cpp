// Preset files as the program bar loads them, in both byte-order modes.
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    static TemplateController3* controller = fuzz::startController();
    static const std::string path = fuzz::workFolder() + "/input.tev";
    fuzz::writeFile(path, data, size);
    controller->loadPreset(path.c_str(), false);
    controller->loadPreset(path.c_str(), true);
    fuzz::checkPrograms(*controller);
    return 0;
}
