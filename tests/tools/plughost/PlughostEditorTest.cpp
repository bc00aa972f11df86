// plughost editor on a private Xvfb: a third-party plug-in's editor opens in plughost's window, is
// idled, shows itself in the screenshot and closes; plug-ins without an editor and a missing display
// fail with a message.
#include <gtest/gtest.h> // before X11, whose macros clash with its names
#include "tests/support/XvfbSuite.h"
#include <cairo.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// POSIX leaves this declaration to the program. Passing it to the child is what lets a setenv in a
// test reach plughost.
extern char** environ;

namespace
{

struct Outcome
{
    // The exit status, or -1 when the process could not be started or did not exit normally.
    int status;
    std::string output; // standard output and error together
};

Outcome run(std::vector<std::string> args)
{
    args.insert(args.begin(), PLUGHOST);
    int fds[2];
    if (pipe(fds) != 0) return {-1, "pipe"};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    // These pointers refer to the strings in args, so args must not change until the spawn is
    // done. The list has to end with a null.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its own write end, or the read loop below would never see the end of
    // the output.
    close(fds[1]);
    Outcome result{-1, ""};
    char buffer[4096];
    ssize_t n;
    // Drained before waiting: a child that fills the pipe would block, and waitpid would then
    // never return.
    while ((n = read(fds[0], buffer, sizeof(buffer))) > 0)
        result.output.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    // After a failed spawn pid holds nothing usable, so there is no child to wait for.
    if (rc != 0) return result;
    int status = 0;
    waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

class PlughostEditor : public XvfbSuite
{
};

TEST_F(PlughostEditor, OpensAThirdPartyEditorIdlesItAndWritesItsScreenshot)
{
    const std::string shot = testing::TempDir() + "plughost_editor_3bandeq.png";
    Outcome r = run({"editor", THIRD_PARTY_EQ, "--seconds", "0.5", "--screenshot", shot});
    ASSERT_EQ(r.status, 0) << r.output;
    // The reported editor size must equal the screenshot's size checked below.
    EXPECT_NE(r.output.find("editor: 392 x 372"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("idle calls"), std::string::npos);

    cairo_surface_t* s = cairo_image_surface_create_from_png(shot.c_str());
    ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    EXPECT_EQ(w, 392);
    EXPECT_EQ(h, 372);
    // The plug-in drew its faceplate: many colours, not a blank window.
    std::set<uint32_t> colours;
    const unsigned char* data = cairo_image_surface_get_data(s);
    // Every third pixel each way gives 131 x 124 = 16244 probes. Rows are found by the stride in
    // bytes, which may exceed the width, and the mask drops the top byte so that only red, green
    // and blue count as a colour.
    for (int y = 0; y < h; y += 3)
        for (int x = 0; x < w; x += 3)
            colours.insert(
                reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(s))[x] &
                0xffffff);
    EXPECT_GT(colours.size(), 50u);
    cairo_surface_destroy(s);
    std::remove(shot.c_str());
}

TEST_F(PlughostEditor, APlugInWithoutAnEditorOrWithoutADisplayFailsWithAMessage)
{
    Outcome none = run({"editor", NO_EDITOR_PLUGIN, "--seconds", "0"});
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.output.find("has no editor"), std::string::npos) << none.output;

    // Needs DISPLAY to be set at this point, as a string cannot be built from a null pointer.
    const std::string saved = getenv("DISPLAY");
    setenv("DISPLAY", ":4095", 1);
    Outcome noDisplay = run({"editor", THIRD_PARTY_EQ});
    // Restored before the checks, so the next run and later tests in this process find the private
    // display again.
    setenv("DISPLAY", saved.c_str(), 1);
    EXPECT_EQ(noDisplay.status, 1);
    EXPECT_NE(noDisplay.output.find("no X display"), std::string::npos) << noDisplay.output;

    Outcome usage = run({"editor", THIRD_PARTY_EQ, "--seconds", "soon"});
    EXPECT_EQ(usage.status, 2);
}

} // namespace
