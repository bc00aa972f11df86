/*
 * Records what a plug-in registers so that an effect can later be instantiated from it.
 * Descriptors form a tree: the collection creates effects, an effect creates components and a
 * component creates property maps, with the creator owning what it creates through a unique_ptr.
 * Creating an effect or component does not publish it; AddEffect or AddComponent must be given the
 * pointer back, and answers an error if this owner did not create it. Names passed as null are
 * stored as empty strings.
 */
#include "platform/aax/host/AAXHostDescription.h"

namespace tev
{

AAX_Result AAXHostPropertyMap::AddProperty(AAX_EProperty property, AAX_CPropertyValue value)
{
    values[property] = value;
    return AAX_SUCCESS;
}

bool AAXHostPropertyMap::GetProperty(AAX_EProperty property, AAX_CPropertyValue* value) const
{
    const auto found = values.find(property);
    if (found == values.end()) return false;
    // A null value asks just whether the property exists. When it does not, value keeps its
    // content, which AAXHostComponent::property relies on for its fallback.
    if (value != nullptr) *value = found->second;
    return true;
}

AAX_Result AAXHostComponent::setField(AAX_CFieldIndex field, AAXHostField value)
{
    // Context fields are few; anything beyond this is a description error.
    if (field < 0 || field >= 64) return AAX_ERROR_NULL_OBJECT;
    // Fields may be declared in any order: field 5 on an empty table grows it to 6 entries, with 0
    // to 4 left as none until declared. Declaring an index again replaces the earlier entry.
    if (contextFields.size() <= static_cast<size_t>(field)) contextFields.resize(static_cast<size_t>(field) + 1);
    contextFields[static_cast<size_t>(field)] = value;
    return AAX_SUCCESS;
}

AAX_Result AAXHostComponent::AddAudioIn(AAX_CFieldIndex field)
{
    return setField(field, {AAXHostField::audioIn, 0});
}

AAX_Result AAXHostComponent::AddAudioOut(AAX_CFieldIndex field)
{
    return setField(field, {AAXHostField::audioOut, 0});
}

AAX_Result AAXHostComponent::AddAudioBufferLength(AAX_CFieldIndex field)
{
    return setField(field, {AAXHostField::bufferLength, 0});
}

AAX_Result AAXHostComponent::AddDataInPort(AAX_CFieldIndex field, uint32_t dataSize)
{
    return setField(field, {AAXHostField::dataInPort, dataSize});
}

AAX_Result AAXHostComponent::AddPrivateData(AAX_CFieldIndex field, int32_t dataSize)
{
    // Checked before the cast, as -1 would become 4294967295 bytes.
    if (dataSize < 0) return AAX_ERROR_NULL_OBJECT;
    return setField(field, {AAXHostField::privateData, static_cast<uint32_t>(dataSize)});
}

AAX_IPropertyMap* AAXHostComponent::NewPropertyMap()
{
    maps.push_back(std::make_unique<AAXHostPropertyMap>());
    return maps.back().get();
}

AAX_Result AAXHostComponent::AddProcessProc_Native(AAX_CProcessProc process, AAX_IPropertyMap* map)
{
    if (process == nullptr) return AAX_ERROR_NULL_OBJECT;
    processProc = process;
    // A map from elsewhere, or null, leaves properties null while the callback is still accepted;
    // property() then answers its fallback. Clearing first also drops the map of an earlier
    // registration.
    properties = nullptr;
    for (const auto& owned : maps)
        if (owned.get() == map) properties = owned.get();
    return AAX_SUCCESS;
}

AAX_CPropertyValue AAXHostComponent::property(AAX_EProperty id, AAX_CPropertyValue fallback) const
{
    AAX_CPropertyValue value = fallback;
    if (properties != nullptr) properties->GetProperty(id, &value);
    return value;
}

AAX_IComponentDescriptor* AAXHostEffect::NewComponentDescriptor()
{
    descriptors.push_back(std::make_unique<AAXHostComponent>());
    return descriptors.back().get();
}

AAX_Result AAXHostEffect::AddComponent(AAX_IComponentDescriptor* component)
{
    for (const auto& owned : descriptors)
    {
        if (owned.get() == component)
        {
            components.push_back(owned.get());
            return AAX_SUCCESS;
        }
    }
    return AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAXHostEffect::AddName(const char* name)
{
    names.emplace_back(name != nullptr ? name : "");
    return AAX_SUCCESS;
}

AAX_Result AAXHostEffect::AddCategory(uint32_t value)
{
    // Categories add up as bits: 1 and then 4 leave 5.
    category |= value;
    return AAX_SUCCESS;
}

AAX_Result AAXHostEffect::AddProcPtr(void* procPtr, AAX_EProcPtrID procID)
{
    // The id alone decides which function type procPtr is cast back to, so it has to match the
    // factory's real signature.
    if (procID == kAAX_ProcPtrID_Create_EffectParameters)
        createParameters = reinterpret_cast<AAX_CreateEffectParametersProc>(procPtr);
    else if (procID == kAAX_ProcPtrID_Create_EffectGUI)
        createGUI = reinterpret_cast<AAX_CreateEffectGUIProc>(procPtr);
    else
        return AAX_ERROR_NULL_OBJECT;
    return AAX_SUCCESS;
}

AAX_IEffectDescriptor* AAXHostCollection::NewDescriptor()
{
    descriptors.push_back(std::make_unique<AAXHostEffect>());
    return descriptors.back().get();
}

AAX_Result AAXHostCollection::AddEffect(const char* effectID, AAX_IEffectDescriptor* descriptor)
{
    for (const auto& owned : descriptors)
    {
        if (owned.get() == descriptor)
        {
            owned->effectId = effectID != nullptr ? effectID : "";
            effects.push_back(owned.get());
            return AAX_SUCCESS;
        }
    }
    return AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAXHostCollection::SetManufacturerName(const char* name)
{
    manufacturer = name != nullptr ? name : "";
    return AAX_SUCCESS;
}

AAX_Result AAXHostCollection::AddPackageName(const char* name)
{
    packageNames.emplace_back(name != nullptr ? name : "");
    return AAX_SUCCESS;
}

AAX_Result AAXHostCollection::SetPackageVersion(uint32_t version)
{
    packageVersion = version;
    return AAX_SUCCESS;
}

} // namespace tev
