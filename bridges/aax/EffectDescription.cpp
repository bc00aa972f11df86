// The effect description the bridge registers with its host: names, category, factories, and one
// component per channel configuration with its context fields, properties and render callback.
#include "bridges/aax/BridgeConfig.h"
#include "bridges/aax/JuceAAX_GUI.h"
#include "bridges/aax/JuceAAX_Processor.h"
#include "bridges/aax/JuceLibrary.h"
#include "platform/aax/AAX_Exports.h"

using namespace AAXClasses;

namespace
{

// Only a count of 1 gives mono; every other count takes the stereo format.
AAX_EStemFormat stemFormat(int32_t channels)
{
    return channels == 1 ? AAX_eStemFormat_Mono : AAX_eStemFormat_Stereo;
}

void describeConfiguration(AAX_IEffectDescriptor& effect, const tev::AaxConfiguration& configuration)
{
    AAX_IComponentDescriptor* component = effect.NewComponentDescriptor();
    // Returning here leaves out just this configuration: the caller's loop goes on with the next
    // one, and the effect is still registered.
    if (component == nullptr || configuration.inputs > 8 || configuration.outputs > 8) return;
    // The field indices must match the layout of the context that algorithmProcessFunction
    // receives, because the host fills that context by these numbers.
    component->AddAudioIn(fieldInputs);
    component->AddAudioOut(fieldOutputs);
    component->AddAudioBufferLength(fieldBufferLength);
    component->AddDataInPort(fieldBypass, sizeof(int32_t));
    component->AddPrivateData(fieldPrivateData, 8);

    AAX_IPropertyMap* properties = component->NewPropertyMap();
    // Without a property map the component is never added to the effect, so no half-described
    // configuration reaches the host.
    if (properties == nullptr) return;
    properties->AddProperty(AAX_eProperty_ManufacturerID, static_cast<AAX_CPropertyValue>(tev::aaxDescription.manufacturerId));
    properties->AddProperty(AAX_eProperty_ProductID, static_cast<AAX_CPropertyValue>(tev::aaxDescription.productId));
    properties->AddProperty(AAX_eProperty_CanBypass, 1);
    properties->AddProperty(AAX_eProperty_InputStemFormat, stemFormat(configuration.inputs));
    properties->AddProperty(AAX_eProperty_OutputStemFormat, stemFormat(configuration.outputs));
    properties->AddProperty(AAX_eProperty_UsesClientGUI, 1);
    // One component carries both IDs, so the native and AudioSuite forms share the same fields and
    // the same render callback.
    properties->AddProperty(AAX_eProperty_PlugInID_Native, static_cast<AAX_CPropertyValue>(configuration.nativeId));
    properties->AddProperty(AAX_eProperty_PlugInID_AudioSuite, static_cast<AAX_CPropertyValue>(configuration.audioSuiteId));
    component->AddProcessProc_Native(&JuceAAX_Processor::algorithmProcessFunction, properties);
    // Added last, once the fields, properties and callback are complete.
    effect.AddComponent(component);
}

} // namespace

AAX_Result GetEffectDescriptions(AAX_ICollection* collection)
{
    // Declared first so that it is destroyed last: it covers the whole registration, including the
    // early return.
    const tev::JuceLibrary::Scoped juce;
    AAX_IEffectDescriptor* effect = collection->NewDescriptor();
    if (effect == nullptr) return AAX_ERROR_NULL_OBJECT;

    effect->AddName(tev::bridgeEdition.pluginName);
    effect->AddName(tev::bridgeEdition.pluginName);
    effect->AddCategory(AAX_ePlugInCategory_EQ);
    // The host gets an untyped pointer and knows the function's signature only from the ID beside
    // it, so each factory must stay paired with its own ID.
    effect->AddProcPtr(reinterpret_cast<void*>(&JuceAAX_GUI::Create), kAAX_ProcPtrID_Create_EffectGUI);
    effect->AddProcPtr(reinterpret_cast<void*>(&JuceAAX_Processor::Create), kAAX_ProcPtrID_Create_EffectParameters);
    for (const tev::AaxConfiguration& configuration : tev::aaxDescription.configurations)
        describeConfiguration(*effect, configuration);

    // The descriptor enters the collection only after its names, factories and components are set.
    collection->AddEffect(tev::aaxDescription.effectId, effect);
    collection->SetManufacturerName("Tevarion");
    collection->AddPackageName(tev::bridgeEdition.pluginName);
    collection->AddPackageName(tev::bridgeEdition.pluginName);
    collection->SetPackageVersion(tev::aaxDescription.packageVersion);
    return AAX_SUCCESS;
}
