/*
 * Sets up a control's identity and provides the bounded copy used for value texts.
 */
#include "platform/rtas/CPluginControl.h"

#include <algorithm>
#include <cmath>
#include <cstring>

CPluginControl::CPluginControl(int32_t id, const char* names, bool automatable)
    : controlID(id), controlNames(names != nullptr ? names : ""), automatable(automatable)
{
}

void CPluginControl::copyText(char* out, int32_t maxChars, const std::string& text)
{
    if (out == nullptr || maxChars < 0) return;
    const size_t n = std::min(text.size(), static_cast<size_t>(maxChars));
    std::memcpy(out, text.data(), n);
    // The terminator comes on top of maxChars, so out needs maxChars + 1 bytes: a limit of 4 turns
    // "12.50" into "12.5" and writes five.
    out[n] = '\0';
}
