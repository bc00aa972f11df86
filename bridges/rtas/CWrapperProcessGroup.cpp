/*
 * Describes the bridge to the host before any audio runs. CreatePlugInGroup makes the group, whose
 * constructor sets the plug-in and maker names, and CreateEffectTypes then adds one effect type
 * per row of a local table. Each type carries a factory function, so process objects are made
 * through it and not here. Names and IDs come from rtasEdition(), which lets the same code serve
 * each edition.
 */
#include "bridges/rtas/CWrapperProcessGroup.h"
#include "bridges/rtas/CWrapperASPProcess.h"
#include "bridges/rtas/CWrapperRTASProcess.h"
#include "bridges/rtas/RtasEdition.h"
#include "platform/os/MessageDialog.h"

#include <new>

namespace
{

constexpr int32_t groupPropertyCode = 14;
constexpr int32_t typeProperty = 8;
constexpr int32_t realTimeProperty = 48;
constexpr int32_t audioSuiteProperty = 2;
constexpr int32_t typeOptionValue = 6;

CEffectProcess* createRealTimeProcess()
{
    // With nothrow, a failed allocation gives a null pointer, while an exception thrown by the
    // constructor itself would still pass through.
    return new (std::nothrow) CWrapperRTASProcess();
}

CEffectProcess* createAudioSuiteProcess()
{
    return new (std::nothrow) CWrapperASPProcess();
}

} // namespace

CWrapperProcessGroup::CWrapperProcessGroup()
{
    const RtasEdition& edition = rtasEdition();
    // The bridge's messages name its own edition.
    tev::MessageDialog::setSenderName(edition.bridge.pluginName);
    DefinePlugInNamesAndVersion(edition.bridge.pluginName, 1);
    DefineManufacturerNamesAndID(edition.manufacturerName, edition.manufacturerID);
    AddGestalt(groupPropertyCode);
}

void CWrapperProcessGroup::CreateEffectTypes()
{
    const RtasEdition& edition = rtasEdition();
    const auto productID = static_cast<OSType>(edition.bridge.productId);
    struct Row
    {
        bool realTime;
        int32_t input;
        int32_t output;
    };
    // The row order is tied to edition.typeIDs: row 1, mono to stereo, takes typeIDs[1], the ID
    // ending in 'ms'. Moving a row alone would give an existing ID another stem format.
    const Row rows[5] = {{true, kStemFormatMono, kStemFormatMono},
                         {true, kStemFormatMono, kStemFormatStereo},
                         {true, kStemFormatStereo, kStemFormatStereo},
                         {false, kStemFormatMono, kStemFormatMono},
                         {false, kStemFormatStereo, kStemFormatStereo}};
    for (int i = 0; i < 5; ++i)
    {
        const Row& row = rows[i];
        // The casts give both branches of the conditional one common pointer type.
        CEffectType* type =
            row.realTime ? static_cast<CEffectType*>(new CEffectTypeRTAS(edition.typeIDs[i], productID, 1))
                         : static_cast<CEffectType*>(new CEffectTypeAS(edition.typeIDs[i], productID, 1));
        type->DefineTypeNames(edition.bridge.pluginName);
        type->AddGestalt(typeProperty);
        type->AddGestalt(row.realTime ? realTimeProperty : audioSuiteProperty);
        type->SetOptionValue(typeOptionValue);
        type->DefineStemFormats(row.input, row.output, 0);
        type->DefineProcessFactory(row.realTime ? &createRealTimeProcess : &createAudioSuiteProcess);
        AddEffectType(type);
    }
}

CEffectGroup* CreatePlugInGroup()
{
    return new (std::nothrow) CWrapperProcessGroup();
}
