#pragma once

// Voiced parameters of one equaliser band for its frequency step and gain: the filter
// frequency in Hz, the effective gain in dB, the band-pass q (bells), the linear make-up
// (output) gain and the amount handed to the top roll-off pair.
struct Voicing
{
    double frequency = 0.0;
    double gainDb = 0.0;
    double q = 1.0;
    double outputGain = 1.0;
    double rollOff = 0.8;
};

// Low shelf at step fl (63, 82, 120, 200 or 300 Hz) with gain d dB.
Voicing voiceLowShelf(double fl, double d) noexcept;
// High shelf at step fh (6800 to 28000 Hz) with gain d dB.
Voicing voiceHighShelf(double fh, double d) noexcept;
// Low bell at step fl (33 to 550 Hz) with gain d dB.
Voicing voiceLowBell(double fl, double d) noexcept;
// Mid bell at step fm (680 to 5600 Hz) with gain d dB.
Voicing voiceMidBell(double fm, double d) noexcept;
// High bell at step fh (6800 to 28000 Hz) with gain d dB.
Voicing voiceHighBell(double fh, double d) noexcept;
