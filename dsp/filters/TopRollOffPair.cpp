/*
 * Passes each change of amount or rate to both sections alike, so the two filters in series stay
 * matched.
 */
#include "dsp/filters/TopRollOffPair.h"

TopRollOffPair::TopRollOffPair(double rate) noexcept : sampleRate(rate), first(rate), second(rate)
{
    first.enable();
    second.enable();
}

void TopRollOffPair::setAmount(float newAmount) noexcept
{
    amount = newAmount;
    first.setMix(amount * 0.5);
    second.setMix(amount * 0.5);
}

void TopRollOffPair::setSampleRate(double rate) noexcept
{
    sampleRate = rate;
    first.setSampleRateClamped(rate);
    second.setSampleRateClamped(rate);
}
