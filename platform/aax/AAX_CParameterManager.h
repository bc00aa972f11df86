// The parameters of one effect instance, in the order they were added; owns them.
#pragma once

#include "platform/aax/AAX_IParameter.h"

#include <memory>
#include <vector>

class AAX_CParameterManager
{
  public:
    void AddParameter(AAX_IParameter* parameter) { parameters.emplace_back(parameter); }
    int32_t NumParameters() const { return static_cast<int32_t>(parameters.size()); }
    // Null for an index or identifier not known.
    AAX_IParameter* GetParameter(int32_t index) const
    {
        return index >= 0 && index < NumParameters() ? parameters[static_cast<size_t>(index)].get() : nullptr;
    }
    AAX_IParameter* GetParameterByID(AAX_CParamID id) const;
    int32_t GetParameterIndex(AAX_CParamID id) const;
    void RemoveAllParameters() { parameters.clear(); }

  private:
    std::vector<std::unique_ptr<AAX_IParameter>> parameters;
};
