/*
 * Owns the program table and file-name buffers and keeps the current program in step with the
 * parameter objects. initialize allocates everything, publishes the table and builds the factory
 * programs; from then on a non-null programTable marks the storage as ready. A single value is
 * written to the current program and then to its parameter object, while selecting a program
 * pushes all its values the other way. Methods that push values copy the record under
 * programTableLock and release it first, because setParamNormalized takes the same non-recursive
 * mutex.
 */
#include "core/TEVPresetSystemController3.h"

#include "params/ParameterTable.h"
#include "platform/os/CurrentDirectory.h"
#include "platform/vstgui/TextBytes.h"

#include <cstring>
#include <new>
#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;

TEVPresetSystemController3::TEVPresetSystemController3() = default;

TEVPresetSystemController3::~TEVPresetSystemController3()
{
    releaseStorage();
}

tresult PLUGIN_API TEVPresetSystemController3::initialize(FUnknown* context)
{
    // With a null context hostContext stays null, so the table is what reveals a second call.
    if (hostContext || programTable) return kResultFalse;
    const tresult result = EditControllerEx1::initialize(context);
    if (result != kResultOk) return result;

    releaseStorage();
    currentDirectory = new (std::nothrow) char[kPathBufferSize]();
    bankFileName = new (std::nothrow) char[kPathBufferSize]();
    presetFileName = new (std::nothrow) char[kPathBufferSize]();
    chunkBuffer = new (std::nothrow) char[kChunkBufferSize]();
    ProgramRecord* table = new (std::nothrow) ProgramRecord[kNumPrograms]();
    if (!currentDirectory || !bankFileName || !presetFileName || !chunkBuffer || !table)
    {
        // The table is still a local pointer here, so releaseStorage would miss it. Buffers that
        // failed to allocate are null, which delete[] accepts.
        delete[] table;
        releaseStorage();
        EditControllerEx1::terminate();
        return kOutOfMemory;
    }
    chunkBufferSize = kChunkBufferSize;

    const std::string workingDirectory = tev::CurrentDirectory::get();
    if (!workingDirectory.empty())
        std::strncpy(currentDirectory, workingDirectory.c_str(), kPathBufferSize - 2);

    {
        // Published only after every allocation succeeded. The lock ends before
        // buildFactoryPrograms, which may then take it itself.
        std::lock_guard<std::mutex> guard(programTableLock);
        currentProgram = 0;
        programTable = table;
    }
    buildFactoryPrograms();
    {
        std::lock_guard<std::mutex> guard(programTableLock);
        // A separate copy, so later edits to program 0 do not change what resetProgram restores.
        defaultProgram = programTable[0];
    }
    return kResultOk;
}

tresult PLUGIN_API TEVPresetSystemController3::terminate()
{
    // The paths live in the buffers freed next, so they must be saved first.
    if (programTable) saveFilePaths();
    releaseStorage();
    return EditControllerEx1::terminate();
}

void TEVPresetSystemController3::releaseStorage()
{
    // Can be run repeatedly, since the pointers are nulled after deletion; initialize, terminate
    // and the destructor all rely on that.
    delete[] currentDirectory;
    delete[] bankFileName;
    delete[] presetFileName;
    delete[] chunkBuffer;
    currentDirectory = bankFileName = presetFileName = chunkBuffer = nullptr;
    chunkBufferSize = 0;
    std::lock_guard<std::mutex> guard(programTableLock);
    delete[] programTable;
    programTable = nullptr;
}

tresult PLUGIN_API TEVPresetSystemController3::setParamNormalized(ParamID id, ParamValue value)
{
    if (id >= static_cast<ParamID>(ParameterTable::kNumHostParameters)) return kResultOk;
    // Kept within 0..1 in the program too: a stored value outside it would make every bank image
    // written from this table unreadable.
    const double stored = ParameterTable::clampNormalised(value);
    {
        std::lock_guard<std::mutex> guard(programTableLock);
        // The scope drops the lock before setNormalized, which can notify the parameter's
        // dependents.
        if (programTable) programTable[currentProgram].values[id] = static_cast<float>(stored);
    }
    Parameter* parameter = getParameterObject(id);
    if (!parameter) return kResultFalse;
    parameter->setNormalized(stored);
    return kResultOk;
}

void TEVPresetSystemController3::applyCurrentProgram()
{
    ProgramRecord program;
    // The local copy also keeps the loop reading the values as stored while setParamNormalized
    // writes to the table.
    if (!copyProgram(getCurrentProgram(), program)) return;
    for (int id = 0; id < ProgramRecord::kNumValues; ++id)
        setParamNormalized(static_cast<ParamID>(id), program.values[id]);
}

int32 TEVPresetSystemController3::getCurrentProgram()
{
    std::lock_guard<std::mutex> guard(programTableLock);
    return currentProgram;
}

void TEVPresetSystemController3::selectProgram(int32 index)
{
    ProgramRecord program;
    {
        // Changing the index and copying the record under one lock guarantees that the pushed
        // values belong to the program made current.
        std::lock_guard<std::mutex> guard(programTableLock);
        if (!programTable || index < 0 || index >= kNumPrograms) return;
        currentProgram = index;
        program = programTable[index];
    }
    for (int id = 0; id < ProgramRecord::kNumValues; ++id)
    {
        setParamNormalized(static_cast<ParamID>(id), program.values[id]);
        performEdit(static_cast<ParamID>(id), program.values[id]);
    }
    setDirty(true);
    beginEdit(0);
    endEdit(0);
}

void TEVPresetSystemController3::setProgramName(const char* name)
{
    if (!name) return;
    std::lock_guard<std::mutex> guard(programTableLock);
    if (programTable) copyProgramName(programTable[currentProgram].name, name);
}

void TEVPresetSystemController3::getProgramNameIndexed(char* out, int32 index)
{
    if (!out) return;
    std::lock_guard<std::mutex> guard(programTableLock);
    if (programTable && index >= 0 && index < kNumPrograms)
        std::memcpy(out, programTable[index].name, ProgramRecord::kNameSize);
    else
        out[0] = 0;
}

void TEVPresetSystemController3::getProgramName(char* out)
{
    // The index is read and the lock released before the name is copied, so a selection in between
    // still yields the name of the index read first.
    getProgramNameIndexed(out, getCurrentProgram());
}

void TEVPresetSystemController3::resetProgram(int32 index)
{
    std::lock_guard<std::mutex> guard(programTableLock);
    resetProgramLocked(index);
}

void TEVPresetSystemController3::resetProgramLocked(int32 index)
{
    // Changes the table only; the parameter objects keep their values until applyCurrentProgram or
    // selectProgram pushes the record.
    if (programTable && index >= 0 && index < kNumPrograms) programTable[index] = defaultProgram;
}

bool TEVPresetSystemController3::copyProgram(int32 index, ProgramRecord& out)
{
    std::lock_guard<std::mutex> guard(programTableLock);
    if (!programTable || index < 0 || index >= kNumPrograms) return false;
    out = programTable[index];
    return true;
}

bool TEVPresetSystemController3::isExcludedFromImage(int32)
{
    return false;
}

char* TEVPresetSystemController3::getCurrentDirectory()
{
    // Hands out the buffer itself, not a copy: null before initialize and invalid after terminate.
    return currentDirectory;
}

char* TEVPresetSystemController3::getBankFileName()
{
    return bankFileName;
}

char* TEVPresetSystemController3::getPresetFileName()
{
    return presetFileName;
}

void TEVPresetSystemController3::copyProgramName(char* field, const char* name)
{
    // At most 23 bytes, never ending inside a UTF-8 character: a split one would be no text at all.
    VSTGUI::TextBytes::copyToField(field, ProgramRecord::kNameSize, name);
}
