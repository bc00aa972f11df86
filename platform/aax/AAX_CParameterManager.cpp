/*
 * Finds parameters by identifier text; the first match wins, and -1 for a null or unknown one
 * becomes null in GetParameter.
 */
#include "platform/aax/AAX_CParameterManager.h"

#include <cstring>

AAX_IParameter* AAX_CParameterManager::GetParameterByID(AAX_CParamID id) const
{
    return GetParameter(GetParameterIndex(id));
}

int32_t AAX_CParameterManager::GetParameterIndex(AAX_CParamID id) const
{
    if (id == nullptr) return -1;
    for (size_t i = 0; i < parameters.size(); ++i)
        if (std::strcmp(parameters[i]->Identifier(), id) == 0) return static_cast<int32_t>(i);
    return -1;
}
