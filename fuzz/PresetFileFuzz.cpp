// Preset files as the program bar loads them, in both byte-order modes: a file that is refused changes
// nothing; one that is read replaces the current program alone, as the image reader makes it.
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    static fuzz::WatchedController* controller = fuzz::startWatchedController();
    static const std::string path = fuzz::workFolder() + "/input.tev";
    fuzz::writeFile(path, data, size);
    // The first byte picks the current program, so that loads reach more than one.
    controller->selectProgram(size > 0 ? data[0] % 24 : 0);
    controller->selections = 0;
    for (bool reversed : {false, true})
    {
        const fuzz::Snapshot before = fuzz::snapshot(*controller);
        const fuzz::Expected expected = fuzz::expectPreset(
            *controller, fuzz::takeFileImage(data, size, ProgramImage::kPresetType, reversed));
        controller->loadPreset(path.c_str(), reversed);
        fuzz::checkOutcome(*controller, before, expected);
    }
    return 0;
}
