#pragma once

// Small sound-making parts: a seeded noise source, filters, envelopes, and the two finishing steps
// every sound gets (a loop closed on itself, or a start and an end at silence).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace artgen::synth {

inline constexpr double kPi = 3.14159265358979323846;

class Noise {
public:
    explicit Noise(std::uint32_t seed)
        : m_state(seed ? seed : 0x9E3779B9u)
    {
    }
    // Uniform in [-1, 1).
    double Next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return double(m_state) / 2147483648.0 - 1.0;
    }
    double Unit() { return (Next() + 1.0) * 0.5; }

private:
    std::uint32_t m_state;
};

// One-pole low pass; cutoff in Hz.
class LowPass {
public:
    LowPass(double cutoff, int rate)
        : m_a(1.0 - std::exp(-2.0 * kPi * cutoff / rate))
    {
    }
    double operator()(double x) { return m_y += m_a * (x - m_y); }

private:
    double m_a;
    double m_y { 0 };
};

// Two-pole resonant band pass (state-variable form).
class BandPass {
public:
    BandPass(double centre, double q, int rate)
        : m_f(2.0 * std::sin(kPi * centre / rate))
        , m_q(1.0 / q)
    {
    }
    void SetCentre(double centre, int rate) { m_f = 2.0 * std::sin(kPi * centre / rate); }
    double operator()(double x)
    {
        m_low += m_f * m_band;
        double const high = x - m_low - m_q * m_band;
        m_band += m_f * high;
        return m_band;
    }

private:
    double m_f, m_q;
    double m_low { 0 }, m_band { 0 };
};

inline int Samples(double seconds, int rate)
{
    return int(seconds * rate + 0.5);
}

// Closes a loop: the sound is made a little longer than wanted, and its extra tail is blended
// into its head, so the last sample leads into the first as any two neighbours do.
inline std::vector<float> CloseLoop(std::vector<double> const& longer, int length)
{
    int const blend = int(longer.size()) - length;
    std::vector<float> out(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i) {
        double s = longer[std::size_t(i)];
        if (i < blend) {
            double const t = double(i) / blend;
            s = s * t + longer[std::size_t(length + i)] * (1.0 - t);
        }
        out[std::size_t(i)] = float(s);
    }
    return out;
}

// Short fades at both ends so that a one-shot starts and stops at silence.
inline std::vector<float> OneShot(std::vector<double> const& samples, int rate)
{
    std::vector<float> out(samples.size());
    int const fadeIn = std::max(1, rate / 1000), fadeOut = std::max(1, rate / 200);
    int const n = int(samples.size());
    for (int i = 0; i < n; ++i) {
        double g = 1.0;
        if (i < fadeIn)
            g = double(i) / fadeIn;
        if (n - 1 - i < fadeOut)
            g = std::min(g, double(n - 1 - i) / fadeOut);
        out[std::size_t(i)] = float(samples[std::size_t(i)] * g);
    }
    return out;
}

} // namespace artgen::synth
