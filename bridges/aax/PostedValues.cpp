/*
 * Stands between the parameters and the host's automation delegate. Value posts are recorded
 * before they go on, so that take can later tell whether a value matches a post still waiting for
 * its answer. Touches and releases pass unrecorded, and without a delegate requests succeed with
 * no effect.
 */
#include "bridges/aax/PostedValues.h"

namespace tev
{

void PostedValues::forwardTo(AAX_IAutomationDelegate* delegate)
{
    const std::lock_guard<std::mutex> guard(lock);
    host = delegate;
    // Posts made to the former delegate must not match values from the new one.
    unanswered.clear();
}

// The lock covers only the pointer's copy, so the host is called without it.
AAX_IAutomationDelegate* PostedValues::target()
{
    const std::lock_guard<std::mutex> guard(lock);
    return host;
}

UnansweredPosts::Answer PostedValues::take(AAX_CParamID id, double value)
{
    const int32_t index = parameters.GetParameterIndex(id);
    return index >= 0 ? unanswered.take(index, value) : UnansweredPosts::Answer::none;
}

AAX_Result PostedValues::PostSetValueRequest(AAX_CParamID id, double normalizedValue)
{
    AAX_IAutomationDelegate* delegate = target();
    const int32_t index = parameters.GetParameterIndex(id);
    if (delegate == nullptr || index < 0) return AAX_SUCCESS;
    // Recorded before the host sees the post: its answer may come at once, on any thread.
    unanswered.record(index, normalizedValue);
    return delegate->PostSetValueRequest(id, normalizedValue);
}

AAX_Result PostedValues::PostTouchRequest(AAX_CParamID id)
{
    AAX_IAutomationDelegate* delegate = target();
    return delegate != nullptr ? delegate->PostTouchRequest(id) : AAX_SUCCESS;
}

AAX_Result PostedValues::PostReleaseRequest(AAX_CParamID id)
{
    AAX_IAutomationDelegate* delegate = target();
    return delegate != nullptr ? delegate->PostReleaseRequest(id) : AAX_SUCCESS;
}

} // namespace tev
