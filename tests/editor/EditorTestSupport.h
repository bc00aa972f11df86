// An initialised controller with an editor open on the offscreen backend and joined to the
// controller's fan-out, with a plug frame that records the editor's resize requests.
#pragma once

#include "editor/TemplateEditor.h"
#include "platform/vstgui/CFrame.h"
#include "platform/vstgui/CVSTGUITimer.h"
#include "platform/vstgui/offscreen/OffscreenFrame.h"
#include "pluginterfaces/gui/iplugview.h"
#include "tests/core/CoreTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

// Records the editor's resize requests, checks each against the layout the editor has in force, and
// measures how deeply they nest; answer, when set, runs inside each request (a host that answers back).
class RecordingPlugFrame : public Steinberg::IPlugFrame
{
  public:
    Steinberg::tresult PLUGIN_API resizeView(Steinberg::IPlugView*, Steinberg::ViewRect* r) override
    {
        sizes.emplace_back(r->getWidth(), r->getHeight());
        if (editor && r->getWidth() != editor->getEditorWidth()) ++staleSizes;
        maxDepth = std::max(maxDepth, ++depth);
        if (answer) answer();
        --depth;
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void** obj) override
    {
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    std::vector<std::pair<int, int>> sizes;
    TemplateEditor* editor = nullptr;
    std::function<void()> answer;
    int staleSizes = 0; // requests for another width than the layout in force
    int depth = 0, maxDepth = 0;
};

class EditorFixture : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        controller = new RecordingController;
        ASSERT_EQ(controller->initialize(nullptr), Steinberg::kResultOk);
        editor = new TemplateEditor(static_cast<Steinberg::Vst::EditController*>(controller));
        editor->setFrame(&plugFrame);
        plugFrame.editor = editor;
        openEditor();
    }
    void TearDown() override
    {
        closeEditor();
        editor->setFrame(nullptr);
        editor->release();
        controller->release();
    }
    void openEditor()
    {
        ASSERT_TRUE(editor->open(nullptr, VSTGUI::kOffscreen));
        controller->editorAttached(editor);
    }
    void closeEditor()
    {
        if (!editor->getFrame()) return;
        controller->editorRemoved(editor);
        editor->close();
    }
    VSTGUI::OffscreenFrame* window() const
    {
        return static_cast<VSTGUI::OffscreenFrame*>(editor->getFrame()->getPlatformFrame());
    }
    // One tick of the editor's 100 ms timer.
    void tick() { editor->notify(nullptr, VSTGUI::CVSTGUITimer::kMsgTimer); }
    // A parameter change as the host or the controller makes it, on this (the window's) thread.
    void set(int id, double value)
    {
        controller->setParamNormalized(static_cast<Steinberg::Vst::ParamID>(id), value);
    }
    double value(int id) const
    {
        return controller->getParamNormalized(static_cast<Steinberg::Vst::ParamID>(id));
    }
    // The centre of a control's rectangle in frame coordinates.
    static VSTGUI::CPoint centreOf(VSTGUI::CView* view)
    {
        VSTGUI::CPoint c(view->getViewSize().getCenter());
        if (VSTGUI::CView* parent = view->getParentView())
            c.offset(parent->getViewSize().left, parent->getViewSize().top);
        return c;
    }

    RecordingController* controller = nullptr;
    TemplateEditor* editor = nullptr;
    RecordingPlugFrame plugFrame;
};
