/*
 * Answers queries about an effect's parameters by looking each one up in the parameter manager,
 * and carries value changes on to the algorithm. Set and update calls change the parameter first
 * and then post its value as a 32-bit packet to the fields routed for it. State is saved as a
 * single chunk, and restoring it takes the same update path, so routed fields follow. Packets need
 * the controller, so they go out only between Initialize and Uninitialize.
 */
#include "platform/aax/AAX_CEffectParameters.h"

#include <algorithm>
#include <cstring>

namespace
{

// Appends the low bytes of bits, highest first: 0x1234 with bytes = 2 is shifted by 8, then by 0,
// giving 0x12, 0x34. Shifting makes the result independent of the machine's byte order.
void appendBigEndian(std::vector<uint8_t>& out, uint64_t bits, int bytes)
{
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(bits >> shift));
}

// Inverse of appendBigEndian; the caller must have checked that enough bytes remain.
uint64_t readBigEndian(const uint8_t* at, int bytes)
{
    uint64_t bits = 0;
    for (int i = 0; i < bytes; ++i) bits = (bits << 8) | at[i];
    return bits;
}

} // namespace

AAX_Result AAX_CEffectParameters::Initialize(AAX_IController* hostController, AAX_IAutomationDelegate* automation)
{
    // Both pointers are stored before EffectInit, so a route added there can post its first packet
    // at once.
    controller = hostController;
    automationDelegate = automation;
    const AAX_Result result = EffectInit();
    // The delegate is handed out after EffectInit because the parameters are added there. This
    // happens even if EffectInit returns an error; a parameter added later gets no delegate from
    // here.
    for (int32_t i = 0; i < mParameterManager.NumParameters(); ++i)
        mParameterManager.GetParameter(i)->SetAutomationDelegate(automationDelegate);
    return result;
}

AAX_Result AAX_CEffectParameters::Uninitialize()
{
    // After this, touching or setting a parameter no longer calls the delegate, and the null
    // controller makes postPacket do nothing.
    for (int32_t i = 0; i < mParameterManager.NumParameters(); ++i)
        mParameterManager.GetParameter(i)->SetAutomationDelegate(nullptr);
    controller = nullptr;
    automationDelegate = nullptr;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::NotificationReceived(AAX_CTypeID, const void*, uint32_t)
{
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetNumberOfParameters(int32_t* count) const
{
    if (count == nullptr) return AAX_ERROR_NULL_OBJECT;
    *count = mParameterManager.NumParameters();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetMasterBypassParameter(AAX_CString* id) const
{
    if (id == nullptr) return AAX_ERROR_NULL_OBJECT;
    id->Set(cDefaultMasterBypassID);
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterIndex(AAX_CParamID id, int32_t* index) const
{
    // An unknown identifier still writes -1 to index, together with the error.
    if (index == nullptr) return AAX_ERROR_NULL_OBJECT;
    *index = mParameterManager.GetParameterIndex(id);
    return *index >= 0 ? AAX_SUCCESS : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_CEffectParameters::GetParameterIDFromIndex(int32_t index, AAX_CString* id) const
{
    const AAX_IParameter* parameter = mParameterManager.GetParameter(index);
    // The manager gives null for an index out of range, so this check covers that case too.
    if (parameter == nullptr || id == nullptr) return AAX_ERROR_NULL_OBJECT;
    id->Set(parameter->Identifier());
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterName(AAX_CParamID id, AAX_CString* name) const
{
    // readParameter has checked both the parameter and the output pointer before it runs the
    // lambda, so the lambda may dereference name freely; the getters below rely on the same.
    return readParameter(id, name, [&](const AAX_IParameter& parameter) { *name = parameter.Name(); });
}

AAX_Result AAX_CEffectParameters::GetParameterNameOfLength(AAX_CParamID id, AAX_CString* name, int32_t maxLength) const
{
    return readParameter(id, name, [&](const AAX_IParameter& parameter) { *name = parameter.ShortenedName(maxLength); });
}

AAX_Result AAX_CEffectParameters::GetParameterNormalizedValue(AAX_CParamID id, double* value) const
{
    return readParameter(id, value, [&](const AAX_IParameter& parameter) { *value = parameter.GetNormalizedValue(); });
}

// Unlike UpdateParameterNormalizedValue, this goes through SetNormalizedValue, which in
// AAX_CParameter also reports the new value to the automation delegate.
AAX_Result AAX_CEffectParameters::SetParameterNormalizedValue(AAX_CParamID id, double value)
{
    AAX_IParameter* parameter = mParameterManager.GetParameterByID(id);
    if (parameter == nullptr) return AAX_ERROR_NULL_OBJECT;
    parameter->SetNormalizedValue(value);
    // postPacket reads the value back from the parameter, so it has to come after the change.
    postPacket(id);
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::SetParameterNormalizedRelative(AAX_CParamID id, double delta)
{
    const AAX_IParameter* parameter = mParameterManager.GetParameterByID(id);
    if (parameter == nullptr) return AAX_ERROR_NULL_OBJECT;
    // The sum is clamped to the normalised range: 0.9 plus 0.25 gives 1.0. Calling the virtual
    // setter lets a derived override see relative changes as well.
    return SetParameterNormalizedValue(id, std::clamp(parameter->GetNormalizedValue() + delta, 0.0, 1.0));
}

// Stores and posts the value without an automation request; the source makes no difference here.
AAX_Result AAX_CEffectParameters::UpdateParameterNormalizedValue(AAX_CParamID id, double value, AAX_EUpdateSource)
{
    AAX_IParameter* parameter = mParameterManager.GetParameterByID(id);
    if (parameter == nullptr) return AAX_ERROR_NULL_OBJECT;
    parameter->UpdateNormalizedValue(value);
    postPacket(id);
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterDefaultNormalizedValue(AAX_CParamID id, double* value) const
{
    return readParameter(id, value, [&](const AAX_IParameter& parameter) { *value = parameter.GetNormalizedDefaultValue(); });
}

AAX_Result AAX_CEffectParameters::GetParameterNumberOfSteps(AAX_CParamID id, int32_t* steps) const
{
    return readParameter(id, steps, [&](const AAX_IParameter& parameter) { *steps = static_cast<int32_t>(parameter.GetNumberOfSteps()); });
}

AAX_Result AAX_CEffectParameters::GetParameterType(AAX_CParamID id, AAX_EParameterType* type) const
{
    return readParameter(id, type, [&](const AAX_IParameter& parameter) { *type = parameter.GetType(); });
}

AAX_Result AAX_CEffectParameters::GetParameterIsAutomatable(AAX_CParamID id, bool* automatable) const
{
    return readParameter(id, automatable, [&](const AAX_IParameter& parameter) { *automatable = parameter.Automatable(); });
}

AAX_Result AAX_CEffectParameters::GetParameterValueString(AAX_CParamID id, AAX_CString* text, int32_t maxLength) const
{
    return readParameter(id, text, [&](const AAX_IParameter& parameter) { parameter.GetValueString(maxLength, text); });
}

AAX_Result AAX_CEffectParameters::GetParameterStringFromValue(AAX_CParamID id, double value, AAX_CString* text,
                                                              int32_t maxLength) const
{
    // Formats the value passed in, leaving the parameter's current value alone.
    return readParameter(id, text, [&](const AAX_IParameter& parameter) { parameter.GetNormalizedValueString(value, maxLength, text); });
}

AAX_Result AAX_CEffectParameters::GetParameterValueFromString(AAX_CParamID id, double* value,
                                                              const AAX_CString& text) const
{
    return readParameter(id, value, [&](const AAX_IParameter& parameter) { parameter.GetNormalizedValueFromString(text, value); });
}

AAX_Result AAX_CEffectParameters::TouchParameter(AAX_CParamID id)
{
    AAX_IParameter* parameter = mParameterManager.GetParameterByID(id);
    if (parameter == nullptr) return AAX_ERROR_NULL_OBJECT;
    parameter->Touch();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::ReleaseParameter(AAX_CParamID id)
{
    AAX_IParameter* parameter = mParameterManager.GetParameterByID(id);
    if (parameter == nullptr) return AAX_ERROR_NULL_OBJECT;
    parameter->Release();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetNumberOfChunks(int32_t* count) const
{
    if (count == nullptr) return AAX_ERROR_NULL_OBJECT;
    *count = 1;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkID) const
{
    // An index other than 0 writes a zero ID along with the error.
    if (chunkID == nullptr) return AAX_ERROR_NULL_OBJECT;
    *chunkID = index == 0 ? allParametersChunkID : 0;
    return index == 0 ? AAX_SUCCESS : AAX_ERROR_INVALID_CHUNK_INDEX;
}

// The chunk of all parameter values: per parameter its identifier, a zero byte and its normalised
// value as a big-endian double.
std::vector<uint8_t> AAX_CEffectParameters::allParametersChunk() const
{
    std::vector<uint8_t> out;
    for (int32_t i = 0; i < mParameterManager.NumParameters(); ++i)
    {
        const AAX_IParameter* parameter = mParameterManager.GetParameter(i);
        const char* id = parameter->Identifier();
        // The + 1 copies the terminating zero, which SetChunk needs to find the end of the
        // identifier. "gain" takes 5 bytes here and 8 for its value, 13 in all.
        out.insert(out.end(), id, id + std::strlen(id) + 1);
        const double value = parameter->GetNormalizedValue();
        uint64_t bits;
        // Copying the bytes gives the double's exact bit pattern without breaking the aliasing
        // rules.
        std::memcpy(&bits, &value, sizeof bits);
        appendBigEndian(out, bits, 8);
    }
    return out;
}

AAX_Result AAX_CEffectParameters::GetChunkSize(AAX_CTypeID chunkID, uint32_t* size)
{
    if (size == nullptr || chunkID != allParametersChunkID) return AAX_ERROR_NULL_OBJECT;
    *size = static_cast<uint32_t>(allParametersChunk().size());
    return AAX_SUCCESS;
}

// The caller must have allocated room for the size GetChunkSize reports, since the capacity can't
// be checked here. Only the chunk ID, the size and the data are written; the other header fields
// stay as they were.
AAX_Result AAX_CEffectParameters::GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk)
{
    if (chunk == nullptr || chunkID != allParametersChunkID) return AAX_ERROR_NULL_OBJECT;
    const std::vector<uint8_t> bytes = allParametersChunk();
    chunk->fChunkID = chunkID;
    chunk->fSize = static_cast<int32_t>(bytes.size());
    if (!bytes.empty()) std::memcpy(chunk->fData, bytes.data(), bytes.size());
    return AAX_SUCCESS;
}

// Applies the entries one by one. Unknown identifiers and values outside 0 to 1 are skipped, NaN
// included as it fails both comparisons, and parameters the chunk doesn't mention keep their
// value. An incomplete entry ends the loop, with the earlier ones already applied.
AAX_Result AAX_CEffectParameters::SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk)
{
    if (chunk == nullptr || chunkID != allParametersChunkID || chunk->fSize < 0) return AAX_ERROR_NULL_OBJECT;
    const auto* data = reinterpret_cast<const uint8_t*>(chunk->fData);
    const size_t size = static_cast<size_t>(chunk->fSize);
    size_t at = 0;
    while (at < size)
    {
        // Finding the zero within the remaining bytes first ensures that the string built below
        // ends inside the chunk.
        const void* end = std::memchr(data + at, 0, size - at);
        if (end == nullptr) break;
        const std::string id(reinterpret_cast<const char*>(data + at));
        at = static_cast<size_t>(static_cast<const uint8_t*>(end) - data) + 1;
        // The zero lay inside the chunk, so at is at most size and the unsigned subtraction can't
        // wrap.
        if (size - at < 8) break;
        const uint64_t bits = readBigEndian(data + at, 8);
        at += 8;
        double value;
        std::memcpy(&value, &bits, sizeof value);
        if (value >= 0.0 && value <= 1.0 && mParameterManager.GetParameterByID(id.c_str()) != nullptr)
            UpdateParameterNormalizedValue(id.c_str(), value, AAX_eUpdateSource_Chunk);
    }
    return AAX_SUCCESS;
}

// Starts any field as all zero bytes, whatever its index; a field that needs another initial state
// calls for an override.
AAX_Result AAX_CEffectParameters::ResetFieldData(AAX_CFieldIndex, void* data, uint32_t dataSize) const
{
    if (data != nullptr) std::memset(data, 0, dataSize);
    return AAX_SUCCESS;
}

void AAX_CEffectParameters::RouteParameterToField(AAX_CParamID id, AAX_CFieldIndex field)
{
    // The route keeps its own copy of the identifier, which must not be null. One parameter may
    // have several routes, and the post below then reaches all of them.
    packetRoutes.emplace_back(id, field);
    postPacket(id);
}

void AAX_CEffectParameters::postPacket(AAX_CParamID id)
{
    if (controller == nullptr || id == nullptr) return;
    for (const auto& route : packetRoutes)
    {
        // route.first is a std::string, so this compares the texts and not the pointers.
        if (route.first != id) continue;
        const AAX_IParameter* parameter = mParameterManager.GetParameterByID(id);
        if (parameter == nullptr) continue;
        uint32_t packet = 0;
        // The number of steps, not the type, picks the format: two steps send the integer 0 or 1,
        // any other count sends the bits of a float, such as 0x3F800000 for 1.0. The algorithm
        // must read the field the same way.
        if (parameter->GetNumberOfSteps() == 2)
        {
            bool on = false;
            parameter->GetValueAsBool(&on);
            packet = on ? 1 : 0;
        }
        else
        {
            float value = 0.0f;
            parameter->GetValueAsFloat(&value);
            std::memcpy(&packet, &value, sizeof packet);
        }
        controller->PostPacket(route.second, &packet, sizeof packet);
    }
}
