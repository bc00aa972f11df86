// A vertical panel of the editor window. It is a plain object, not a view: attach builds a container
// with all the panel's controls at an origin on the frame, detach removes the container and with it
// every control, so that the controls are created anew at each attach. setParameter shows a value in
// the panel's control of that id (other ids are ignored), setPower switches its powered controls.
// UI thread only.
#pragma once

#include "editor/EditorLayout.h"
#include "platform/vstgui/CPoint.h"

#include <initializer_list>

namespace VSTGUI
{
class CControl;
class CFrame;
class CViewContainer;
class IControlListener;
} // namespace VSTGUI
class CPoweredButton;
class CPoweredControl;

class StripEditor
{
  public:
    // listener receives the value changes of the panel's controls (the editor).
    explicit StripEditor(VSTGUI::IControlListener* listener);
    virtual ~StripEditor();
    StripEditor(const StripEditor&) = delete;
    StripEditor& operator=(const StripEditor&) = delete;

    // A 125 x 448 grey container at origin, added to frame; false when frame is null or already attached.
    virtual bool attach(VSTGUI::CFrame* frame, const VSTGUI::CPoint& origin);
    // Removes the container (and every control in it) from the frame.
    virtual void detach();
    // Shows a parameter's normalised value in the panel's control of that id.
    virtual void setParameter(int id, double value);
    // Powers the panel's powered controls (0 off) and redraws them.
    virtual void setPower(int powered);

    bool isAttached() const { return attached; }
    VSTGUI::CViewContainer* getContainer() const { return container; }

  protected:
    // Builds and adds a container of the given size at origin; false as attach.
    bool attachContainer(VSTGUI::CFrame* frame, const VSTGUI::CPoint& origin, const VSTGUI::CPoint& size);
    // Sets the container's background to a compiled-in image.
    void setBackgroundImage(int imageId);
    // Adds a channel strip's three-frame button with its own compiled-in image and returns it.
    CPoweredButton* addStripButton(const EditorLayout::Rect& rect, int tag, int imageId);
    // Adds a control to the container and returns it.
    template <typename Control> Control* add(Control* control);
    // The value written to a control (as float), followed by a redraw request.
    static void show(VSTGUI::CControl* control, double value);
    // Powers each control (null ones skipped) and requests its redraw.
    static void powerControls(std::initializer_list<CPoweredControl*> controls, int powered);

    VSTGUI::CViewContainer* container = nullptr;
    VSTGUI::CFrame* frame = nullptr;
    VSTGUI::IControlListener* listener;
    bool attached = false;

  private:
    void addToContainer(VSTGUI::CControl* control);
};

template <typename Control> Control* StripEditor::add(Control* control)
{
    addToContainer(control);
    return control;
}
