// The description a plug-in gives its host: the collection of effects, each effect's names, category,
// factories and components (one per channel configuration) with their context fields, properties and
// render callback. The host implements these; the plug-in fills them.
#pragma once

#include "platform/aax/AAX.h"

class AAX_IPropertyMap
{
  public:
    virtual ~AAX_IPropertyMap() = default;
    virtual AAX_Result AddProperty(AAX_EProperty property, AAX_CPropertyValue value) = 0;
    // False when the property was not added.
    virtual bool GetProperty(AAX_EProperty property, AAX_CPropertyValue* value) const = 0;
};

class AAX_IComponentDescriptor
{
  public:
    virtual ~AAX_IComponentDescriptor() = default;
    // Context fields: the audio channel pointers of inputs and outputs, the buffer length, a data port
    // that receives packets of dataSize bytes, and private data of dataSize bytes the effect fills.
    virtual AAX_Result AddAudioIn(AAX_CFieldIndex field) = 0;
    virtual AAX_Result AddAudioOut(AAX_CFieldIndex field) = 0;
    virtual AAX_Result AddAudioBufferLength(AAX_CFieldIndex field) = 0;
    virtual AAX_Result AddDataInPort(AAX_CFieldIndex field, uint32_t dataSize) = 0;
    virtual AAX_Result AddPrivateData(AAX_CFieldIndex field, int32_t dataSize) = 0;
    // A property map owned by the descriptor.
    virtual AAX_IPropertyMap* NewPropertyMap() = 0;
    virtual AAX_Result AddProcessProc_Native(AAX_CProcessProc process, AAX_IPropertyMap* properties) = 0;
};

class AAX_IEffectDescriptor
{
  public:
    virtual ~AAX_IEffectDescriptor() = default;
    // A component descriptor owned by this descriptor; null when the host has none to give.
    virtual AAX_IComponentDescriptor* NewComponentDescriptor() = 0;
    virtual AAX_Result AddComponent(AAX_IComponentDescriptor* component) = 0;
    virtual AAX_Result AddName(const char* name) = 0;
    virtual AAX_Result AddCategory(uint32_t category) = 0;
    // A factory: AAX_IEffectParameters* () or AAX_IEffectGUI* (), by id.
    virtual AAX_Result AddProcPtr(void* procPtr, AAX_EProcPtrID procID) = 0;
};

class AAX_ICollection
{
  public:
    virtual ~AAX_ICollection() = default;
    // A new effect descriptor owned by the collection; null when the host has none to give.
    virtual AAX_IEffectDescriptor* NewDescriptor() = 0;
    virtual AAX_Result AddEffect(const char* effectID, AAX_IEffectDescriptor* descriptor) = 0;
    virtual AAX_Result SetManufacturerName(const char* name) = 0;
    virtual AAX_Result AddPackageName(const char* name) = 0;
    virtual AAX_Result SetPackageVersion(uint32_t version) = 0;
};

class AAX_IEffectParameters;
class AAX_IEffectGUI;
typedef AAX_IEffectParameters* (*AAX_CreateEffectParametersProc)();
typedef AAX_IEffectGUI* (*AAX_CreateEffectGUIProc)();

// The registration entry a plug-in library exports as AAX_DESCRIBE_ENTRY_NAME.
typedef AAX_Result (*AAX_DescribeProc)(AAX_ICollection* collection);
