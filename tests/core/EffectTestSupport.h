// The effect object hosted in-process, with access to what it queues for the processor.
#pragma once

#include "core/TEVEffectWrapper.h"
#include "platform/vst2/host/HostedEffect.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

// The effect with its parameter queue opened to the tests.
class ProbeEffect : public TEVEffectWrapper
{
  public:
    using TEVEffectWrapper::TEVEffectWrapper;
    // Drains the queue as the audio thread would; answers what the processor would receive.
    std::vector<std::pair<int, float>> drainQueue()
    {
        std::vector<std::pair<int, float>> delivered;
        parameterQueue.drain([&](int index, float value) { delivered.emplace_back(index, value); });
        return delivered;
    }
    bool isInputStereo() const { return inputStereo; }
    bool isOutputStereo() const { return outputStereo; }
};

inline AEffect* VSTCALLBACK probeEntry(audioMasterCallback host)
{
    return (new ProbeEffect(host))->getAeffect();
}

// An in-process host of one ProbeEffect.
struct HostedProbe
{
    HostedProbe()
    {
        std::string error;
        host = tev::HostedEffect::create(probeEntry, error);
        EXPECT_NE(host, nullptr) << error;
        effect = dynamic_cast<ProbeEffect*>(static_cast<AudioEffect*>(host->effect()->object));
        host->clearRequests();
    }
    std::unique_ptr<tev::HostedEffect> host;
    ProbeEffect* effect = nullptr;
};
