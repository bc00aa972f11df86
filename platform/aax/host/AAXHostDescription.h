// The host's side of a plug-in's description: what the plug-in registered, kept for instantiation.
#pragma once

#include "platform/aax/AAX_Description.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tev
{

// Holds a registered description as plain data for AAXHostInstance to read. The plug-in writes
// through the overridden AAX interfaces, and the host then reads fields, callback, properties and
// factories back from the same objects. Effects and collections keep two lists of what they
// created: the owned descriptors, including ones not added, and raw pointers to those that were
// added. The raw pointers stay valid just as long as the collection lives, so it must outlive the
// instances made from it.
class AAXHostPropertyMap : public AAX_IPropertyMap
{
  public:
    AAX_Result AddProperty(AAX_EProperty property, AAX_CPropertyValue value) override;
    bool GetProperty(AAX_EProperty property, AAX_CPropertyValue* value) const override;
    const std::map<AAX_EProperty, AAX_CPropertyValue>& properties() const { return values; }

  private:
    std::map<AAX_EProperty, AAX_CPropertyValue> values;
};

// One context field as a component declared it.
struct AAXHostField
{
    enum Kind
    {
        // An index skipped over while the field table grew; it gets no context pointer.
        none,
        audioIn,
        audioOut,
        bufferLength,
        dataInPort,
        privateData
    };
    Kind kind = none;
    uint32_t size = 0; // data ports and private data
};

class AAXHostComponent : public AAX_IComponentDescriptor
{
  public:
    AAX_Result AddAudioIn(AAX_CFieldIndex field) override;
    AAX_Result AddAudioOut(AAX_CFieldIndex field) override;
    AAX_Result AddAudioBufferLength(AAX_CFieldIndex field) override;
    AAX_Result AddDataInPort(AAX_CFieldIndex field, uint32_t dataSize) override;
    AAX_Result AddPrivateData(AAX_CFieldIndex field, int32_t dataSize) override;
    AAX_IPropertyMap* NewPropertyMap() override;
    AAX_Result AddProcessProc_Native(AAX_CProcessProc process, AAX_IPropertyMap* properties) override;

    const std::vector<AAXHostField>& fields() const { return contextFields; }
    AAX_CProcessProc process() const { return processProc; }
    // Null until a callback is registered together with a map made by NewPropertyMap.
    const AAXHostPropertyMap* processProperties() const { return properties; }
    // A property of the render callback's map, or fallback.
    AAX_CPropertyValue property(AAX_EProperty id, AAX_CPropertyValue fallback = 0) const;

  private:
    AAX_Result setField(AAX_CFieldIndex field, AAXHostField value);

    // The position in this vector is the field index the render callback uses, so entries must not
    // be reordered.
    std::vector<AAXHostField> contextFields;
    // Held by pointer so that a growing vector does not move the maps, whose addresses the plug-in
    // and properties keep.
    std::vector<std::unique_ptr<AAXHostPropertyMap>> maps;
    AAX_CProcessProc processProc = nullptr;
    const AAXHostPropertyMap* properties = nullptr;
};

class AAXHostEffect : public AAX_IEffectDescriptor
{
  public:
    AAX_IComponentDescriptor* NewComponentDescriptor() override;
    AAX_Result AddComponent(AAX_IComponentDescriptor* component) override;
    AAX_Result AddName(const char* name) override;
    AAX_Result AddCategory(uint32_t category) override;
    AAX_Result AddProcPtr(void* procPtr, AAX_EProcPtrID procID) override;

    std::string effectId;
    std::vector<std::string> names;
    uint32_t category = 0;
    AAX_CreateEffectParametersProc createParameters = nullptr;
    AAX_CreateEffectGUIProc createGUI = nullptr;
    // The index here is the configuration number that AAXHostInstance::create takes; the objects
    // belong to descriptors.
    std::vector<const AAXHostComponent*> components; // in the order added

  private:
    std::vector<std::unique_ptr<AAXHostComponent>> descriptors;
};

class AAXHostCollection : public AAX_ICollection
{
  public:
    AAX_IEffectDescriptor* NewDescriptor() override;
    AAX_Result AddEffect(const char* effectID, AAX_IEffectDescriptor* descriptor) override;
    AAX_Result SetManufacturerName(const char* name) override;
    AAX_Result AddPackageName(const char* name) override;
    AAX_Result SetPackageVersion(uint32_t version) override;

    std::string manufacturer;
    std::vector<std::string> packageNames;
    uint32_t packageVersion = 0;
    std::vector<const AAXHostEffect*> effects; // in the order added

  private:
    // Owns the objects behind the effects list, whether or not AddEffect was called for them.
    std::vector<std::unique_ptr<AAXHostEffect>> descriptors;
};

} // namespace tev
