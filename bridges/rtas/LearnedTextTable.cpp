#include "bridges/rtas/LearnedTextTable.h"
#include "bridges/rtas/CPluginWrapperInterface.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{

// The core's infinity sign (0x88) and its kin: the first character outside " ".."z" becomes "oo dB" and
// the text ends there; near the buffer's end only what fits.
void markInfinitySign(char* text, size_t capacity)
{
    for (char* c = text; *c != '\0'; ++c)
    {
        const auto byte = static_cast<unsigned char>(*c);
        if (byte < 0x20 || byte > 0x7a)
        {
            std::snprintf(c, static_cast<size_t>(text + capacity - c), "%s", "oo dB");
            return;
        }
    }
}

} // namespace

LearnedTextTable::LearnedTextTable(int32_t positions) : count(std::clamp(positions, 1, maxPositions))
{
    for (auto& entry : entries)
        std::strcpy(entry, "0");
}

int32_t LearnedTextTable::positionsFor(double minimum, double maximum, double step)
{
    // Limited as a double: a reversed range over a tiny step would not fit an integer.
    const double n = step > 0.0 ? (maximum - minimum) / step + 1.0 : 1.0;
    return static_cast<int32_t>(std::clamp(n, 1.0, static_cast<double>(maxPositions)));
}

void LearnedTextTable::learn(CPluginWrapperInterface& core, int32_t p, bool markInfinity)
{
    core.sweepDisplayTexts(p, count,
                           [&](int32_t position, const char* shown)
                           {
                               char text[CPluginWrapperInterface::coreTextBytes] = {};
                               std::memcpy(text, shown, strnlen(shown, sizeof text - 1));
                               if (markInfinity) markInfinitySign(text, sizeof text);
                               text[8] = '\0';
                               std::memcpy(entries[position], text, 9);
                           });
}
