// Display texts learned from a core by sweeping one parameter through evenly spaced values: up to
// 256 positions of at most 8 characters, all "0" until the sweep.
#pragma once

#include <cstdint>

class CPluginWrapperInterface;

class LearnedTextTable
{
  public:
    static constexpr int32_t maxPositions = 256;

    // positions is limited to 1 .. maxPositions.
    explicit LearnedTextTable(int32_t positions);

    // The positions of a control's range: truncate((maximum - minimum) / step + 1), 1 .. maxPositions.
    static int32_t positionsFor(double minimum, double maximum, double step);

    int32_t positions() const { return count; }
    const char* text(int32_t position) const { return entries[position]; }

    // Sweeps core parameter p from 0 to 1 in positions - 1 steps, reading the display text at each,
    // then sets the value it had again. With markInfinity, the first character outside " ".."z"
    // (bytes from 0x80 included) becomes "oo dB" and the text ends there.
    void learn(CPluginWrapperInterface& core, int32_t p, bool markInfinity);

  private:
    char entries[maxPositions][16];
    int32_t count;
};
