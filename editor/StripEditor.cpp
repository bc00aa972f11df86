/*
 * Supplies what the panels share: the container, helpers that fill it, and helpers that show
 * values and power while skipping null controls. A derived attach creates the container first,
 * since setBackgroundImage and add need it. A derived detach clears its own control pointers and
 * then calls the base one, which removes the controls and does nothing when the panel is already
 * detached.
 */
#include "editor/StripEditor.h"
#include "editor/CPoweredButton.h"
#include "editor/CTEVBitmap.h"
#include "editor/EditorLayout.h"
#include "editor/ViewHelpers.h"
#include "platform/vstgui/CControl.h"
#include "platform/vstgui/CFrame.h"
#include "platform/vstgui/CViewContainer.h"

using namespace VSTGUI;

StripEditor::StripEditor(IControlListener* l) : listener(l) {}

StripEditor::~StripEditor()
{
    detach();
}

bool StripEditor::attach(CFrame* f, const CPoint& origin)
{
    if (attached) return false;
    return attachContainer(f, origin, CPoint(EditorLayout::kStripWidth, EditorLayout::kStripHeight));
}

bool StripEditor::attachContainer(CFrame* f, const CPoint& origin, const CPoint& size)
{
    if (!f) return false;
    frame = f;
    container = new CViewContainer(CRect(origin.x, origin.y, origin.x + size.x, origin.y + size.y));
    container->setBackgroundColor(CColor(127, 127, 127, 255));
    // The frame takes over the container here; the pointer kept in this object is only borrowed.
    frame->addView(container);
    attached = true;
    return true;
}

void StripEditor::setBackgroundImage(int imageId)
{
    if (!container) return;
    auto* bitmap = new CTEVBitmap(imageId);
    container->setBackground(bitmap);
    bitmap->forget();
}

CPoweredButton* StripEditor::addStripButton(const EditorLayout::Rect& r, int tag, int imageId)
{
    auto* bitmap = new CTEVBitmap(imageId);
    auto* button = add(new CPoweredButton(ViewHelpers::toCRect(r), listener, tag, bitmap, true));
    bitmap->forget();
    return button;
}

void StripEditor::addToContainer(CControl* control)
{
    if (container) container->addView(control);
}

void StripEditor::show(CControl* control, double value)
{
    if (!control) return;
    control->setValue(static_cast<float>(value));
    control->setDirty(true);
}

void StripEditor::powerControls(std::initializer_list<CPoweredControl*> controls, int powered)
{
    for (CPoweredControl* c : controls)
    {
        if (!c) continue;
        c->setPowered(powered);
        // The cast goes across from the power interface to the view, so each control passed in
        // must also be a CView.
        dynamic_cast<CView*>(c)->setDirty(true);
    }
}

void StripEditor::detach()
{
    if (!attached) return;
    // The true makes the frame release its reference as well, and the controls go with the
    // container.
    if (frame && container) frame->removeView(container, true);
    container = nullptr;
    attached = false;
}

void StripEditor::setParameter(int, double) {}

void StripEditor::setPower(int) {}
