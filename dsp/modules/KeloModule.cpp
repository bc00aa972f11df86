/*
 * Runs a channel through a smoothed drive gain, a high-pass and an air peak, and later undoes the
 * drive and applies a smoothed output gain. The first pass leaves one compensation factor per
 * sample for the second, so processPre must come before processPost with the same count. Blocks
 * longer than maxBlock go through in pieces; as the compensation array holds one piece, the second
 * pass recomputes the factors from the gains at the block's start. The lane versions carry two
 * channels in one vector and keep each module's state separate. Polarity is applied by calls of
 * its own.
 */
#include "dsp/modules/KeloModule.h"

#include <cassert>
#include <cmath>

#include "dsp/lanes/CpuFeatures.h"
#include "dsp/filters/Quantise.h"
#include "dsp/lanes/ScopedKernel.h"
#include "dsp/filters/SectionPipeline.h"
#include "params/ParameterTable.h"

namespace
{
// High-pass steps in Hz; entry 0 switches the filter off.
constexpr const double (&highPassTable)[12] = ParameterTable::kHighPassTable;

// A parameter pack cannot be indexed, so filterLanes uses this to compare the air switches with
// the first module's.
template <typename M, typename... Rest> M& firstOf(M& first, Rest&...) noexcept
{
    return first;
}

// The strict comparison keeps the earliest of equal minima: 0.5, -0.1, 0.1 answers 1. An empty
// block answers 0, and a NaN after the first sample is never chosen.
template <typename T> int quietestIndex(const T* x, int count) noexcept
{
    int q = 0;
    double smallest = count > 0 ? std::fabs(static_cast<double>(x[0])) : 0.0;
    for (int i = 1; i < count; ++i)
    {
        const double m = std::fabs(static_cast<double>(x[i]));
        if (m < smallest)
        {
            smallest = m;
            q = i;
        }
    }
    return q;
}

// One index serves both channels, picked by the sum of their magnitudes. With left 0.0, 0.2 and
// right 0.9, 0.3 the sums are 0.9 and 0.5, so it answers 1, though the left alone would give 0.
template <typename T> int quietestPairIndex(const T* l, const T* r, int count) noexcept
{
    int q = 0;
    double smallest =
        count > 0 ? std::fabs(static_cast<double>(l[0])) + std::fabs(static_cast<double>(r[0])) : 0.0;
    for (int i = 1; i < count; ++i)
    {
        const double m = std::fabs(static_cast<double>(l[i])) + std::fabs(static_cast<double>(r[i]));
        if (m < smallest)
        {
            smallest = m;
            q = i;
        }
    }
    return q;
}

// Sample q already belongs to the second part, so q = 0 gives the whole block the new sign.
template <typename T> void applySigns(T* x, int count, int q, double before, double after) noexcept
{
    for (int i = 0; i < q; ++i)
        x[i] = static_cast<T>(static_cast<double>(x[i]) * before);
    for (int i = q; i < count; ++i)
        x[i] = static_cast<T>(static_cast<double>(x[i]) * after);
}

// Toggles the module's polarity and answers the factors before and after the switch point.
void togglePolarity(KeloState& m, double& before, double& after) noexcept
{
    // The factor before the switch point is the polarity the last block ended with, so the sign
    // does not jump at the block's edge. The state then describes the end of this block.
    if (m.polarityInverted == 1)
    {
        before = -1.0;
        after = 1.0;
        m.polarityInverted = 0;
    }
    else
    {
        before = 1.0;
        after = -1.0;
        m.polarityInverted = 1;
    }
}

template <typename T> void polarity(KeloState& m, T* x, int count) noexcept
{
    // A pending flip takes precedence: the toggle supplies the signs for both halves, so the plain
    // inversion below must not run as well.
    if (m.polarityFlipPending == 1)
    {
        const int q = quietestIndex(x, count);
        double before, after;
        togglePolarity(m, before, after);
        applySigns(x, count, q, before, after);
        m.polarityFlipPending = 0;
    }
    else if (m.polarityInverted == 1)
    {
        for (int i = 0; i < count; ++i)
            x[i] = -x[i];
    }
}

// Toggles both modules without looking at their pending marks, so call it when both have a flip
// waiting. The two may turn in opposite directions, but they switch at the same sample.
template <typename T> void polarityPair(KeloState& left, KeloState& right, T* l, T* r, int count) noexcept
{
    const int q = quietestPairIndex(l, r, count);
    double beforeL, afterL, beforeR, afterR;
    togglePolarity(left, beforeL, afterL);
    togglePolarity(right, beforeR, afterR);
    applySigns(l, count, q, beforeL, afterL);
    applySigns(r, count, q, beforeR, afterR);
    left.polarityFlipPending = right.polarityFlipPending = 0;
}
} // namespace

KeloModule::KeloModule() noexcept
{
    for (double& c : compensation)
        c = 1.0;
}

void KeloModule::prepare(double rate) noexcept
{
    sampleRate = rate;
    highPass.setSampleRate(rate);
    airBand.setSampleRate(rate);
    // The smoothed gains jump to their targets, so the first block after this starts settled,
    // without a ramp from old values.
    outputGainSmoothed = outputGain;
    driveGainSmoothed = driveGain;
    makeUpSmoothed = makeUp;
    smoothing = kGainSmoothingRate / sampleRate;
    for (double& c : compensation)
        c = 1.0 / driveGain;
    // A waiting flip is taken at once by changing the state alone; the next block then has the new
    // polarity from its first sample.
    if (polarityFlipPending)
    {
        polarityFlipPending = 0;
        polarityInverted = 1 - polarityInverted;
    }
}

// Recomputes just what differs from the current settings. Gain changes move targets, and the
// processing loops glide towards them. Switching polarity on and off again before a block runs
// leaves nothing pending, as the wanted state matches polarityInverted once more.
void KeloModule::set(const Settings& s) noexcept
{
    if (s.drive != current.drive) setDrive(s.drive);
    if (s.highPassStep != current.highPassStep) setHighPass(s.highPassStep);
    if (s.output != current.output)
        outputGain = std::pow(10.0, ParameterTable::decibels(s.output, ParameterTable::kLevelSteps) * 0.05);
    if (s.air != current.air) set28k(s.air);
    // Pending while the switch differs from the polarity the signal has.
    if (s.polarityInverted != current.polarityInverted)
        polarityFlipPending = (s.polarityInverted ? 1 : 0) != polarityInverted ? 1 : 0;
    // Stored last, because the tests above compare with the previous settings.
    current = s;
}

void KeloModule::setDrive(int position) noexcept
{
    const double d = ParameterTable::decibels(position, ParameterTable::kLevelSteps);
    driveGain = std::pow(10.0, d * 0.05);
    // The make-up is 3.1 % of the drive's dB. A drive of 10 dB is a gain of 3.162 and a make-up of
    // about 1.036, so 0.31 dB remains after compensation.
    makeUp = std::pow(10.0, d * (0.031 * 0.05));
}

void KeloModule::setHighPass(int step) noexcept
{
    // The last valid index, used to clamp the step: -1 reads entry 0 and 15 reads entry 11.
    constexpr int last = sizeof highPassTable / sizeof highPassTable[0] - 1;
    const double f = highPassTable[step < 0 ? 0 : (step > last ? last : step)];
    if (f > 0.0)
    {
        highPass.enable();
        highPass.setFrequency(f);
        highPass.setQ(0.5);
    }
    else
    {
        highPass.disable();
    }
}

void KeloModule::set28k(bool air) noexcept
{
    const int on = air ? 1 : 0;
    if (on == airOn) return;
    // The band is set up for both directions of the switch. Whether it is heard depends on airOn,
    // which filterLanes tests, not on the section being enabled.
    airOn = on;
    // About 2.113, or 6.5 dB, reached where the band's own response is 1.
    airBoost = std::pow(10.0, 0.325);
    if (sampleRate != airBand.sampleRate) airBand.setSampleRate(sampleRate);
    // Keeps the centre below half the sample rate: at 44100 Hz it is held to about 22006 Hz, at
    // 96000 Hz the full 28000 Hz fits.
    const double top = 0.499 * airBand.sampleRate;
    airBand.frequency = top >= 28000.0 ? 28000.0 : top;
    airBand.update();
    airBand.setQ(0.6);
    airBand.enable();
}

void KeloModule::processPre(double* buffer, int count) noexcept
{
    // Once for the whole block and ahead of the pieces, since they advance the smoothed gains that
    // processPost needs from the block's start.
    startBlock();
    forEachPiece(count, maxBlock,
                 [&](int at, int n)
                 {
                     applyDrive(buffer + at, n);
                     filterLanes(buffer + at, n, *this);
                 });
}

void KeloModule::processPrePair(KeloModule& left, KeloModule& right, double* l, double* r, int count) noexcept
{
    // The packed copy below has room for maxBlock frames, so longer blocks take the single-channel
    // path, which splits them itself.
    if (count > maxBlock)
    {
        left.processPre(l, count);
        right.processPre(r, count);
        return;
    }
#ifdef TEV_LANE_PAIR
    LanePair x[maxBlock];
    processPreLanes(left, right, l, r, x, count);
    for (int i = 0; i < count; ++i)
    {
        l[i] = Lanes<LanePair>::get(x[i], 0);
        r[i] = Lanes<LanePair>::get(x[i], 1);
    }
    return;
#endif
    left.processPre(l, count);
    right.processPre(r, count);
}

#ifdef TEV_LANE_PAIR
// The inputs are left unchanged. The driven and filtered frames stay packed in x, which must have
// room for count pairs and can go straight to processPostLanes.
void KeloModule::processPreLanes(KeloModule& left, KeloModule& right, const double* l, const double* r,
                                 LanePair* x, int count) noexcept
{
    left.startBlock();
    right.startBlock();
    // With Avx the same 128-bit operations in AVX's three-operand (VEX) encoding: fewer register
    // copies and spills, the same values bit for bit (no fused multiply-add).
    CpuFeatures::dispatch(
        [&](auto arch)
        {
            using Arch = decltype(arch);
            forEachPiece(count, maxBlock,
                         [&](int at, int n)
                         {
                             BuiltFor<Arch>::run(
                                 [&](Arch)
                                 {
                                     // Must come first: it packs the inputs into x, and the
                                     // filters then work on x in place.
                                     driveLanes(x + at, l + at, r + at, n, left, right);
                                     filterLanes(x + at, n, left, right);
                                 });
                         });
        });
}
#endif

// Tests whether one more step would change the value, not whether the target is reached, because
// rounding can stop the glide just short of it. The comparison is exact on purpose: the settled
// branches rely on further steps giving the same bits.
bool KeloModule::driveSettled() const noexcept
{
    return smooth(driveGainSmoothed, driveGain) == driveGainSmoothed &&
           smooth(makeUpSmoothed, makeUp) == makeUpSmoothed;
}

// Replays the drive's glide without touching the signal or the smoothed members. The caller's
// drive and make carry the glide from one piece to the next. The targets and the smoothing must be
// the same as in the first pass, or the factors no longer match the drive that was applied.
void KeloModule::compensationFrom(double& drive, double& make, int count) noexcept
{
    assert(count <= maxBlock);
    // applyDrive's gliding steps; on a fixed point they give its settled values too.
    const double target = driveGain, makeTarget = makeUp;
    for (int i = 0; i < count; ++i)
    {
        drive = smooth(drive, target);
        const double c = 1.0 / drive;
        make = smooth(make, makeTarget);
        compensation[i] = c * make;
    }
}

void KeloModule::applyDrive(double* buffer, int count) noexcept
{
    assert(count <= maxBlock);
    if (driveSettled())
    {
        // Both gains sit on a fixed point of their smoothing step, so every sample of the block
        // would compute these same values: apply them without the step.
        const double drive = driveGainSmoothed;
        // Evaluated as (1 / drive) x make-up, the order the loop below uses, so both paths round
        // alike.
        const double c = 1.0 / drive * makeUpSmoothed;
        for (int i = 0; i < count; ++i)
        {
            buffer[i] = buffer[i] * drive;
            compensation[i] = c;
        }
        return;
    }
    double drive = driveGainSmoothed;
    double make = makeUpSmoothed;
    const double target = driveGain, makeTarget = makeUp;
    for (int i = 0; i < count; ++i)
    {
        // The gain steps before it is used, and the factor is the reciprocal of that same stepped
        // value. With drive at 2 and make-up at 1 the factor is 0.5, which cancels the drive for
        // this very sample.
        drive = smooth(drive, target);
        buffer[i] = buffer[i] * drive;
        const double c = 1.0 / drive;
        make = smooth(make, makeTarget);
        compensation[i] = c * make;
    }
    driveGainSmoothed = drive;
    makeUpSmoothed = make;
}

#ifdef TEV_LANE_PAIR
void KeloModule::driveLanes(LanePair* x, const double* l, const double* r, int count, KeloModule& left,
                            KeloModule& right) noexcept
{
    using L = Lanes<LanePair>;
    // Both channels must be settled; one that still glides sends the pair through the stepping
    // loop.
    if (left.driveSettled() && right.driveSettled())
    {
        // The drive multiply rides along with the packing.
        const LanePair drive = L::of(left.driveGainSmoothed, right.driveGainSmoothed);
        const double cl = 1.0 / left.driveGainSmoothed * left.makeUpSmoothed;
        const double cr = 1.0 / right.driveGainSmoothed * right.makeUpSmoothed;
        for (int i = 0; i < count; ++i)
        {
            x[i] = L::of(l[i], r[i]) * drive;
            left.compensation[i] = cl;
            right.compensation[i] = cr;
        }
        return;
    }
    // Both channels glide in one pass. A channel on a fixed point stays on it step by step, so
    // it gets the same values as its settled branch in applyDrive.
    LanePair drive = L::of(left.driveGainSmoothed, right.driveGainSmoothed);
    LanePair make = L::of(left.makeUpSmoothed, right.makeUpSmoothed);
    const LanePair target = L::of(left.driveGain, right.driveGain);
    const LanePair makeTarget = L::of(left.makeUp, right.makeUp);
    // The step size comes from each module separately, so the lanes need not share a sample rate.
    const LanePair k = L::of(left.smoothing, right.smoothing);
    for (int i = 0; i < count; ++i)
    {
        drive = smoothingStep(drive, target, k);
        x[i] = L::of(l[i], r[i]) * drive;
        LanePair c = LanePair(1.0) / drive;
        make = smoothingStep(make, makeTarget, k);
        c = c * make;
        left.compensation[i] = L::get(c, 0);
        right.compensation[i] = L::get(c, 1);
    }
    // The glide lived in vector locals; without this the next block would start again from the old
    // gains.
    left.driveGainSmoothed = L::get(drive, 0);
    right.driveGainSmoothed = L::get(drive, 1);
    left.makeUpSmoothed = L::get(make, 0);
    right.makeUpSmoothed = L::get(make, 1);
}
#endif

namespace
{
// The air peak on top of the signal, x - (1 - airBoost) x band(x), as a pipeline stage.
template <typename V> struct AirStage
{
    template <typename... S> explicit AirStage(V boost_, const S&... s) noexcept : band(s...), boost(boost_)
    {
    }
    V operator()(V x) noexcept { return x - boost * band(x); }
    V lean(V x) noexcept { return x - boost * band.lean(x); }
    // Gives ScopedKernel the store it calls on leaving scope. The boost is constant, so the band's
    // memory is all there is to write back.
    template <typename... S> void store(S&... s) const noexcept { band.store(s...); }
    BiquadKernel<V> band;
    // Holds 1 - airBoost, about -1.113 with the air boost set, so subtracting the product adds the
    // band to the signal.
    V boost;
};
} // namespace

#ifdef TEV_LANE_PAIR
// Expects exactly one of the two air switches to be on, which the caller has established.
bool KeloModule::airOnSomeLanes(LanePair* buffer, int count, LanePair boost, KeloModule& left,
                                KeloModule& right) noexcept
{
    // The lane whose air switch is off runs a silent copy of the other's band, which is never
    // stored, and keeps its input: its own band's memory stays as it was.
    FilterSection spare = left.airOn ? left.airBand : right.airBand;
    // The copy keeps the running band's coefficients but must not start from its memory. At the
    // end the guard writes the idle lane back to this local, not to the module.
    spare.clear();
    FilterSection& l = left.airOn ? left.airBand : spare;
    FilterSection& r = right.airOn ? right.airBand : spare;
    // Nothing has been changed yet, so on false the caller can still process the channels one by
    // one.
    if (!BiquadKernel<LanePair>::fits(l, r)) return false;
    const PairMask on = {left.airOn ? -1LL : 0LL, right.airOn ? -1LL : 0LL};
    auto band = scopedKernel<BiquadKernel<LanePair>>(l, r);
    for (int i = 0; i < count; ++i)
        buffer[i] = choose(on, buffer[i] - boost * (*band)(buffer[i]), buffer[i]);
    return true;
}
#endif

// Takes one module per lane of V, a single one for plain doubles or two for a pair. The high-pass
// comes before the air peak on all paths, and the folds over the modules decide whether the
// channels can share a kernel.
template <typename V, typename... Module>
void KeloModule::filterLanes(V* buffer, int count, Module&... m) noexcept
{
    // The biquad kernel where FilterSection would choose it too: the lighter kernels it picks
    // for zero coefficients match the full expression only for finite signals.
    const bool highPassKernel =
        BiquadKernel<V>::fits(m.highPass...) && !(FirstOrderStage::fits(m.highPass) || ...);
    // True when at least one channel has its air on, whereas sameAir asks whether they all agree.
    // Left on and right off gives true and false, the mixed case handled near the end.
    const bool air = ((m.airOn != 0) || ...);
    const bool sameAir = ((m.airOn == firstOf(m...).airOn) && ...);
    const bool airKernel = air && sameAir && BiquadKernel<V>::fits(m.airBand...);
    const V boost = Lanes<V>::of((1.0 - m.airBoost)...);
    if (highPassKernel && airKernel)
    {
        // Both recursions advance side by side; locals keep their memories in registers.
        auto highPass = scopedKernel<BiquadKernel<V>>(m.highPass...);
        // Built from more than its homes, because the stage needs the boost too, hence the guard's
        // second constructor. Both guards write their memories back at the return, after the
        // pipeline has finished.
        ScopedKernel airStage(AirStage<V>(boost, m.airBand...), m.airBand...);
        runPipeline(buffer, buffer, count, *highPass, *airStage);
        return;
    }
    // Otherwise each filter gets its own pass over the piece. A high-pass that is disabled on all
    // lanes just has its memory cleared, so it starts from rest when it is enabled again.
    if (highPassKernel)
    {
        auto highPass = scopedKernel<BiquadKernel<V>>(m.highPass...);
        for (int i = 0; i < count; ++i)
            buffer[i] = (*highPass)(buffer[i]);
    }
    else if (((m.highPass.enabled == 0) && ...))
        (m.highPass.clear(), ...); // all a disabled section's process does
    else
        eachLane(
            buffer, buffer, count,
            [](const double*, double* x, int n, KeloModule& k) { k.highPass.process(x, n); }, m...);

    // The air band's memory is left as it stands here, unlike the cleared high-pass.
    if (!air) return;
    if (airKernel)
    {
        auto band = scopedKernel<BiquadKernel<V>>(m.airBand...);
        for (int i = 0; i < count; ++i)
            buffer[i] = buffer[i] - boost * (*band)(buffer[i]);
        return;
    }
#ifdef TEV_LANE_PAIR
    // The mixed case needs two channels. The compile-time test also keeps the pair function from
    // being instantiated for a single module.
    if constexpr (sizeof...(Module) == 2)
        if (!sameAir && airOnSomeLanes(buffer, count, boost, m...)) return;
#endif
    // The general fallback unpacks the lanes and lets each module follow its own air switch,
    // sample by sample.
    eachLane(
        buffer, buffer, count,
        [](const double*, double* x, int n, KeloModule& k)
        {
            if (k.airOn == 0) return;
            const double b = 1.0 - k.airBoost;
            for (int i = 0; i < n; ++i)
                x[i] = x[i] - b * k.airBand.processSample(x[i]);
        },
        m...);
}

void KeloModule::processPost(double* buffer, int count) noexcept
{
    // A block that fits was one piece in the first pass, so its factors are still in the array
    // from index 0.
    if (count <= maxBlock)
    {
        postPiece(buffer, count);
        return;
    }
    // After a longer block the array holds just the last piece's factors. Local copies replay the
    // glide from the block's start, so the smoothed drive is not advanced twice.
    double drive = blockStartDrive, make = blockStartMakeUp;
    forEachPiece(count, maxBlock,
                 [&](int at, int n)
                 {
                     compensationFrom(drive, make, n);
                     postPiece(buffer + at, n);
                 });
}

void KeloModule::postPiece(double* buffer, int count) noexcept
{
    assert(count <= maxBlock);
    double out = outputGainSmoothed;
    const double target = outputGain;
    if (smooth(out, target) == out)
    {
        // On a fixed point of the smoothing step the gain is the same for every sample.
        for (int i = 0; i < count; ++i)
            buffer[i] = buffer[i] * compensation[i] * out;
        return;
    }
    // Compensation is multiplied in first and the output gain second, as in the settled branch.
    // The gain steps before use, so the first sample already has the stepped value.
    for (int i = 0; i < count; ++i)
    {
        buffer[i] = buffer[i] * compensation[i];
        out = smooth(out, target);
        buffer[i] = buffer[i] * out;
    }
    outputGainSmoothed = out;
}

void KeloModule::processPostPair(KeloModule& left, KeloModule& right, double* l, double* r,
                                 int count) noexcept
{
#ifdef TEV_LANE_PAIR
    // Packing is chosen while at least one output gain still glides, and the count must fit the
    // array on the stack.
    if (count <= maxBlock &&
        (left.smooth(left.outputGainSmoothed, left.outputGain) != left.outputGainSmoothed ||
         right.smooth(right.outputGainSmoothed, right.outputGain) != right.outputGainSmoothed))
    {
        // The smoothing step is a chain of dependent operations: the two channels' chains run
        // side by side.
        LanePair x[maxBlock];
        for (int i = 0; i < count; ++i)
            x[i] = Lanes<LanePair>::of(l[i], r[i]);
        processPostLanes(left, right, x, l, r, count);
        return;
    }
#endif
    // Settled, each channel's loop is already vector code.
    left.processPost(l, count);
    right.processPost(r, count);
}

#ifdef TEV_LANE_PAIR
// Takes the packed frames of the first pass and writes the channels out separately. It needs the
// modules as that pass left them, including the gains saved at the block's start.
void KeloModule::processPostLanes(KeloModule& left, KeloModule& right, const LanePair* x, double* l,
                                  double* r, int count) noexcept
{
    if (count > maxBlock)
    {
        double driveL = left.blockStartDrive, makeL = left.blockStartMakeUp;
        double driveR = right.blockStartDrive, makeR = right.blockStartMakeUp;
        forEachPiece(count, maxBlock,
                     [&](int at, int n)
                     {
                         // Both modules' factors must be refilled before the piece is multiplied;
                         // they are indexed from 0 for each piece, while x, l and r move on by at.
                         left.compensationFrom(driveL, makeL, n);
                         right.compensationFrom(driveR, makeR, n);
                         postLanesPiece(left, right, x + at, l + at, r + at, n);
                     });
        return;
    }
    postLanesPiece(left, right, x, l, r, count);
}

void KeloModule::postLanesPiece(KeloModule& left, KeloModule& right, const LanePair* x, double* l, double* r,
                                int count) noexcept
{
    assert(count <= maxBlock);
    using L = Lanes<LanePair>;
    // Starts from the stored gains, so the settled branch can use it unchanged and has nothing to
    // write back.
    LanePair out = L::of(left.outputGainSmoothed, right.outputGainSmoothed);
    if (left.smooth(left.outputGainSmoothed, left.outputGain) == left.outputGainSmoothed &&
        right.smooth(right.outputGainSmoothed, right.outputGain) == right.outputGainSmoothed)
    {
        // Both on a fixed point of the smoothing step: the same gain for every sample.
        for (int i = 0; i < count; ++i)
        {
            const LanePair y = x[i] * L::of(left.compensation[i], right.compensation[i]) * out;
            l[i] = L::get(y, 0);
            r[i] = L::get(y, 1);
        }
        return;
    }
    // A channel on a fixed point stays on it step by step, as in its settled branch.
    const LanePair target = L::of(left.outputGain, right.outputGain);
    const LanePair k = L::of(left.smoothing, right.smoothing);
    for (int i = 0; i < count; ++i)
    {
        LanePair y = x[i] * L::of(left.compensation[i], right.compensation[i]);
        out = smoothingStep(out, target, k);
        y = y * out;
        l[i] = L::get(y, 0);
        r[i] = L::get(y, 1);
    }
    // Saved after the loop so that the next piece or block continues the glide where this one
    // stopped.
    left.outputGainSmoothed = L::get(out, 0);
    right.outputGainSmoothed = L::get(out, 1);
}
#endif

void KeloModule::applyPolarity(float* samples, int count) noexcept
{
    polarity(*this, samples, count);
}

void KeloModule::applyPolarity(double* samples, int count) noexcept
{
    polarity(*this, samples, count);
}

// Called on the left module with the right one passed in; both polarity states toggle, so both
// flips should be pending.
void KeloModule::applyPolarityPair(float* left, float* right, int count, KeloModule& rightModule) noexcept
{
    polarityPair(*this, rightModule, left, right, count);
}

void KeloModule::applyPolarityPair(double* left, double* right, int count, KeloModule& rightModule) noexcept
{
    polarityPair(*this, rightModule, left, right, count);
}
