// aaxhost view on a private Xvfb: the bridge's view opens the core's editor in the host's window at the
// size the core's rectangle gives, as plughost opens it.
#include "editor/EditorLayout.h"
#include "tests/support/ProcessRunner.h"
#include "tests/support/XvfbSuite.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <set>

namespace
{

using AaxhostView = XvfbSuite;

// "W x H" after prefix in output, or {0, 0}.
std::pair<int, int> size(const std::string& output, const std::string& prefix)
{
    std::smatch match;
    if (!std::regex_search(output, match, std::regex(prefix + " *(\\d+) x (\\d+)"))) return {0, 0};
    return {std::stoi(match[1].str()), std::stoi(match[2].str())};
}

} // namespace

TEST_F(AaxhostView, OpensTheCoreEditorAtItsRectangle)
{
    const std::string shot = testing::TempDir() + "aaxhost_view.png";
    const ProcessResult view = runProcess(AAXHOST, "view '" + std::string(AAX_BRIDGE) + "' --seconds 0.5 --screenshot '" + shot + "'");
    ASSERT_EQ(view.status, 0) << view.output;
    if (view.output.find("view size: (none") != std::string::npos)
        GTEST_SKIP() << "the core's editor answers no rectangle yet:\n" << view.output;

    // The same size plughost gets from the core's editor.
    const ProcessResult editor = runProcess(PLUGHOST, "editor '" + std::string(TEV_ORO_PATH) + "' --seconds 0.2");
    ASSERT_EQ(editor.status, 0) << editor.output;
    const std::pair<int, int> viewSize = size(view.output, "view size:");
    EXPECT_EQ(viewSize, size(editor.output, "editor:")) << view.output << editor.output;

    cairo_surface_t* picture = cairo_image_surface_create_from_png(shot.c_str());
    ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
    const int w = cairo_image_surface_get_width(picture);
    const int h = cairo_image_surface_get_height(picture);
    EXPECT_EQ(std::make_pair(w, h), viewSize);
    // The core's editor drew into the host's window: many colours, not a blank window.
    std::set<uint32_t> colours;
    const unsigned char* data = cairo_image_surface_get_data(picture);
    for (int y = 0; y < h; y += 3)
        for (int x = 0; x < w; x += 3)
            colours.insert(reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(picture))[x] &
                           0xffffff);
    EXPECT_GT(colours.size(), 50u);
    cairo_surface_destroy(picture);
    std::remove(shot.c_str());
}

TEST_F(AaxhostView, AnEditorEditResizesTheViewAtTheNextWakeUpAndReachesTheHost)
{
    // The main panel's second-equaliser button, in the first layout's editor coordinates.
    using namespace EditorLayout;
    const auto button = MainPanel::kSecondEqButton.offset(mainPanelX(0), 0).centre();
    const std::string at = std::to_string(static_cast<int>(button.x)) + "," + std::to_string(static_cast<int>(button.y));
    const ProcessResult view = runProcess(AAXHOST, "view '" + std::string(AAX_BRIDGE) + "' --seconds 4 --click " + at);
    ASSERT_EQ(view.status, 0) << view.output;
    if (view.output.find("view size: (none") != std::string::npos)
        GTEST_SKIP() << "the core's editor answers no rectangle yet:\n" << view.output;

    const int height = size(view.output, "view size:").second;
    EXPECT_EQ(size(view.output, "view size:").first, kEditorWidth[0]) << view.output;
    // The editor grew to the layout with the second equaliser strips; the view followed once. The view
    // stays open long enough for the editor's timer to resize it on a loaded machine.
    EXPECT_EQ(size(view.output, "view asked for"), std::make_pair(kEditorWidth[2], height)) << view.output;
    EXPECT_EQ(view.output.find("view asked for", view.output.find("view asked for") + 1), std::string::npos);
    // The edit reached the host's parameter 6 (the second equaliser switch).
    EXPECT_NE(view.output.find("host parameter 6 <- 1"), std::string::npos) << view.output;
}
