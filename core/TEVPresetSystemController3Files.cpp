// Preset and bank files, the user's settings (default bank and preset, compare memories, last file
// paths) and the start-up load of the preset system.
#include "core/PresetPaths.h"
#include "core/ProgramImage.h"
#include "core/TEVPresetSystemController3.h"

#include "platform/os/AtomicFile.h"
#include "platform/os/CurrentDirectory.h"
#include "platform/os/InputFile.h"
#include "platform/os/SettingsStore.h"

#include <cstring>
#include <string>
#include <vector>

using namespace Steinberg;

namespace
{

// A stored image larger than this is not ours: it is ignored rather than read into memory.
constexpr std::size_t kMaxStoredImage = 1 << 20;
// A stored path holds at most 256 characters; in UTF-8 that is at most 4 bytes each.
constexpr std::size_t kMaxStoredPathBytes = PresetPaths::kBufferSize - 1;

// An image taken from a file or a stored value: the header in machine order and the records held.
struct LoadedImage
{
    enum class Outcome
    {
        unreadable, // the system refused the file: see error
        nothing,    // shorter than 5 bytes or no magic
        otherType, // an image, but not of the type asked for
        image
    };
    Outcome outcome = Outcome::nothing;
    tev::FileError error = tev::FileError::none;
    char header[ProgramImage::kHeaderSize] = {};
    std::vector<char> records;
    bool swapped = false;
};

// Checks magic and type of the first bytes and takes the header; header bytes not held stay zero.
LoadedImage::Outcome takeHeader(LoadedImage& image, const char* bytes, std::size_t size, std::uint8_t type,
                                bool reversed)
{
    if (size < 5) return LoadedImage::Outcome::nothing;
    const ProgramImage::ByteOrder order = ProgramImage::byteOrder(bytes, size);
    if (order == ProgramImage::ByteOrder::notAnImage) return LoadedImage::Outcome::nothing;
    if (static_cast<std::uint8_t>(bytes[ProgramImage::kTypeOffset]) != type)
        return LoadedImage::Outcome::otherType;
    image.swapped = (order == ProgramImage::ByteOrder::swapped) != reversed;
    std::memcpy(image.header, bytes, size < sizeof(image.header) ? size : sizeof(image.header));
    if (image.swapped) ProgramImage::swapHeader(image.header);
    return LoadedImage::Outcome::image;
}

// Reads an image file: the header, then as many record bytes as the header announces and the file
// holds, never more (the block grows with what is read, not with what the header claims).
LoadedImage readImageFile(const char* path, std::uint8_t type, bool reversed)
{
    LoadedImage image;
    tev::InputFile file;
    // Missing, unreadable, or no regular file (a FIFO would block).
    if (!file.open(path, &image.error))
    {
        image.outcome = LoadedImage::Outcome::unreadable;
        return image;
    }
    char start[ProgramImage::kHeaderSize] = {};
    const std::size_t got = file.read(start, sizeof(start));
    image.outcome = takeHeader(image, start, got, type, reversed);
    if (image.outcome == LoadedImage::Outcome::image && got == sizeof(start))
    {
        const std::int32_t announced =
            ProgramImage::headerField(image.header, ProgramImage::kRecordsSizeOffset);
        std::size_t wanted = announced > 0 ? static_cast<std::size_t>(announced) : 0;
        constexpr std::size_t kStep = 1 << 16;
        while (wanted > 0)
        {
            const std::size_t held = image.records.size();
            const std::size_t step = wanted < kStep ? wanted : kStep;
            image.records.resize(held + step);
            const std::size_t read = file.read(image.records.data() + held, step);
            image.records.resize(held + read);
            if (read < step) break;
            wanted -= step;
        }
    }
    return image;
}

// Reads an image from a stored value: the records are all the bytes that follow the header.
LoadedImage readStoredImage(const char* name, std::uint8_t type)
{
    LoadedImage image;
    std::vector<char> bytes;
    if (!tev::SettingsStore::forUser().loadBinary(name, bytes, kMaxStoredImage)) return image;
    image.outcome = takeHeader(image, bytes.data(), bytes.size(), type, false);
    if (image.outcome == LoadedImage::Outcome::image && bytes.size() > ProgramImage::kHeaderSize)
        image.records.assign(bytes.begin() + ProgramImage::kHeaderSize, bytes.end());
    return image;
}

int32 heldSize(const LoadedImage& image)
{
    return static_cast<int32>(image.records.size());
}

} // namespace

// Remembers the folder and name of path in the buffers, stores them as the last file paths and makes
// the folder the current directory. Refuses (false, nothing changed) a path that does not name its
// file on its own; a folder or name too long for the buffers leaves them as they were, but the file
// is still read or written: it is opened by its full path, so a change of the current directory by
// another thread cannot redirect it either.
bool TEVPresetSystemController3::enterFileFolder(const char* path, char* nameBuffer)
{
    if (!path || !nameBuffer || !currentDirectory || !tev::CurrentDirectory::isAbsolute(path)) return false;
    if (PresetPaths::splitFilePath(path, nameBuffer, currentDirectory))
    {
        tev::CurrentDirectory::set(currentDirectory);
        // Stored at once: the controller is not terminated when the effect goes, so the next
        // instance would otherwise never see them.
        saveFilePaths();
    }
    else
    {
        const std::string full(path);
        tev::CurrentDirectory::set(full.substr(0, full.rfind(tev::CurrentDirectory::kSeparator) + 1));
    }
    return true;
}

namespace
{
PresetFileResult resultOf(PresetFileResult::Status status, tev::FileError error = tev::FileError::none)
{
    PresetFileResult result;
    result.status = status;
    result.error = error;
    return result;
}

PresetFileResult loadResultOf(const LoadedImage& image, bool read)
{
    switch (image.outcome)
    {
    case LoadedImage::Outcome::unreadable:
        return resultOf(PresetFileResult::Status::cannotAccess, image.error);
    case LoadedImage::Outcome::nothing:
    case LoadedImage::Outcome::otherType:
        return resultOf(PresetFileResult::Status::notThisKind);
    case LoadedImage::Outcome::image:
        break;
    }
    return resultOf(read ? PresetFileResult::Status::done : PresetFileResult::Status::refused);
}

PresetFileResult saveImage(const char* path, char* image, int32 size)
{
    tev::FileError error = tev::FileError::other;
    const bool written = size > 0 && tev::AtomicFile::write(path, image, static_cast<std::size_t>(size), &error);
    delete[] image;
    return written ? resultOf(PresetFileResult::Status::done)
                   : resultOf(PresetFileResult::Status::cannotAccess, error);
}
} // namespace

PresetFileResult TEVPresetSystemController3::loadBank(const char* path, bool reversed)
{
    if (!enterFileFolder(path, bankFileName)) return resultOf(PresetFileResult::Status::noPath);
    LoadedImage image = readImageFile(path, ProgramImage::kBankType, reversed);
    // Program 0 follows a bank that was read; a refused file (another type, damaged) leaves the
    // current program where it was.
    const bool read = image.outcome == LoadedImage::Outcome::image &&
                      readBankImage(image.records.data(), heldSize(image), image.header, image.swapped);
    if (read) selectProgram(0);
    return loadResultOf(image, read);
}

PresetFileResult TEVPresetSystemController3::loadPreset(const char* path, bool reversed)
{
    if (!enterFileFolder(path, presetFileName)) return resultOf(PresetFileResult::Status::noPath);
    LoadedImage image = readImageFile(path, ProgramImage::kPresetType, reversed);
    const bool read = image.outcome == LoadedImage::Outcome::image &&
                      readPresetImage(image.records.data(), heldSize(image), image.header, image.swapped);
    return loadResultOf(image, read);
}

PresetFileResult TEVPresetSystemController3::saveBank(const char* path)
{
    if (!enterFileFolder(path, bankFileName)) return resultOf(PresetFileResult::Status::noPath);
    char* image = nullptr;
    const int32 size = writeBankImage(&image);
    return saveImage(path, image, size);
}

PresetFileResult TEVPresetSystemController3::savePreset(const char* path)
{
    if (!enterFileFolder(path, presetFileName)) return resultOf(PresetFileResult::Status::noPath);
    char* image = nullptr;
    const int32 size = writePresetImage(&image);
    return saveImage(path, image, size);
}

// Stores the bank image (bank) or the current program's preset image under name.
static void storeImage(TEVPresetSystemController3& controller, const char* name, bool bank)
{
    char* image = nullptr;
    const int32 size = bank ? controller.writeBankImage(&image) : controller.writePresetImage(&image);
    if (size > 0) tev::SettingsStore::forUser().storeBinary(name, image, static_cast<std::size_t>(size));
    delete[] image;
}

void TEVPresetSystemController3::storeDefaultBank()
{
    storeImage(*this, "DefaultBank", true);
}

void TEVPresetSystemController3::deleteDefaultBank()
{
    tev::SettingsStore::forUser().remove("DefaultBank");
}

void TEVPresetSystemController3::loadDefaultBank()
{
    LoadedImage image = readStoredImage("DefaultBank", ProgramImage::kBankType);
    if (image.outcome == LoadedImage::Outcome::image)
        readBankImage(image.records.data(), heldSize(image), image.header, image.swapped);
}

void TEVPresetSystemController3::storeDefaultPreset()
{
    storeImage(*this, "DefaultPreset", false);
}

void TEVPresetSystemController3::deleteDefaultPreset()
{
    tev::SettingsStore::forUser().remove("DefaultPreset");
}

// Loads the preset image stored under name into the current program.
static void recallStoredPreset(TEVPresetSystemController3& controller, const char* name)
{
    LoadedImage image = readStoredImage(name, ProgramImage::kPresetType);
    if (image.outcome == LoadedImage::Outcome::image)
        controller.readPresetImage(image.records.data(), heldSize(image), image.header, image.swapped);
}

void TEVPresetSystemController3::loadDefaultPreset()
{
    recallStoredPreset(*this, "DefaultPreset");
}

void TEVPresetSystemController3::storeMemoA()
{
    storeImage(*this, "MemoA", false);
}

void TEVPresetSystemController3::storeMemoB()
{
    storeImage(*this, "MemoB", false);
}

void TEVPresetSystemController3::recallMemoA()
{
    recallStoredPreset(*this, "MemoA");
}

void TEVPresetSystemController3::recallMemoB()
{
    recallStoredPreset(*this, "MemoB");
}

void TEVPresetSystemController3::saveFilePaths()
{
    if (!currentDirectory || !bankFileName || !presetFileName) return;
    tev::SettingsStore store = tev::SettingsStore::forUser();
    const struct
    {
        const char* name;
        const char* buffer;
    } paths[] = {{"CurrDir", currentDirectory}, {"CurrBank", bankFileName}, {"CurrPreset", presetFileName}};
    for (const auto& path : paths)
    {
        // Every load and save stores the paths: a value already as it should be is not written again.
        const std::string text(path.buffer, strnlen(path.buffer, PresetPaths::kBufferSize - 1));
        std::string stored;
        if (!store.loadText(path.name, stored, kMaxStoredPathBytes) || stored != text)
            store.storeText(path.name, text);
    }
}

void TEVPresetSystemController3::loadFilePaths()
{
    if (!currentDirectory || !bankFileName || !presetFileName) return;
    const tev::SettingsStore store = tev::SettingsStore::forUser();
    const struct
    {
        const char* name;
        char* buffer;
    } paths[] = {{"CurrDir", currentDirectory}, {"CurrBank", bankFileName}, {"CurrPreset", presetFileName}};
    for (const auto& path : paths)
    {
        // A missing value empties its buffer; so does one too long for it, rather than a cut path.
        std::string text;
        if (!store.loadText(path.name, text, kMaxStoredPathBytes) ||
            PresetPaths::characterCount(text.data(), text.size()) > PresetPaths::kMaxCharacters)
            text.clear();
        std::memcpy(path.buffer, text.c_str(), text.size() + 1);
    }
}

void TEVPresetSystemController3::loadStartupState()
{
    {
        std::lock_guard<std::mutex> guard(programTableLock);
        if (!programTable) return;
        defaultProgram = programTable[0];
    }
    loadDefaultBank();
    selectProgram(0);
    loadDefaultPreset();
    loadFilePaths();
}
