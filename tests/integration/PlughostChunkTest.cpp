// plughost chunk save / load against the built plug-in: a host's state round trip from the command line.
#include "tests/platform/os/TemporaryFolder.h"
#include "tests/support/ProcessRunner.h"

#include <gtest/gtest.h>


namespace
{

// Drives the plughost command-line tool as a separate process and judges it by exit status,
// printed text and the file it writes. A save with two parameters set produces a chunk, a second
// run loads that chunk into a new instance, and then a truncated copy and two unusable commands
// must fail.
ProcessResult plughost(const std::string& arguments)
{
    return runProcess(PLUGHOST, arguments);
}

} // namespace

TEST(PlughostChunk, SavedStateComesBackIntoAFreshInstance)
{
    TemporaryFolder temp;
    const std::string plugin = std::string("'") + TEV_ORO_PATH + "'";
    const std::string file = temp / "state.chunk";

    const ProcessResult saved = plughost("chunk save " + plugin + " '" + file + "' --param 7=0.25 --param 30=1");
    ASSERT_EQ(saved.status, 0) << saved.output;
    const std::vector<char> chunk = fileBytes(file);
    // Fatal on a mismatch, because the header check and the 3000-byte write below read straight
    // from this buffer.
    ASSERT_EQ(chunk.size(), 48625u);
    // The explicit length is needed: the literal starts with a zero byte, so without it the
    // expected string would be empty.
    EXPECT_EQ(std::string(chunk.data(), 8), std::string("\0\0\0\x02orOT", 8));

    const ProcessResult loaded = plughost("chunk load " + plugin + " '" + file + "'");
    EXPECT_EQ(loaded.status, 0) << loaded.output;
    EXPECT_NE(loaded.output.find("param 7 "), std::string::npos) << loaded.output;
    EXPECT_NE(loaded.output.find("param 30 "), std::string::npos) << loaded.output;
    EXPECT_NE(loaded.output.find("the plug-in's chunk now equals the file"), std::string::npos)
        << loaded.output;

    // A chunk cut short changes nothing, and the tool says the state did not come back.
    std::ofstream(temp / "cut.chunk", std::ios::binary).write(chunk.data(), 3000);
    const ProcessResult cut = plughost("chunk load " + plugin + " '" + (temp / "cut.chunk") + "'");
    EXPECT_EQ(cut.status, 1) << cut.output;
    EXPECT_EQ(cut.output.find("param "), std::string::npos) << cut.output;
    EXPECT_NE(cut.output.find("differs from the file"), std::string::npos) << cut.output;

    // Status 2 marks a command that is refused, here a missing file name and a parameter value of
    // 2, as opposed to 1 for a load that did not match.
    EXPECT_EQ(plughost("chunk load " + plugin).status, 2);
    EXPECT_EQ(plughost("chunk save " + plugin + " '" + file + "' --param 7=2").status, 2);
}
