#include "bridges/common/CoreLibrary.h"
#include "bridges/common/CoreLibraryPath.h"
#include "bridges/common/CoreStateBlob.h"
#include "bridges/common/HostCallback.h"
#include "platform/os/MessageDialog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <dlfcn.h>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

using namespace tev;
namespace fs = std::filesystem;

TEST(CoreLibraryPath, PlugInsRule)
{
    struct Case
    {
        const char* bridge;
        char separator;
        const char* name;
        const char* directory;
    };
    const Case cases[] = {
        // Windows bundle under the hosts' folder.
        {"C:\\Program Files\\Common Files\\Avid\\Audio\\Plug-Ins\\TEV Oro.aaxplugin\\Contents\\x64\\TEV Oro.aaxplugin",
         '\\', "TEV Oro.aaxplugin\\Contents\\x64\\TEV Oro.so", "C:\\Program Files\\Common Files\\Avid\\Audio\\Plug-Ins"},
        // Linux bundle.
        {"/opt/Plug-Ins/TEV Oro.aaxplugin/Contents/x86_64-linux/TEV Oro.so", '/',
         "TEV Oro.aaxplugin/Contents/x86_64-linux/TEV Oro.so", "/opt/Plug-Ins"},
        // Twice: split at the first.
        {"/a/Plug-Ins/b/Plug-Ins/c/bridge.so", '/', "b/Plug-Ins/c/TEV Oro.so", "/a/Plug-Ins"},
        // Absent: the whole folder, no directory.
        {"/home/me/bridges/bridge.so", '/', "/home/me/bridges/TEV Oro.so", ""},
        // Case-sensitive.
        {"/x/plug-ins/y/bridge.so", '/', "/x/plug-ins/y/TEV Oro.so", ""},
        // Part of a longer folder name: the split is at the separator after it.
        {"/x/My Plug-Insider/y/bridge.so", '/', "y/TEV Oro.so", "/x/My Plug-Insider"},
        // The bridge right in the folder.
        {"/x/Plug-Ins/bridge.so", '/', "TEV Oro.so", "/x/Plug-Ins"},
        // In the file name only: not part of the folder.
        {"/x/y/Plug-Ins.so", '/', "/x/y/TEV Oro.so", ""},
    };
    for (const Case& c : cases)
    {
        const CoreLibraryPath path = locateCoreLibrary(c.bridge, "TEV Oro.so", c.separator);
        EXPECT_TRUE(path.valid) << c.bridge;
        EXPECT_EQ(path.libraryName, c.name) << c.bridge;
        EXPECT_EQ(path.libraryDirectory, c.directory) << c.bridge;
    }
    EXPECT_EQ(locateCoreLibrary("/opt/Plug-Ins/b/x.so", "TEV Oro.so", '/').fullPath('/'), "/opt/Plug-Ins/b/TEV Oro.so");
}

TEST(CoreLibraryPath, PathsBeyondTheBuffersAreRefused)
{
    const std::string file = "TEV Oro.so";
    struct Case
    {
        size_t folderLength; // including its final separator
        bool valid;
    };
    // The whole path (folder and file name) must stay below 1024 bytes, terminator included.
    const Case cases[] = {{1023 - file.size(), true}, {1024 - file.size(), false}, {1100, false}};
    for (const Case& c : cases)
    {
        const std::string folder = "/" + std::string(c.folderLength - 2, 'd') + "/";
        const CoreLibraryPath path = locateCoreLibrary(folder + "b.so", file, '/');
        EXPECT_EQ(path.valid, c.valid) << c.folderLength;
        if (!c.valid)
        {
            EXPECT_TRUE(path.libraryName.empty());
        }
    }
}

TEST(CoreLibrary, EntryPointMainThenCapitalMain)
{
    struct Case
    {
        const char* library;
        bool hasEntry;
        bool record;
    };
    const Case cases[] = {
        {FAKE_CORE_MAIN, true, true},
        {FAKE_CORE_CAPITAL_MAIN, true, true},
        {FAKE_CORE_NO_ENTRY, false, false},
        {FAKE_CORE_NULL_RECORD, true, false},
    };
    for (const Case& c : cases)
    {
        CoreLibrary library;
        ASSERT_TRUE(library.open(c.library)) << c.library;
        EXPECT_EQ(library.entryPoint() != nullptr, c.hasEntry) << c.library;
        AEffect* effect = library.start(&hostCallback<aaxFullEdition>);
        EXPECT_EQ(effect != nullptr, c.record) << c.library;
        if (effect != nullptr)
        {
            // The entry's own request arrived before the record was tied to a host.
            EXPECT_EQ(effect->dispatcher(effect, effVendorSpecific, 0, 0, nullptr, 0.0f), 2) << c.library;
        }
    }
    CoreLibrary missing;
    EXPECT_FALSE(missing.open("/nonexistent/TEV Oro.so"));
    EXPECT_NE(missing.errorCode(), 0);
    // The loader would hand out the host program itself for an empty name, and its "main" with it.
    EXPECT_FALSE(missing.open(""));
    EXPECT_FALSE(missing.isOpen());
}

TEST(CoreLibrary, CallsIntoACoreThatThrowsAnswerZero)
{
    CoreLibrary library;
    ASSERT_TRUE(library.open(UNTRUSTED_CORE_THROWING_CALLS));
    AEffect* effect = library.start(&hostCallback<aaxFullEdition>);
    ASSERT_NE(effect, nullptr);
    char text[64] = "kept";
    EXPECT_EQ(callCoreDispatcher(effect, effGetParamName, 0, 0, text), 0);
    EXPECT_EQ(callCoreGetParameter(effect, 0), 0.0f);
    callCoreSetParameter(effect, 0, 0.5f);
    float left[4] = {1, 2, 3, 4};
    float right[4] = {1, 2, 3, 4};
    float* channels[2] = {left, right};
    callCoreProcessReplacing(effect, channels, channels, 4);
    // Without a record or an entry, nothing is called.
    EXPECT_EQ(callCoreDispatcher(nullptr, effGetProgram), 0);
    AEffect empty{};
    EXPECT_EQ(callCoreGetParameter(&empty, 0), 0.0f);

    // The state blob reaches the core through the same calls: a chunk core that throws gives the
    // markers alone, and reading into it ends normally.
    struct Host : CoreStateHost
    {
        AEffect* core;
        int finished = 0;
        AEffect* stateCore() override { return core; }
        void stateLoadFinished(bool, VstInt32) override { ++finished; }
    } host;
    effect->flags |= effFlagsProgramChunks;
    host.core = effect;
    const std::vector<uint8_t> blob = CoreStateBlob::write(host);
    EXPECT_EQ(blob, (std::vector<uint8_t>{0, 0, 0x30, 0, 0, 0, 0x30, 0}));
    const std::vector<uint8_t> programs = {0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0x20, 1, 0, 0, 0, 0};
    CoreStateBlob::read(host, programs.data(), programs.size());
    EXPECT_EQ(host.finished, 1);
}

namespace
{

struct Layout
{
    const char* what;
    std::string bridgeFolder; // relative to the temporary root
    std::string coreFolder;   // where "TEV Oro.so" lies; empty for none
    std::string core;         // which fixture is the core; "fifo", "folder" or "text" for those in its place
    int numParams;            // answered by the bridge, -1 without a record
    std::string message;      // the first line of the messages shown, empty for none
    std::string reason;       // found in the line after it (the loader's own words)
};

std::string loadThroughBridge(const fs::path& bridge, int& numParams)
{
    void* handle = dlopen(bridge.c_str(), RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(handle, nullptr) << dlerror();
    if (handle == nullptr) return "";
    auto load = reinterpret_cast<int (*)(char*, size_t)>(dlsym(handle, "fakeBridgeLoad"));
    char messages[4096] = {};
    numParams = load(messages, sizeof messages);
    // The bridge stays loaded: its core library is held by its static object until exit.
    return messages;
}

} // namespace

TEST(CoreLibrary, LoadsBesideTheBridgeOrInItsBundle)
{
    const fs::path root = fs::path(TEST_TEMP_DIR) / "core-library-layouts";
    fs::remove_all(root);
    const Layout layouts[] = {
        {"beside", "flat", "flat", FAKE_CORE_MAIN, 3, "", ""},
        {"bundle", "Plug-Ins/TEV Oro.aaxplugin/Contents/x86_64-linux",
         "Plug-Ins/TEV Oro.aaxplugin/Contents/x86_64-linux", FAKE_CORE_CAPITAL_MAIN, 3, "", ""},
        {"no core", "empty", "", "", -1, "|Cant Load TEV Oro.so code=2", "No such file or directory"},
        {"core without entry", "noentry", "noentry", FAKE_CORE_NO_ENTRY, -1, "|Plug-in core lib failed to load.", ""},
        {"null record", "nullrecord", "nullrecord", FAKE_CORE_NULL_RECORD, -1, "|Plug-in core lib failed to load.", ""},
        // A file that is there but no library: the loader says why, not a made-up "no such file".
        {"not a library", "text", "text", "text", -1, "|Cant Load TEV Oro.so code=8", "TEV Oro.so: "},
        // Nothing but a regular file goes to the loader: a FIFO would block it until someone writes.
        {"FIFO", "fifo", "fifo", "fifo", -1, "|Cant Load TEV Oro.so code=8", "not a regular file"},
        {"folder", "folder", "folder", "folder", -1, "|Cant Load TEV Oro.so code=21", "not a regular file"},
        // Cores that are not ours: an entry that throws, and counts no bridge can take.
        {"entry throws", "throws", "throws", UNTRUSTED_CORE_THROWING_ENTRY, -1, "|Plug-in core lib failed to load.", ""},
        {"2^31 - 1 parameters", "huge", "huge", UNTRUSTED_CORE_HUGE_COUNT, -1, "|Plug-in core lib failed to load.", ""},
        {"65 inputs", "channels", "channels", UNTRUSTED_CORE_MANY_CHANNELS, -1, "|Plug-in core lib failed to load.", ""},
    };
    for (const Layout& layout : layouts)
    {
        fs::create_directories(root / layout.bridgeFolder);
        // Each layout gets its own copy of the bridge, so each is a library of its own.
        const fs::path bridge = root / layout.bridgeFolder / "bridge.so";
        fs::copy_file(FAKE_BRIDGE, bridge);
        const fs::path core = root / layout.coreFolder / "TEV Oro.so";
        if (layout.core == "fifo")
            ASSERT_EQ(mkfifo(core.c_str(), 0600), 0);
        else if (layout.core == "folder")
            fs::create_directories(core);
        else if (layout.core == "text")
            std::ofstream(core) << "not a shared library, though it has the name of one\n";
        else if (!layout.coreFolder.empty())
            fs::copy_file(layout.core, core);

        // A loader blocked on the FIFO is let go after a while (by a writer that opens and closes it),
        // so that the fault fails the test instead of hanging it.
        std::atomic<bool> loaded{false};
        std::atomic<bool> hadToRelease{false};
        std::thread watchdog;
        if (layout.core == "fifo")
            watchdog = std::thread([&] {
                for (int i = 0; i < 3000 && !loaded; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
                if (loaded) return;
                hadToRelease = true;
                const int writer = ::open(core.c_str(), O_WRONLY | O_NONBLOCK);
                if (writer >= 0) ::close(writer);
            });
        int numParams = 0;
        const std::string messages = loadThroughBridge(bridge, numParams);
        loaded = true;
        if (watchdog.joinable()) watchdog.join();
        EXPECT_FALSE(hadToRelease) << layout.what << ": the loader blocked";

        const size_t lineEnd = messages.find('\n');
        EXPECT_EQ(messages.substr(0, lineEnd), layout.message) << layout.what << "\n" << messages;
        if (!layout.reason.empty())
        {
            EXPECT_NE(messages.find(layout.reason, lineEnd), std::string::npos) << layout.what << "\n" << messages;
        }
        EXPECT_EQ(numParams, layout.numParams) << layout.what;
    }
}
