// The JUCE editor the processor must offer: 400 x 300 pixels, no content. The AAX view opens the
// core's own editor instead and never asks for this one.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace tev
{

class GantryAudioProcessorEditor : public juce::AudioProcessorEditor
{
  public:
    explicit GantryAudioProcessorEditor(juce::AudioProcessor& processor) : juce::AudioProcessorEditor(processor)
    {
        setSize(400, 300);
    }
};

} // namespace tev
