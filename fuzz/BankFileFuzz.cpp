// Bank files as the program bar loads them, in both byte-order modes: a file that is refused changes
// nothing; one that is read leaves the programs the image reader makes, program 0 selected.
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    static fuzz::WatchedController* controller = fuzz::startWatchedController();
    static const std::string path = fuzz::workFolder() + "/input.teb";
    fuzz::writeFile(path, data, size);
    for (bool reversed : {false, true})
    {
        const fuzz::Snapshot before = fuzz::snapshot(*controller);
        const fuzz::Expected expected = fuzz::expectBank(
            *controller, fuzz::takeFileImage(data, size, ProgramImage::kBankType, reversed), true);
        controller->loadBank(path.c_str(), reversed);
        fuzz::checkOutcome(*controller, before, expected);
    }
    return 0;
}
