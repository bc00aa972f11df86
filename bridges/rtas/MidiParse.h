// An empty MIDI-parsing base of the bridge process: a byte buffer and its fill count, nothing more.
#pragma once

#include <cstdint>

class MidiParse
{
  public:
    MidiParse();
    virtual ~MidiParse() = default;
    // Parses one byte; never completes a message.
    virtual bool parseByte(uint8_t) { return false; }
    virtual void reset() {}

  protected:
    uint8_t buffer[64];
    uint16_t fillCount;
};
