#include "bridges/rtas/LearnedTextTable.h"
#include "bridges/rtas/CPluginWrapperInterface.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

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
    const float remembered = core.getParameter(p);
    double value = 0.0;
    for (int32_t i = 0; i < count; ++i)
    {
        core.setParameter(p, static_cast<float>(value));
        char text[CPluginWrapperInterface::coreTextBytes] = {};
        core.getCoreParameterDisplay(p, text);
        text[sizeof text - 1] = '\0';
        if (markInfinity)
            for (char* c = text; *c != '\0'; ++c)
            {
                const auto byte = static_cast<unsigned char>(*c);
                if (byte < 0x20 || byte > 0x7a)
                {
                    // The core's infinity sign (0x88) and its kin; near the buffer's end only what fits.
                    std::snprintf(c, static_cast<size_t>(text + sizeof text - c), "%s", "oo dB");
                    break;
                }
            }
        text[8] = '\0';
        std::memcpy(entries[i], text, 9);
        if (count > 1) value += 1.0 / (count - 1);
    }
    core.setParameter(p, remembered);
}
