// The built plug-in's editor as hosts drive it through the VST 2.4 dispatcher.
#include "platform/vst2/HostedEffect.h"

#include <gtest/gtest.h>

#include <string>

using tev::HostedEffect;

namespace
{

std::unique_ptr<HostedEffect> loadOro()
{
    std::string error;
    auto host = HostedEffect::load(TEV_ORO_PATH, error);
    EXPECT_NE(host, nullptr) << error;
    return host;
}

} // namespace

// Audacity reads the rectangle of effEditGetRect without checking it: the effect claims an editor, so
// a valid rectangle is written before the first open and after a close alike.
TEST(OroEditor, GetRectWritesTheEditorsSizeBeforeOpenAndAfterClose)
{
    auto host = loadOro();
    ASSERT_NE(host, nullptr);
    ASSERT_TRUE(host->effect()->flags & effFlagsHasEditor);
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round == 0 ? "before the first open" : "after a close");
        ERect* rect = nullptr;
        EXPECT_EQ(host->dispatch(effEditGetRect, 0, 0, &rect), 1);
        ASSERT_NE(rect, nullptr);
        EXPECT_EQ(rect->top, 0);
        EXPECT_EQ(rect->left, 0);
        EXPECT_EQ(rect->right, 394);
        EXPECT_EQ(rect->bottom, 505);
        host->dispatch(effEditClose);
    }
}
