// The editor of an effect whose host answers every automation request by setting that parameter at
// once (Audacity does): knob drags, wheels and clicks on linked controls settle, both channels hold
// their values, and the host hears of both channels, of the partner once.
#include "tests/core/EffectTestSupport.h"
#include "tests/editor/EditorTestSupport.h"

#include "editor/CAnimCoaxOroCustomKnob.h"
#include "editor/CAnimDriveKnob.h"
#include "editor/CPoweredButton.h"
#include "editor/StripEditorKelo.h"
#include "editor/StripEditorOro.h"
#include "params/ParameterTable.h"

#include <functional>

using namespace VSTGUI;
using tev::HostRequest;

namespace
{

CPoint centreOf(CView* view)
{
    CPoint c(view->getViewSize().getCenter());
    if (CView* parent = view->getParentView())
        c.offset(parent->getViewSize().left, parent->getViewSize().top);
    return c;
}

class LinkEchoEditor : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_NE(probe.effect, nullptr);
        tev::HostedEffect& host = *probe.host;
        host.answerAutomation(true);
        host.setParameter(ParameterTable::kSora, 1.0f); // the drive strips are shown
        host.setParameter(ParameterTable::kLink, 0.0f);
        host.setParameter(ParameterTable::kDriveL, 0.6f);
        host.setParameter(ParameterTable::kDriveR, 0.5f);
        host.setParameter(ParameterTable::kLink, 1.0f);
        editor = new TemplateEditor(static_cast<Steinberg::Vst::EditController*>(probe.effect));
        editor->setFrame(&plugFrame);
        ASSERT_TRUE(editor->open(nullptr, kOffscreen));
        probe.effect->editorAttached(editor);
    }
    void TearDown() override
    {
        probe.effect->editorRemoved(editor);
        editor->close();
        editor->setFrame(nullptr);
        editor->release();
    }
    OffscreenFrame* window() const
    {
        return static_cast<OffscreenFrame*>(editor->getFrame()->getPlatformFrame());
    }

    HostedProbe probe;
    TemplateEditor* editor = nullptr;
    RecordingPlugFrame plugFrame;
};

} // namespace

TEST_F(LinkEchoEditor, LinkedControlsSettleUnderAHostThatAnswersAutomation)
{
    tev::HostedEffect& host = *probe.host;
    struct Case
    {
        const char* name;
        int left;
        std::function<void()> act;
        float expectedLeft, expectedRight;
    } cases[] = {
        {"drive drag (offset 0.1)", ParameterTable::kDriveL,
         [&]
         {
             const CPoint start = centreOf(editor->getDriveStrip(0)->getDriveKnob()).offset(-10, 0);
             window()->mouseDown(start, kLButton);
             window()->mouseMoved(CPoint(start.x, start.y - 20), kLButton); // 20 steps of 0.005
             window()->mouseUp(CPoint(start.x, start.y - 20), kLButton);
         },
         0.7f, 0.6f},
        {"polarity click", 16,
         [&] { window()->click(centreOf(editor->getDriveStrip(0)->getPolarityButton())); }, 1.0f, 1.0f},
        {"low frequency wheel on the ring", 26,
         [&]
         {
             const CPoint centre = centreOf(editor->getEqStrip(0)->getLowKnob());
             window()->wheel(CPoint(centre.x, centre.y - 30), 1.f);
         },
         1.0f / 9, 1.0f / 9},
        {"low gain wheel on the disc", 28,
         [&] { window()->wheel(centreOf(editor->getEqStrip(0)->getLowKnob()), 1.f); }, 0.5f + 1.0f / 32,
         0.5f + 1.0f / 32},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        host.clearRequests();
        c.act();
        EXPECT_EQ(host.refusedAnswers(), 0) << "the link never settled";
        EXPECT_LE(host.deepestSetParameterNesting(), 2);
        EXPECT_NEAR(host.getParameter(c.left), c.expectedLeft, 1e-6);
        EXPECT_NEAR(host.getParameter(c.left + 1), c.expectedRight, 1e-6);
        // Both channels reach the host, so that it writes a lane for each: the partner's change
        // once, the value set last with the value it holds.
        std::vector<float> partner;
        std::vector<float> own;
        for (const HostRequest& r : host.requestsOf(audioMasterAutomate))
            (r.index == c.left + 1 ? partner : own).push_back(r.opt);
        ASSERT_EQ(partner.size(), 1u);
        EXPECT_EQ(partner[0], host.getParameter(c.left + 1));
        ASSERT_FALSE(own.empty());
        EXPECT_EQ(own.back(), host.getParameter(c.left));
    }
}
