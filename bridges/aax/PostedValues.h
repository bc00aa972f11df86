// The AAX host's automation delegate as the effect's parameters reach it: every value they post is
// recorded as unanswered before the host sees it, so that the host's answer (an update of the same
// value, later, from any thread) is known for an acknowledgement and not taken for a new edit.
#pragma once

#include "bridges/common/UnansweredPosts.h"
#include "platform/aax/AAX_CParameterManager.h"
#include "platform/aax/AAX_IController.h"

#include <mutex>

namespace tev
{

class PostedValues : public AAX_IAutomationDelegate
{
  public:
    explicit PostedValues(const AAX_CParameterManager& parameters) : parameters(parameters) {}

    // The host's delegate the posts go on to (null: nothing is posted or recorded).
    void forwardTo(AAX_IAutomationDelegate* host);
    // Whether value answers a post of id still unanswered; an answer is taken off the record.
    UnansweredPosts::Answer take(AAX_CParamID id, double value);

    AAX_Result PostSetValueRequest(AAX_CParamID id, double normalizedValue) override;
    AAX_Result PostTouchRequest(AAX_CParamID id) override;
    AAX_Result PostReleaseRequest(AAX_CParamID id) override;

  private:
    AAX_IAutomationDelegate* target();

    const AAX_CParameterManager& parameters;
    std::mutex lock;
    AAX_IAutomationDelegate* host = nullptr;
    UnansweredPosts unanswered;
};

} // namespace tev
