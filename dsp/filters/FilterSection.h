#pragma once

// The designs a section knows. None is a section that owners never process (a mix section leaves
// its input alone).
enum class FilterType : unsigned
{
    None = 0,
    SecondOrderHighPass = 1, // q corrected near the Nyquist frequency
    FirstOrderHighPass = 2,  // bilinear, unity gain at the Nyquist frequency
    BandPass = 5,            // 0 dB at the frequency, q corrected near the Nyquist frequency
    OnePoleLowPass = 9,      // -3 dB at the frequency
};

// Added to each section output and taken away again: a value below about 1e-52 becomes exactly +0, so
// a decaying recursion leaves no denormal in its memory to slow every later sample down.
constexpr double kSectionFlush = 1e-36;

// Second-order recursive section in double precision, designed from a FilterType, a frequency in
// Hz and a q at the section's own sample rate (20000 to 400000 Hz).
// A coefficient change takes effect at the next sample; the section never interpolates.
// Processing is in place, allocation-free and noexcept; a plain object without pointers.
class FilterSection
{
  public:
    // Creates a disabled section with q 1 and cleared memory; the first update designs it.
    FilterSection(double rate, FilterType type, double frequency) noexcept;

    // Sets the design rate (outside [20000, 400000] or NaN gives 44100) and redesigns.
    void setSampleRate(double rate) noexcept;
    // Redesigns the coefficients from the current fields.
    void update() noexcept { design(); }
    // Computes a1, a2, b0, b1, b2 from type, frequency, q and sampleRate.
    void design() noexcept;
    // Sets the frequency held to [0.001, 0.499 x sampleRate] and redesigns.
    void setFrequency(double f) noexcept;
    // Sets q and redesigns.
    void setQ(double newQ) noexcept;
    // Turns the section on (redesigning) if it is off.
    void enable() noexcept;
    // Turns the section off (redesigning) if it is on; its memory clears on the next process.
    void disable() noexcept;
    // Clears the two input and two output memories.
    void clear() noexcept { x1 = x2 = y1 = y2 = 0.0; }

    // Filters count samples in place; a disabled section clears its memory and leaves them alone.
    void process(double* buffer, int count) noexcept { processInto(buffer, buffer, count); }
    // Filters count samples of in into out (the same buffer or apart); a disabled section clears
    // its memory and copies in to out.
    void processInto(const double* in, double* out, int count) noexcept;

    // One sample, the same arithmetic as process(&x, 1).
    double processSample(double x) noexcept
    {
        if (enabled == 0)
        {
            clear();
            return x;
        }
        return tick(x);
    }

    // One sample of an enabled section: the recursion with the denormal flush.
    double tick(double x) noexcept
    {
        double y = b2 * x2 + b0 * x + b1 * x1 - a1 * y1 - a2 * y2;
        y = (y + kSectionFlush) - kSectionFlush;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

    double sampleRate;
    FilterType type;
    double frequency;
    double q = 1.0;
    int enabled = 0;
    double a1 = 0.0, a2 = 0.0;
    double b0 = 1.0, b1 = 0.0, b2 = 0.0;
    double x1 = 0.0, x2 = 0.0;
    double y1 = 0.0, y2 = 0.0;
};
