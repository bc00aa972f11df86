#pragma once

#include "core/TEVPresetSystemController3.h"
#include "params/ParameterTable.h"

#include <mutex>
#include <vector>

class ParameterUpdateTarget;

// The effect's edit controller: owns the 58 parameters and the read-only latency, keeps the left and
// right channels linked (continuous pairs keep the offset captured when Link was last set, switch
// pairs take the same value), and pushes every change at once to every open editor.
//
// Threads: any host thread (setParameter) and the editor's thread may call at the same time. One lock
// serialises the parameter values, the program store, linkState and the offsets; a second one guards
// the open-editor list. Neither is held while editors are updated or the host is called. Editors are
// attached and removed on the user-interface thread; the list keeps a reference on each, given back
// on that thread once no other thread is updating the editor, so a host thread never changes an
// editor's reference count and never sees it destroyed.
class TemplateController3 : public TEVPresetSystemController3
{
  public:
    TemplateController3();
    ~TemplateController3() override;

    // The preset storage, one unit "Unit1", the parameters, Link on with all offsets 0, then the
    // start-up load. Answers kResultOk or the preset system's failure.
    Steinberg::tresult PLUGIN_API initialize(Steinberg::FUnknown* context) override;
    // Empties the open-editor list, then the preset system's terminate.
    Steinberg::tresult PLUGIN_API terminate() override;
    // The user's change (the editor, the program bar): stores the value (ids 0..57), mirrors it to
    // the linked channel, then updates every open editor. The host and the editors hear of the
    // partner only when its value changes.
    Steinberg::tresult PLUGIN_API setParamNormalized(Steinberg::Vst::ParamID id,
                                                     Steinberg::Vst::ParamValue value) override;
    // A value the host sets (its automation, its own controls, its answer to a request): stored as it
    // is and shown by every open editor, never mirrored to the partner. The host holds a lane for
    // each channel; mirroring its values would fight the partner's lane. Setting Link still captures
    // the offsets.
    void setHostValue(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value);
    // The parameter's normalised value (0 for no parameter), read consistently with writers.
    Steinberg::Vst::ParamValue PLUGIN_API getParamNormalized(Steinberg::Vst::ParamID id) override;
    // A new editor view for exactly "editor", made by the installed view factory; null for any other
    // name, or while no factory is installed.
    Steinberg::IPlugView* PLUGIN_API createView(Steinberg::FIDString name) override;

    // Makes the editor's view for a controller; null when it cannot.
    using ViewFactory = Steinberg::IPlugView* (*)(Steinberg::Vst::EditController* controller);
    // Installs the factory of every controller's editor view, for the whole library. The plug-in's
    // entry installs the editor's before it makes an effect, so that the core does not depend on the
    // editor. Any thread.
    static void installViewFactory(ViewFactory factory);
    // Does nothing: the processor keeps its own state.
    Steinberg::tresult PLUGIN_API setComponentState(Steinberg::IBStream* state) override;
    // Every bus belongs to the root unit.
    Steinberg::tresult PLUGIN_API getUnitByBus(Steinberg::Vst::MediaType type,
                                               Steinberg::Vst::BusDirection dir, Steinberg::int32 busIndex,
                                               Steinberg::int32 channel,
                                               Steinberg::Vst::UnitID& unitId) override;

    // Called by an editor view once it is attached to a window: it joins the open-editor list.
    void editorAttached(Steinberg::Vst::EditorView* view) override;
    // Called by an editor view when it is removed from its window: it leaves the list.
    void editorRemoved(Steinberg::Vst::EditorView* view) override;

    // Selects a program with Link held off while its values load, then restores its Link value.
    void selectProgram(Steinberg::int32 index) override;

    // Sets the offset of the continuous pair that holds id to 0, so that the partner follows exactly.
    void clearLinkOffset(Steinberg::Vst::ParamID id);
    // 1 while the channels are linked, else 0.
    int getLinkState();
    // The parameter an editor gesture on id moves too (its linked partner while Link is on), or -1.
    int linkedPartnerOf(Steinberg::Vst::ParamID id);
    // Number of editors in the open-editor list.
    int getOpenEditorCount();

  protected:
    // Pushes one value to every open editor, without holding a lock.
    void updateOpenEditors(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value);
    // Hands a linked partner's value to the processor without telling the host or the editors: the
    // mirror of a value the partner already holds. Nothing here; the effect object queues it.
    virtual void passUnchangedPartner(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value);

  private:
    struct OpenEditor
    {
        Steinberg::Vst::EditorView* view;
        ParameterUpdateTarget* target;
        int updatesInFlight; // under editorListLock
    };
    struct Mirror
    {
        enum Kind
        {
            None,      // no partner, or Link off
            Unchanged, // the partner already holds the value (at the host's float precision)
            Changed    // the partner took a new value: host and editors are told
        } kind = None;
        Steinberg::Vst::ParamID partner = 0;
        double value = 0.0;
    };

    // Under stateLock: stores the partner's value, or captures the offsets for Link.
    Mirror linkLocked(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value);
    // Under stateLock: Link's state and the offsets from the values now held.
    void captureLinkLocked(Steinberg::Vst::ParamValue link);

    std::mutex stateLock;
    int linkState = 0;
    double linkOffsets[ParameterTable::kNumLinkPairs] = {}; // left minus right; 0 for switch pairs

    // Gives back the references of removed editors that no thread is updating; user-interface thread.
    void releaseRetiredEditors();

    std::mutex editorListLock;
    std::vector<OpenEditor*> openEditors;    // attached, in attachment order
    std::vector<OpenEditor*> retiredEditors; // removed, still being updated by another thread
};
