#pragma once

// How a band's skirt is reshaped by a neighbouring band: polynomial fits over the frequency
// ratio r (lower band over upper band, below 1) and the bands' gains in dB.
struct BandInteraction
{
    double mix = 0.0;   // share of the skirt section (bells) or of the second shelf section (a)
    double ratio = 1.0; // skirt section frequency relative to the band edge (bells) or shelf (b)
    double c = 1.0;     // shelf frequency factor (shelves only)
};

// The bell fit: answers mix and ratio; multiplies q and gainDb by the fit's factors.
BandInteraction bellInteractionFit(double r, double& q, double& gainDb) noexcept;
// A bell next to a band of otherDb: answers mix and ratio; moves q and gainDb by the weighted fit.
BandInteraction interactBell(double r, double& q, double& gainDb, double otherDb) noexcept;
// The shelf fit: answers a (mix), b (ratio) and c (frequency factor).
BandInteraction shelfInteractionFit(double r, double gainDb) noexcept;
// A shelf of gainDb next to a band of otherDb: the weighted shelf fit.
BandInteraction interactShelf(double r, double gainDb, double otherDb) noexcept;
