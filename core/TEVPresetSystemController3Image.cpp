// The program image operations of the preset system: bank and preset images of the program table.
#include "core/ProgramImage.h"
#include "core/TEVPresetSystemController3.h"

#include <new>

using namespace Steinberg;

namespace
{
// The notice that makes every program bar re-read the 24 names and the current program.
constexpr Vst::ParamID kProgramNamesChanged = 1002;

// Both writers go through this set, so an id the controller excludes is left out of the size and
// the contents alike.
ProgramImage::ParameterSet includedParameters(TEVPresetSystemController3& controller)
{
    ProgramImage::ParameterSet included;
    for (int id = 0; id < ProgramRecord::kNumValues; ++id)
        included.set(static_cast<std::size_t>(id), !controller.isExcludedFromImage(id));
    return included;
}
} // namespace

// On success the caller owns the block in *out and frees it with delete[]. With no table, a null
// out or a failed allocation the result is 0 and *out is not touched, so callers set their pointer
// to null first.
int32 TEVPresetSystemController3::writeBankImage(char** out)
{
    const ProgramImage::ParameterSet included = includedParameters(*this);
    const int32 size = ProgramImage::bankImageSize(included);
    std::lock_guard<std::mutex> guard(programTableLock);
    if (!programTable || !out) return 0;
    char* image = new (std::nothrow) char[static_cast<std::size_t>(size)];
    if (!image) return 0;
    ProgramImage::writeBank(image, programTable, currentProgram, included);
    *out = image;
    return size;
}

int32 TEVPresetSystemController3::writePresetImage(char** out)
{
    const ProgramImage::ParameterSet included = includedParameters(*this);
    const int32 size = ProgramImage::presetImageSize(included);
    std::lock_guard<std::mutex> guard(programTableLock);
    if (!programTable || !out) return 0;
    char* image = new (std::nothrow) char[static_cast<std::size_t>(size)];
    if (!image) return 0;
    ProgramImage::writePreset(image, programTable[currentProgram], included);
    *out = image;
    return size;
}

bool TEVPresetSystemController3::readBankImage(const char* records, int32 recordsSize, char* header,
                                               bool swapped)
{
    if (!header) return false;
    // Null records or a negative size count as zero bytes held, so the reader is never given a
    // length without data.
    const std::size_t held = records && recordsSize > 0 ? static_cast<std::size_t>(recordsSize) : 0;
    {
        // The guard's scope ends before selectProgram, because TemplateController3::selectProgram
        // locks this same non-recursive mutex.
        std::lock_guard<std::mutex> guard(programTableLock);
        if (!programTable) return false;
        if (ProgramImage::readBank(records, held, header, swapped, programTable, defaultProgram) !=
            ProgramImage::ReadResult::complete)
            return false;
    }
    selectProgram(ProgramImage::selectedProgram(header));
    // Sent last, when the names and the current program are both already the new ones.
    setParamNormalized(kProgramNamesChanged, 0.0);
    return true;
}

bool TEVPresetSystemController3::readPresetImage(const char* records, int32 recordsSize, char* header,
                                                 bool swapped)
{
    if (!header) return false;
    const std::size_t held = records && recordsSize > 0 ? static_cast<std::size_t>(recordsSize) : 0;
    int32 current;
    {
        std::lock_guard<std::mutex> guard(programTableLock);
        if (!programTable) return false;
        // Taken under the lock, so the record filled here and the program selected below are the
        // same index even if the selection changes in between.
        current = currentProgram;
        if (ProgramImage::readPreset(records, held, header, swapped, programTable[current], defaultProgram) !=
            ProgramImage::ReadResult::complete)
            return false;
    }
    // The index is the same as before but its record is not, so it is selected again.
    selectProgram(current);
    return true;
}
