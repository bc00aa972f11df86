/*
 * Holds what a plug-in declares about itself and its effect types, answers the host's queries from
 * that, and builds processes on request. Types declared in the CreateEffectTypes hook appear only
 * once Initialize has run. Positions of types and properties count from 0, and one out of range
 * yields 0, false or null.
 */
#include "platform/rtas/CEffectGroup.h"
#include "platform/rtas/CEffectProcess.h"

#include <cstring>

void CEffectGroup::DefineManufacturerNamesAndID(const char* names, OSType id)
{
    manufacturer = names != nullptr ? names : "";
    manufacturerCode = id;
}

void CEffectGroup::DefinePlugInNamesAndVersion(const char* names, int32_t value)
{
    plugInName = names != nullptr ? names : "";
    nameValue = value;
}

void CEffectGroup::AddEffectType(CEffectType* type)
{
    if (type != nullptr) types.emplace_back(type);
}

void CEffectGroup::Initialize()
{
    if (initialized) return;
    // Set before the hook runs, so an Initialize call made from inside CreateEffectTypes returns
    // at once instead of declaring the types twice.
    initialized = true;
    CreateEffectTypes();
}

int32_t CEffectGroup::groupProperty(int32_t n) const
{
    return n >= 0 && n < numGroupProperties() ? properties[static_cast<size_t>(n)] : 0;
}

bool CEffectGroup::effectType(int32_t n, RtasEffectTypeInfo* info) const
{
    if (info == nullptr || n < 0 || n >= numEffectTypes()) return false;
    const CEffectType& type = *types[static_cast<size_t>(n)];
    *info = RtasEffectTypeInfo{};
    info->typeID = type.GetTypeID();
    info->productID = type.GetProductID();
    info->manufacturerID = manufacturerCode;
    info->kind = type.GetKind();
    info->stemInput = type.GetInputStemFormat();
    info->stemOutput = type.GetOutputStemFormat();
    info->optionValue = type.GetOptionValue();
    const auto& props = type.GetProperties();
    // At most eight properties are passed on: a type with ten reports 8, and its last two are left
    // out.
    info->numProperties = static_cast<int32_t>(props.size() < 8 ? props.size() : 8);
    for (int32_t i = 0; i < info->numProperties; ++i)
        info->properties[i] = props[static_cast<size_t>(i)];
    // Copies at most one character less than the field holds; the reset of *info above leaves the
    // last byte zero, so a long name is cut but still terminated.
    std::strncpy(info->name, type.GetTypeName().c_str(), sizeof info->name - 1);
    return true;
}

IRtasProcess* CEffectGroup::createProcess(int32_t n, int32_t sampleRate, void* hostToken)
{
    if (n < 0 || n >= numEffectTypes()) return nullptr;
    CEffectType* type = types[static_cast<size_t>(n)].get();
    if (type->GetProcessFactory() == nullptr) return nullptr;
    // The process reads its type, group and rate while it is constructed.
    CEffectProcess::ConstructionContext context{this, type, sampleRate, hostToken};
    // The factory takes no arguments, so the context reaches the constructor through this pointer.
    // It refers to a local variable and has to be cleared before the function returns.
    CEffectProcess::setConstructionContext(&context);
    CEffectProcess* process = type->GetProcessFactory()();
    CEffectProcess::setConstructionContext(nullptr);
    return process;
}
