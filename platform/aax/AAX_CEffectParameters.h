// The plug-in side's base for an effect's data model: its parameter manager, the chunk of all
// parameter values ('elck'), and the routing of parameter values to the algorithm's data ports.
// Derived classes add their parameters in EffectInit and override what they handle themselves.
#pragma once

#include "platform/aax/AAX_CParameterManager.h"
#include "platform/aax/AAX_IController.h"
#include "platform/aax/AAX_IEffectParameters.h"

#include <string>
#include <utility>
#include <vector>

class AAX_CEffectParameters : public AAX_IEffectParameters
{
  public:
    static constexpr AAX_CTypeID allParametersChunkID = AAX_FourCC('e', 'l', 'c', 'k');

    AAX_Result Initialize(AAX_IController* controller, AAX_IAutomationDelegate* automation) override;
    AAX_Result Uninitialize() override;
    AAX_Result NotificationReceived(AAX_CTypeID type, const void* data, uint32_t size) override;

    AAX_Result GetNumberOfParameters(int32_t* count) const override;
    AAX_Result GetMasterBypassParameter(AAX_CString* id) const override;
    AAX_Result GetParameterIndex(AAX_CParamID id, int32_t* index) const override;
    AAX_Result GetParameterIDFromIndex(int32_t index, AAX_CString* id) const override;
    AAX_Result GetParameterName(AAX_CParamID id, AAX_CString* name) const override;
    AAX_Result GetParameterNameOfLength(AAX_CParamID id, AAX_CString* name, int32_t maxLength) const override;
    AAX_Result GetParameterNormalizedValue(AAX_CParamID id, double* value) const override;
    AAX_Result SetParameterNormalizedValue(AAX_CParamID id, double value) override;
    AAX_Result SetParameterNormalizedRelative(AAX_CParamID id, double delta) override;
    AAX_Result UpdateParameterNormalizedValue(AAX_CParamID id, double value, AAX_EUpdateSource source) override;
    AAX_Result GetParameterDefaultNormalizedValue(AAX_CParamID id, double* value) const override;
    AAX_Result GetParameterNumberOfSteps(AAX_CParamID id, int32_t* steps) const override;
    AAX_Result GetParameterType(AAX_CParamID id, AAX_EParameterType* type) const override;
    AAX_Result GetParameterIsAutomatable(AAX_CParamID id, bool* automatable) const override;
    AAX_Result GetParameterValueString(AAX_CParamID id, AAX_CString* text, int32_t maxLength) const override;
    AAX_Result GetParameterStringFromValue(AAX_CParamID id, double value, AAX_CString* text,
                                           int32_t maxLength) const override;
    AAX_Result GetParameterValueFromString(AAX_CParamID id, double* value, const AAX_CString& text) const override;
    AAX_Result TouchParameter(AAX_CParamID id) override;
    AAX_Result ReleaseParameter(AAX_CParamID id) override;

    AAX_Result GetNumberOfChunks(int32_t* count) const override;
    AAX_Result GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkID) const override;
    AAX_Result GetChunkSize(AAX_CTypeID chunkID, uint32_t* size) override;
    AAX_Result GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk) override;
    AAX_Result SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk) override;

    AAX_Result ResetFieldData(AAX_CFieldIndex field, void* data, uint32_t dataSize) const override;

  protected:
    // Called by Initialize once the controller is known: add the parameters here.
    virtual AAX_Result EffectInit() { return AAX_SUCCESS; }

    // From now on the parameter's value (0 or 1 as a 32-bit integer for a bool, else its float) is sent
    // to the data port of field whenever it changes, and once now.
    void RouteParameterToField(AAX_CParamID id, AAX_CFieldIndex field);

    AAX_IController* Controller() const { return controller; }
    AAX_CParameterManager mParameterManager;

  private:
    // Reads from the parameter id names into out; null object without either.
    template <typename Out, typename Read> AAX_Result readParameter(AAX_CParamID id, Out* out, Read read) const
    {
        const AAX_IParameter* parameter = mParameterManager.GetParameterByID(id);
        if (parameter == nullptr || out == nullptr) return AAX_ERROR_NULL_OBJECT;
        read(*parameter);
        return AAX_SUCCESS;
    }
    void postPacket(AAX_CParamID id);
    std::vector<uint8_t> allParametersChunk() const;

    AAX_IController* controller = nullptr;
    AAX_IAutomationDelegate* automationDelegate = nullptr;
    std::vector<std::pair<std::string, AAX_CFieldIndex>> packetRoutes;
};
