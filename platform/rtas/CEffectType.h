// The library's effect type: the identifiers, name, properties, option value and stem formats under
// which the host offers the effect, and the factory that creates its processes.
#pragma once

#include "platform/rtas/RtasTypes.h"

#include <string>
#include <vector>

class CEffectProcess;

// Creates a process for a type; null when it cannot.
typedef CEffectProcess* (*ProcessFactory)();

class CEffectType
{
  public:
    CEffectType(OSType typeID, OSType productID, int32_t flags, int32_t kind);
    virtual ~CEffectType() = default;

    void DefineTypeNames(const char* name) { typeName = name != nullptr ? name : ""; }
    void AddGestalt(int32_t property) { properties.push_back(property); }
    void SetOptionValue(int32_t option) { optionValue = option; }
    // Input and output stem formats (0 mono, 1 stereo); also adds the stem-format property.
    void DefineStemFormats(int32_t input, int32_t output, int32_t flags);
    void DefineProcessFactory(ProcessFactory factory) { processFactory = factory; }

    OSType GetTypeID() const { return typeID; }
    OSType GetProductID() const { return productID; }
    int32_t GetKind() const { return kind; }
    const std::string& GetTypeName() const { return typeName; }
    const std::vector<int32_t>& GetProperties() const { return properties; }
    int32_t GetOptionValue() const { return optionValue; }
    int32_t GetInputStemFormat() const { return stemInput; }
    int32_t GetOutputStemFormat() const { return stemOutput; }
    ProcessFactory GetProcessFactory() const { return processFactory; }

  private:
    OSType typeID;
    OSType productID;
    int32_t kind;
    std::string typeName;
    std::vector<int32_t> properties;
    int32_t optionValue = 0;
    int32_t stemInput = kStemFormatStereo;
    int32_t stemOutput = kStemFormatStereo;
    ProcessFactory processFactory = nullptr;
};

// A type for real-time use.
class CEffectTypeRTAS : public CEffectType
{
  public:
    CEffectTypeRTAS(OSType typeID, OSType productID, int32_t flags)
        : CEffectType(typeID, productID, flags, kEffectKindRTAS)
    {
    }
};

// A type for AudioSuite (offline, whole-selection) use.
class CEffectTypeAS : public CEffectType
{
  public:
    CEffectTypeAS(OSType typeID, OSType productID, int32_t flags)
        : CEffectType(typeID, productID, flags, kEffectKindAudioSuite)
    {
    }
};
