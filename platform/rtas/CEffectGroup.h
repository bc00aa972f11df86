// The library's plug-in group: the plug-in's name and maker, its properties and its effect types. It
// is what NewPlugIn hands the host (as IRtasPlugIn), and it creates processes through the types'
// factories.
#pragma once

#include "platform/rtas/CEffectType.h"
#include "platform/rtas/RtasHostInterface.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class CEffectGroup : public IRtasPlugIn
{
  public:
    CEffectGroup() = default;
    virtual ~CEffectGroup() = default;

    void DefineManufacturerNamesAndID(const char* names, OSType id);
    void DefinePlugInNamesAndVersion(const char* names, int32_t value);
    void AddGestalt(int32_t property) { properties.push_back(property); }
    // Takes ownership of type.
    void AddEffectType(CEffectType* type);

    // The hook in which a group declares its types; run once by Initialize.
    virtual void CreateEffectTypes() {}
    // Declares the types once.
    void Initialize();

    // The group's idle operation, which processes call.
    void Idle() { idleCount.fetch_add(1, std::memory_order_relaxed); }

    const std::vector<std::unique_ptr<CEffectType>>& GetEffectTypes() const { return types; }

    // IRtasPlugIn
    void release() override { delete this; }
    const char* groupName() const override { return plugInName.c_str(); }
    const char* manufacturerName() const override { return manufacturer.c_str(); }
    OSType manufacturerID() const override { return manufacturerCode; }
    int32_t numGroupProperties() const override { return static_cast<int32_t>(properties.size()); }
    int32_t groupProperty(int32_t n) const override;
    int32_t numEffectTypes() const override { return static_cast<int32_t>(types.size()); }
    bool effectType(int32_t n, RtasEffectTypeInfo* info) const override;
    IRtasProcess* createProcess(int32_t n, int32_t sampleRate, void* hostToken) override;
    int32_t groupIdleCount() const override { return idleCount.load(std::memory_order_relaxed); }

  private:
    std::string plugInName;
    int32_t nameValue = 0;
    std::string manufacturer;
    OSType manufacturerCode = 0;
    std::vector<int32_t> properties;
    std::vector<std::unique_ptr<CEffectType>> types;
    bool initialized = false;
    std::atomic<int32_t> idleCount{0};
};

// A group whose processes have MIDI connections.
class CEffectGroupMIDI : public CEffectGroup
{
};

// The plug-in group of this library; the plug-in defines it, NewPlugIn calls it (null when it cannot).
CEffectGroup* CreatePlugInGroup();
