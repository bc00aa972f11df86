// The built AAX bridge in a bundle with a core that is not ours, driven by aaxhost: whatever the core
// does (throws, claims 2^31 - 1 parameters, writes 300-byte texts) or whatever lies in its place (a
// FIFO), the bridge loads with the master bypass alone or works with what the core answers, and
// never hangs (each run is cut after a minute).
#include "tests/platform/os/TemporaryFolder.h"
#include "tests/support/ProcessRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace
{

// Without a desktop the bridge's message goes to standard error, where the test sees it.
ProcessResult aaxhost(const std::string& arguments)
{
    return runProcess("/usr/bin/env", "-u DISPLAY -u WAYLAND_DISPLAY timeout 60 " + shellQuoted(AAXHOST) + " " + arguments);
}

} // namespace

TEST(AaxUntrustedCore, LoadsWithTheBypassAloneOrWhatTheCoreAnswers)
{
    struct Case
    {
        const char* what;
        std::string core; // a fixture library, or "fifo"
        const char* parameters;
        const char* message; // on standard error, or null for none
        const char* text;    // found in the output
    };
    const Case cases[] = {
        {"entry point throws", UNTRUSTED_CORE_THROWING_ENTRY, "parameters: 1", "TEV Oro: Plug-in core lib failed to load.",
         "'All ', 8 bytes"},
        {"2^31 - 1 parameters", UNTRUSTED_CORE_HUGE_COUNT, "parameters: 1", "TEV Oro: Plug-in core lib failed to load.",
         "'All ', 8 bytes"},
        {"FIFO in the core's place", "fifo", "parameters: 1", "TEV Oro: Cant Load TEV Oro.so code=8", "not a regular file"},
        // Every call answers 0: three parameters without names or texts, state of the markers alone.
        {"every call throws", UNTRUSTED_CORE_THROWING_CALLS, "parameters: 4", nullptr, "  2              \"2: \" short"},
        // Texts cut to what the host takes: 31 characters of a name, 16 of a learned text.
        {"300-byte texts", UNTRUSTED_CORE_LONG_TEXTS, "parameters: 4", nullptr,
         "\"0: xxxxxxxxxxxxxxxxxxxxxxxxxxxx\" short \"0: x\""},
    };
    for (const Case& c : cases)
    {
        TemporaryFolder place;
        const fs::path folder = fs::path(place.path()) / "Plug-Ins" / "TEV Oro.aaxplugin" / "Contents" / "x86_64-linux";
        fs::create_directories(folder);
        const fs::path bridge = folder / "TEV Oro.aaxplugin";
        fs::copy_file(AAX_BRIDGE, bridge);
        const fs::path core = folder / "TEV Oro.so";
        if (c.core == "fifo")
            ASSERT_EQ(mkfifo(core.c_str(), 0600), 0);
        else
            fs::copy_file(c.core, core);

        const ProcessResult info = aaxhost("info " + shellQuoted(bridge.string()));
        ASSERT_EQ(info.status, 0) << c.what << "\n" << info.output;
        EXPECT_NE(info.output.find(c.parameters), std::string::npos) << c.what << "\n" << info.output;
        EXPECT_NE(info.output.find(c.text), std::string::npos) << c.what << "\n" << info.output;
        if (c.message != nullptr)
        {
            EXPECT_NE(info.output.find(c.message), std::string::npos) << c.what << "\n" << info.output;
        }
        else
        {
            EXPECT_EQ(info.output.find("Plug-in core lib"), std::string::npos) << c.what << "\n" << info.output;
        }

        // Audio and state go on with whatever core there is.
        const ProcessResult render =
            aaxhost("render " + shellQuoted(bridge.string()) + " --signal sweep --blocks 64,100 --out " + shellQuoted(place / "out.wav"));
        EXPECT_EQ(render.status, 0) << c.what << "\n" << render.output;
        const ProcessResult saved = aaxhost("chunk save " + shellQuoted(bridge.string()) + " " + shellQuoted(place / "state.blob"));
        EXPECT_EQ(saved.status, 0) << c.what << "\n" << saved.output;
        const ProcessResult loaded = aaxhost("chunk load " + shellQuoted(bridge.string()) + " " + shellQuoted(place / "state.blob"));
        EXPECT_EQ(loaded.status, 0) << c.what << "\n" << loaded.output;
    }
}
