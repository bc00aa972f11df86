// Preset-system operations that the program image, chunk, preset files and settings store replace.
// Until they land: no chunk (0 bytes), nothing read or written, and the start-up load selects program 0
// as it does when nothing is stored.
#include "core/TEVPresetSystemController3.h"

#include <mutex>

using namespace Steinberg;

// Returns 0 without setting the caller's pointer, so the size has to be checked before the data is
// used.
int32 TEVPresetSystemController3::getChunk(void**, bool)
{
    return 0;
}

// The result depends on the pointer alone: null gives -1, anything else 0, and neither the bytes
// nor their size are looked at.
int32 TEVPresetSystemController3::setChunk(void* data, int32, bool)
{
    return data ? 0 : -1;
}

tresult PLUGIN_API TEVPresetSystemController3::setState(IBStream* state)
{
    return state ? kResultOk : kResultFalse;
}

// Succeeds without writing to the stream, which therefore gains no bytes from this call.
tresult PLUGIN_API TEVPresetSystemController3::getState(IBStream*)
{
    return kResultOk;
}

void TEVPresetSystemController3::loadBank(const char*, bool) {}
void TEVPresetSystemController3::saveBank(const char*) {}
void TEVPresetSystemController3::storeDefaultBank() {}
void TEVPresetSystemController3::deleteDefaultBank() {}
void TEVPresetSystemController3::loadDefaultBank() {}
void TEVPresetSystemController3::loadPreset(const char*, bool) {}
void TEVPresetSystemController3::savePreset(const char*) {}
void TEVPresetSystemController3::storeDefaultPreset() {}
void TEVPresetSystemController3::deleteDefaultPreset() {}
void TEVPresetSystemController3::loadDefaultPreset() {}
void TEVPresetSystemController3::storeMemoA() {}
void TEVPresetSystemController3::storeMemoB() {}
void TEVPresetSystemController3::recallMemoA() {}
void TEVPresetSystemController3::recallMemoB() {}
void TEVPresetSystemController3::saveFilePaths() {}
void TEVPresetSystemController3::loadFilePaths() {}

int32 TEVPresetSystemController3::writeBankImage(char**)
{
    return 0;
}

void TEVPresetSystemController3::readBankImage(const char*, char*, bool) {}

int32 TEVPresetSystemController3::writePresetImage(char**)
{
    return 0;
}

void TEVPresetSystemController3::readPresetImage(const char*, char*, bool) {}

void TEVPresetSystemController3::loadStartupState()
{
    {
        std::lock_guard<std::mutex> guard(programTableLock);
        // Without a table the selection below is skipped as well.
        if (!programTable) return;
        // Copied before program 0 is selected, because TemplateController3::selectProgram zeroes
        // the link value in the record; the default thus keeps the link as it was. The lock is
        // given up first, since that method takes it again.
        defaultProgram = programTable[0];
    }
    selectProgram(0);
}
