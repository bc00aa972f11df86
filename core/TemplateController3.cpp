/*
 * Keeps the two parameters of a linked pair in step and passes parameter changes on to the open
 * editors. A new value and its partner's are stored together under stateLock; the host and the
 * editors hear of them after the lock is released. An editor's entry moves from the open to the
 * retired list when it is removed and is freed once no update is using it, with editorListLock
 * guarding both lists. Selecting a program suspends linking, loads the program and then applies
 * its own link value.
 */
#include "core/TemplateController3.h"

#include <atomic>
#include <cstring>

#include "core/ParameterFactory.h"
#include "core/ParameterUpdateTarget.h"

#include "pluginterfaces/gui/iplugview.h"

// The class ids of IPlugView and IPlugFrame, which the SDK subset leaves to the plug-in, are defined
// once, in the vst3sdk library (platform/vstgui/sdk/PlugViewIids.cpp).

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

// Editors are few; a fan-out takes them in batches on the stack so that no lock is held while they update.
constexpr size_t kFanOutBatch = 16;

// Shared by all controllers of the process; while it is null, createView returns no view.
std::atomic<TemplateController3::ViewFactory> viewFactory{nullptr};

} // namespace

TemplateController3::TemplateController3()
{
    openEditors.reserve(10);
}

TemplateController3::~TemplateController3()
{
    // No thread updates editors any more: every reference the list holds is given back.
    std::vector<OpenEditor*> all;
    {
        std::lock_guard<std::mutex> guard(editorListLock);
        // The entries are taken out under the lock but released after it, because the last release
        // can destroy a view that calls back into this class.
        all.swap(openEditors);
        all.insert(all.end(), retiredEditors.begin(), retiredEditors.end());
        retiredEditors.clear();
    }
    for (OpenEditor* entry : all)
    {
        entry->view->release();
        delete entry;
    }
}

tresult PLUGIN_API TemplateController3::initialize(FUnknown* context)
{
    const tresult result = TEVPresetSystemController3::initialize(context);
    if (result != kResultOk) return result;

    String128 unitName;
    ParameterFactory::widenAscii("Unit1", unitName);
    addUnit(new Unit(unitName, 1, kRootUnitId, kNoProgramListId));

    // The parameters have to exist before the start-up load at the end, which sets values on them.
    for (int id = 0; id < ParameterTable::kNumHostParameters; ++id)
        parameters.addParameter(ParameterFactory::createParameter(id));
    parameters.addParameter(ParameterFactory::createParameter(ParameterTable::kLatency));

    {
        std::lock_guard<std::mutex> guard(stateLock);
        linkState = 1;
    }
    for (int id = 0; id < ParameterTable::kNumHostParameters; ++id)
        clearLinkOffset(static_cast<ParamID>(id));

    loadStartupState();
    return kResultOk;
}

tresult PLUGIN_API TemplateController3::terminate()
{
    {
        std::lock_guard<std::mutex> guard(editorListLock);
        // Moved rather than released: an entry with an update in flight stays in the retired list
        // until a later release pass or the destructor.
        retiredEditors.insert(retiredEditors.end(), openEditors.begin(), openEditors.end());
        openEditors.clear();
    }
    releaseRetiredEditors();
    return TEVPresetSystemController3::terminate();
}

tresult PLUGIN_API TemplateController3::setParamNormalized(ParamID id, ParamValue value)
{
    tresult result;
    Mirror mirror;
    {
        std::lock_guard<std::mutex> guard(stateLock);
        // The base version is called because this class's own would lock stateLock again. Value
        // and partner change under one lock, so getParamNormalized cannot see the pair half
        // updated.
        result = TEVPresetSystemController3::setParamNormalized(id, value);
        mirror = linkLocked(id, value);
    }
    if (mirror.kind == Mirror::Changed)
    {
        // Called with no lock held, so a host or editor that answers by reading a parameter does
        // not deadlock on stateLock.
        performEdit(mirror.partner, mirror.value);
        updateOpenEditors(mirror.partner, mirror.value);
    }
    else if (mirror.kind == Mirror::Unchanged)
    {
        passUnchangedPartner(mirror.partner, mirror.value);
    }
    updateOpenEditors(id, value);
    return result;
}

// Stores a value without moving its linked partner or reporting an edit; a new link value still
// captures the offsets.
void TemplateController3::setHostValue(ParamID id, ParamValue value)
{
    {
        std::lock_guard<std::mutex> guard(stateLock);
        TEVPresetSystemController3::setParamNormalized(id, value);
        if (id == static_cast<ParamID>(ParameterTable::kLink)) captureLinkLocked(value);
    }
    updateOpenEditors(id, value);
}

void TemplateController3::passUnchangedPartner(ParamID, ParamValue) {}

ParamValue PLUGIN_API TemplateController3::getParamNormalized(ParamID id)
{
    std::lock_guard<std::mutex> guard(stateLock);
    return TEVPresetSystemController3::getParamNormalized(id);
}

// The caller holds stateLock, so parameters are read and written here through the base class only.
TemplateController3::Mirror TemplateController3::linkLocked(ParamID id, ParamValue value)
{
    Mirror mirror;
    if (id == static_cast<ParamID>(ParameterTable::kLink))
    {
        captureLinkLocked(value);
        return mirror;
    }
    const int pair = ParameterTable::linkPairOf(static_cast<int>(id));
    if (linkState == 0 || pair < 0) return mirror;

    const bool isLeft = static_cast<int>(id) == ParameterTable::leftOfPair(pair);
    double partnerValue = value;
    // The offset is left minus right. Captured at left 0.7 and right 0.5 it is 0.2: moving left to
    // 0.4 puts right at 0.2, moving right to 0.6 puts left at 0.8. Other pairs simply share the
    // value.
    if (ParameterTable::isContinuousPair(pair))
        partnerValue = isLeft ? value - linkOffsets[pair] : value + linkOffsets[pair];
    const int partner = ParameterTable::linkPartner(static_cast<int>(id));
    mirror.partner = static_cast<ParamID>(partner);
    // Left at 0.1 with an offset of 0.2 would put right at -0.1, hence the clamp. The offset
    // itself is kept, so the old distance returns once there is room for it.
    mirror.value = ParameterTable::clampNormalised(partnerValue);
    // The partner already holds it (at the host's float precision): nothing to report.
    if (static_cast<float>(mirror.value) ==
        static_cast<float>(TEVPresetSystemController3::getParamNormalized(mirror.partner)))
    {
        mirror.kind = Mirror::Unchanged;
        return mirror;
    }
    mirror.kind = Mirror::Changed;
    // Set through the base class, so the partner's change is not mirrored back.
    TEVPresetSystemController3::setParamNormalized(mirror.partner, mirror.value);
    return mirror;
}

void TemplateController3::captureLinkLocked(ParamValue link)
{
    // Rounds to the nearest whole number: 0.4 becomes 0 and 0.5 becomes 1.
    linkState = ParameterTable::truncToInt(link + 0.5);
    for (int pair = 0; pair < ParameterTable::kNumLinkPairs; ++pair)
    {
        if (!ParameterTable::isContinuousPair(pair)) continue;
        const int left = ParameterTable::leftOfPair(pair);
        // The right parameter's id directly follows the left one's.
        linkOffsets[pair] = TEVPresetSystemController3::getParamNormalized(left) -
                            TEVPresetSystemController3::getParamNormalized(left + 1);
    }
}

void TemplateController3::updateOpenEditors(ParamID id, ParamValue value)
{
    size_t done = 0;
    for (;;)
    {
        OpenEditor* batch[kFanOutBatch];
        size_t count = 0;
        {
            std::lock_guard<std::mutex> guard(editorListLock);
            for (size_t i = done; i < openEditors.size() && count < kFanOutBatch; ++i)
            {
                batch[count] = openEditors[i];
                // Raised under the lock, this count keeps the entry and its view alive during the
                // unlocked update, since releaseRetiredEditors takes only entries whose count is
                // 0.
                ++batch[count]->updatesInFlight;
                ++count;
            }
        }
        for (size_t i = 0; i < count; ++i)
            batch[i]->target->updateParameter(id, value);
        {
            std::lock_guard<std::mutex> guard(editorListLock);
            for (size_t i = 0; i < count; ++i)
                --batch[i]->updatesInFlight;
        }
        // A batch that is not full reached the end of the list: 20 editors take rounds of 16 and
        // 4, while exactly 16 take a second, empty round.
        if (count < kFanOutBatch) return;
        done += count;
    }
}

IPlugView* PLUGIN_API TemplateController3::createView(FIDString name)
{
    if (!name || std::strcmp(name, "editor") != 0) return nullptr;
    // Acquire pairs with the release store in installViewFactory, so whatever was written before
    // the factory was installed is visible here.
    ViewFactory factory = viewFactory.load(std::memory_order_acquire);
    return factory ? factory(static_cast<EditController*>(this)) : nullptr;
}

void TemplateController3::installViewFactory(ViewFactory factory)
{
    viewFactory.store(factory, std::memory_order_release);
}

tresult PLUGIN_API TemplateController3::setComponentState(IBStream*)
{
    return kResultOk;
}

tresult PLUGIN_API TemplateController3::getUnitByBus(MediaType, BusDirection, int32, int32, UnitID& unitId)
{
    unitId = 0;
    return kResultOk;
}

void TemplateController3::editorAttached(EditorView* view)
{
    // A view that cannot take parameter updates is not listed and no reference to it is taken, so
    // editorRemoved later finds nothing to retire.
    auto* target = dynamic_cast<ParameterUpdateTarget*>(view);
    if (!target) return;
    releaseRetiredEditors();
    // This reference belongs to the list entry and is given back when the entry is deleted.
    view->addRef();
    std::lock_guard<std::mutex> guard(editorListLock);
    if (openEditors.size() == openEditors.capacity()) openEditors.reserve(openEditors.capacity() + 10);
    openEditors.push_back(new OpenEditor{view, target, 0});
}

void TemplateController3::editorRemoved(EditorView* view)
{
    {
        std::lock_guard<std::mutex> guard(editorListLock);
        for (auto it = openEditors.begin(); it != openEditors.end(); ++it)
        {
            if ((*it)->view == view)
            {
                // The pointer is saved before the erase, which invalidates the iterator.
                retiredEditors.push_back(*it);
                openEditors.erase(it);
                break;
            }
        }
    }
    releaseRetiredEditors();
}

void TemplateController3::releaseRetiredEditors()
{
    OpenEditor* idle[kFanOutBatch];
    for (;;)
    {
        size_t count = 0;
        {
            std::lock_guard<std::mutex> guard(editorListLock);
            for (auto it = retiredEditors.begin(); it != retiredEditors.end() && count < kFanOutBatch;)
            {
                // Entries still being updated are passed over and wait for a later call.
                if ((*it)->updatesInFlight == 0)
                {
                    idle[count++] = *it;
                    it = retiredEditors.erase(it);
                }
                else
                {
                    ++it;
                }
            }
        }
        // Released outside the lock: the last reference destroys the view, which may call back.
        for (size_t i = 0; i < count; ++i)
        {
            idle[i]->view->release();
            delete idle[i];
        }
        // A full batch may have left idle entries behind, so the list is searched again.
        if (count < kFanOutBatch) return;
    }
}

void TemplateController3::selectProgram(int32 index)
{
    if (index < 0 || index >= kNumPrograms) return;
    {
        std::lock_guard<std::mutex> guard(stateLock);
        // With linking off, values set while the program loads do not move their partners.
        linkState = 0;
    }
    float link;
    {
        std::lock_guard<std::mutex> guard(programTableLock);
        if (!programTable) return;
        link = programTable[index].values[ParameterTable::kLink];
        // The record's link is zeroed after it has been read, so that loading from the record
        // cannot switch linking back on halfway.
        programTable[index].values[ParameterTable::kLink] = 0.0f;
    }
    TEVPresetSystemController3::selectProgram(index);
    // Applied last, so the offsets are captured from the new program's values and not from the
    // previous one's.
    setParamNormalized(ParameterTable::kLink, link);
    performEdit(ParameterTable::kLink, link);
}

void TemplateController3::clearLinkOffset(ParamID id)
{
    const int pair = ParameterTable::linkPairOf(static_cast<int>(id));
    if (pair < 0 || !ParameterTable::isContinuousPair(pair)) return;
    std::lock_guard<std::mutex> guard(stateLock);
    linkOffsets[pair] = 0.0;
}

int TemplateController3::getLinkState()
{
    std::lock_guard<std::mutex> guard(stateLock);
    return linkState;
}

// Gives -1 both for a parameter without a partner and while linking is off.
int TemplateController3::linkedPartnerOf(ParamID id)
{
    if (ParameterTable::linkPairOf(static_cast<int>(id)) < 0) return -1;
    std::lock_guard<std::mutex> guard(stateLock);
    return linkState == 0 ? -1 : ParameterTable::linkPartner(static_cast<int>(id));
}

int TemplateController3::getOpenEditorCount()
{
    std::lock_guard<std::mutex> guard(editorListLock);
    return static_cast<int>(openEditors.size());
}
