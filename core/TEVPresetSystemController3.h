#pragma once

#include "core/PresetFileResult.h"
#include "core/PresetPaths.h"
#include "core/ProgramRecord.h"

#include "public.sdk/source/vst/vsteditcontroller.h"

#include <mutex>

// The preset system under the effect's controller: 24 programs with a default program and the
// current index, and the operations that name, reset and select them; the program image, chunk,
// preset files, settings store and start-up load build on this storage.
//
// Threads: the single-value store (setParamNormalized) may run on any host thread while the editor's
// thread works on programs; programTableLock guards the table. It is never held across a call to the
// host or an editor. Nothing here runs on the audio thread.
class TEVPresetSystemController3 : public Steinberg::Vst::EditControllerEx1
{
  public:
    static constexpr int kNumPrograms = 24;
    static constexpr int kPathBufferSize = static_cast<int>(PresetPaths::kBufferSize);
    static constexpr int kChunkBufferSize = 48625;

    TEVPresetSystemController3();
    ~TEVPresetSystemController3() override;

    // Keeps the host context, allocates the storage and builds the factory programs; kResultFalse,
    // changing nothing, when a context is already kept.
    Steinberg::tresult PLUGIN_API initialize(Steinberg::FUnknown* context) override;
    // Saves the file paths, releases the storage, then the SDK's terminate. No preset operation after it.
    Steinberg::tresult PLUGIN_API terminate() override;
    // The base store: for ids 0..57 the parameter object and the current program take the value
    // (clamped to 0..1, NaN as 0); kResultFalse when no parameter object has the id. Other ids store
    // nothing and answer kResultOk.
    Steinberg::tresult PLUGIN_API setParamNormalized(Steinberg::Vst::ParamID id,
                                                     Steinberg::Vst::ParamValue value) override;

    // Passes the current program's 58 values in id order to setParamNormalized.
    virtual void applyCurrentProgram();
    // The chunk: the whole bank behind an 8-byte prefix; data receives the buffer. Answers its size.
    virtual Steinberg::int32 getChunk(void** data, bool isPreset);
    // Reads a chunk; 0 after reading, -1 without data.
    virtual Steinberg::int32 setChunk(void* data, Steinberg::int32 byteSize, bool isPreset);
    // Index of the current program, 0..23.
    virtual Steinberg::int32 getCurrentProgram();
    // Makes program index (0..23) current and pushes its values to setParamNormalized and performEdit
    // in id order, then setDirty(true), beginEdit(0), endEdit(0).
    virtual void selectProgram(Steinberg::int32 index);
    // Renames the current program (first 23 characters); null does nothing.
    virtual void setProgramName(const char* name);
    // Copies program index's 24-byte name field to out.
    virtual void getProgramNameIndexed(char* out, Steinberg::int32 index);
    // Copies the current program's 24-byte name field to out.
    virtual void getProgramName(char* out);
    // Program index (0..23) becomes a copy of the default program, name and values.
    virtual void resetProgram(Steinberg::int32 index);
    // Whether a parameter is left out of banks and presets: never in this effect.
    virtual bool isExcludedFromImage(Steinberg::int32 id);
    // Folder of the last bank or preset file (a buffer of kPathBufferSize bytes, edited in place by
    // the program bar).
    virtual char* getCurrentDirectory();
    // Name of the last bank file, without folder (kPathBufferSize bytes).
    virtual char* getBankFileName();
    // Name of the last preset file, without folder (kPathBufferSize bytes).
    virtual char* getPresetFileName();
    // The four file operations take a full path and answer what became of it. Each makes the file's
    // folder the current directory and, when folder and name fit the buffers, remembers and stores
    // them, before the file is touched. A path too long for the buffers is still loaded or saved.
    // Bank file to all programs; program 0 is current afterwards. A file that is refused changes no
    // program and selects none.
    virtual PresetFileResult loadBank(const char* path, bool reversed);
    // All programs to a bank file; a failed save leaves any file at path as it was.
    virtual PresetFileResult saveBank(const char* path);
    // Settings-store default bank: store, delete, load.
    virtual void storeDefaultBank();
    virtual void deleteDefaultBank();
    virtual void loadDefaultBank();
    // Preset file to the current program.
    virtual PresetFileResult loadPreset(const char* path, bool reversed);
    // The current program to a preset file; a failed save leaves any file at path as it was.
    virtual PresetFileResult savePreset(const char* path);
    // Settings-store default preset: store, delete, load into the current program.
    virtual void storeDefaultPreset();
    virtual void deleteDefaultPreset();
    virtual void loadDefaultPreset();
    // The two compare memories shared by every instance.
    virtual void storeMemoA();
    virtual void storeMemoB();
    virtual void recallMemoA();
    virtual void recallMemoB();
    // The start-up load at the end of the controller's initialize.
    virtual void loadStartupState();
    // The last file paths, to and from the settings store.
    virtual void saveFilePaths();
    virtual void loadFilePaths();
    // Bank and preset images: writers allocate (delete[] by the caller) and answer the size (0, out
    // untouched, without a program table).
    virtual Steinberg::int32 writeBankImage(char** out);
    virtual Steinberg::int32 writePresetImage(char** out);
    // Readers of the recordsSize bytes at records with a 41-byte header in machine order; swapped
    // reverses the records' fields. The bank reader selects the image's program and notifies the
    // editors (1002); the preset reader loads and selects the current program; both answer true. A
    // refused image (a bad value, a record reaching past recordsSize, a negative record count, or no
    // record taken at all) leaves the programs as they were, selects nothing and answers false.
    virtual bool readBankImage(const char* records, Steinberg::int32 recordsSize, char* header, bool swapped);
    virtual bool readPresetImage(const char* records, Steinberg::int32 recordsSize, char* header,
                                 bool swapped);
    // Fills all 24 programs with the factory settings.
    virtual void buildFactoryPrograms();

    // The VST3 stream state: the same bytes as the chunk.
    Steinberg::tresult PLUGIN_API setState(Steinberg::IBStream* state) override;
    Steinberg::tresult PLUGIN_API getState(Steinberg::IBStream* state) override;

    // The VST3 program-list names stay the SDK's; ours above take 8-bit text.
    using Steinberg::Vst::EditControllerEx1::getProgramName;
    using Steinberg::Vst::EditControllerEx1::setProgramName;

  protected:
    // Stores name into a 24-byte name field: at most 23 characters, the rest zero.
    static void copyProgramName(char* field, const char* name);
    // resetProgram for a caller that already holds programTableLock (the image readers).
    void resetProgramLocked(Steinberg::int32 index);
    // Remembers and stores the folder and name of a file path; false when path names no file.
    bool enterFileFolder(const char* path, char* nameBuffer);
    // Copies program index under the lock; false when there is no table or the index is outside 0..23.
    bool copyProgram(Steinberg::int32 index, ProgramRecord& out);

    char* currentDirectory = nullptr;
    char* bankFileName = nullptr;
    char* presetFileName = nullptr;
    ProgramRecord* programTable = nullptr;
    ProgramRecord defaultProgram{};
    Steinberg::int32 currentProgram = 0;
    char* chunkBuffer = nullptr;
    Steinberg::int32 chunkBufferSize = 0;

    // Guards programTable, defaultProgram and currentProgram against the single-value store.
    std::mutex programTableLock;

  private:
    void releaseStorage();
};
