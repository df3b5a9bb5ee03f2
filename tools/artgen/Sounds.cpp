// The 3D browser's sounds, synthesised. Each name ends in its rate and sample width ("_22-16" is
// 22,050 Hz at 16 bits); loops close on themselves, one-shots start and end at silence.
#include "tools/artgen/ArtOutput.h"
#include "tools/artgen/Art2d.h"
#include "tools/artgen/Synth.h"

#include <functional>
#include <string>

namespace artgen::flat {

namespace {

using namespace synth;
using Wave = std::vector<double>;

// Rate and width from the name's "_RR-B" ending.
void FormatOf(std::string const& name, int& rate, int& bits)
{
    // The last dash splits rate from width, and the underscore before it opens the rate code. For
    // "34_tarp_loop_22-16" the code is 22 and the width is 16.
    auto const dash = name.rfind('-');
    auto const under = name.rfind('_', dash);
    int const code = std::stoi(name.substr(under + 1, dash - under - 1));
    bits = std::stoi(name.substr(dash + 1));
    // Codes 44, 22 and 11 map to the usual rates of 44100, 22050 and 11025. Any other code is
    // taken as kHz, so 8 gives 8000.
    rate = code == 44 ? 44100 : code == 22 ? 22050
        : code == 11                       ? 11025
                                           : code * 1000;
}

std::uint32_t Seed(std::string const& name)
{
    // This is the 32-bit FNV-1a hash of the name, so each sound seeds its noise from its own name.
    std::uint32_t h = 2166136261u;
    for (char c : name)
        h = (h ^ std::uint8_t(c)) * 16777619u;
    return h;
}

double Env(double t, double attack, double decay) // quick rise, exponential fall
{
    // The level rises linearly over the attack, then decays exponentially from the end of the
    // attack. With attack 0.002 and decay 0.06, t = 0.001 gives 0.5 and t = 0.062 gives e^-1 ≈
    // 0.37.
    return (t < attack ? t / attack : 1.0) * std::exp(-(t > attack ? t - attack : 0.0) / decay);
}

// One Context is shared by every maker called for a recipe. Its noise keeps advancing across
// calls, so two Click calls in one recipe get different noise.
struct Context {
    int rate;
    Noise noise;
    // Time in seconds of sample i.
    double T(int i) const { return double(i) / rate; }
};

// --- the makers -----------------------------------------------------------------------------

Wave Click(Context& c, int n, double centre, double decay)
{
    BandPass bp(centre, 3.0, c.rate);
    Wave w(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        w[std::size_t(i)] = 2.2 * bp(c.noise.Next()) * Env(c.T(i), 0.0005, decay);
    return w;
}

Wave Bell(Context& c, int n)
{
    // Decaying inharmonic partials of a hand bell.
    static constexpr double ratio[] = { 1.0, 2.0, 2.76, 5.4, 8.93 };
    static constexpr double gain[] = { 0.5, 0.3, 0.25, 0.12, 0.06 };
    // Decay times in seconds per partial. The higher partials die first, leaving the 880 Hz
    // fundamental to ring longest.
    static constexpr double decay[] = { 1.1, 0.7, 0.5, 0.25, 0.15 };
    Wave w(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        double s = 0;
        for (int k = 0; k < 5; ++k)
            s += gain[k] * std::sin(2 * kPi * 880.0 * ratio[k] * c.T(i)) * Env(c.T(i), 0.002, decay[k]);
        w[std::size_t(i)] = s * 0.9;
    }
    return w;
}

// Filtered noise under a low tone: the lift's motor; level shapes it.
Wave Hum(Context& c, int n, std::function<double(double)> const& level, double pitch)
{
    LowPass lp(300.0, c.rate);
    Wave w(static_cast<std::size_t>(n));
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        double const t = c.T(i), g = level(t);
        // The phase is accumulated rather than computed from t, so the pitch can follow the level
        // without jumps. At g = 0 a 55 Hz hum runs at 44 Hz, and at g = 1 it runs at 55 Hz.
        phase += 2 * kPi * pitch * (0.8 + 0.2 * g) / c.rate;
        // The whole sample is scaled by g, so a level of 0 is silent.
        w[std::size_t(i)] = g * (0.35 * std::sin(phase) + 0.15 * std::sin(2 * phase) + 1.6 * lp(c.noise.Next()));
    }
    return w;
}

// A rattling mechanism: clicks at a rate, over a whirr.
Wave Ratchet(Context& c, int n, std::function<double(double)> const& clicksPerSecond, double pitch, double level)
{
    BandPass body(pitch, 4.0, c.rate);
    LowPass whirr(900.0, c.rate);
    Wave w(static_cast<std::size_t>(n));
    // sinceClick starts at 1 second, so exp(-1/0.004) is negligible and no click sounds before the
    // phase first wraps.
    double phase = 0, sinceClick = 1;
    for (int i = 0; i < n; ++i) {
        double const t = c.T(i);
        phase += clicksPerSecond(t) / c.rate;
        // The phase counts clicks. It wraps once per 1/clicksPerSecond seconds, and each wrap
        // restarts the tick envelope.
        if (phase >= 1) {
            phase -= 1;
            sinceClick = 0;
        }
        sinceClick += 1.0 / c.rate;
        // Each tick is noise decaying with a 4 ms time constant. The band-pass at pitch then gives
        // it its body.
        double const tick = c.noise.Next() * std::exp(-sinceClick / 0.004);
        w[std::size_t(i)] = level * (2.0 * body(tick) + 0.5 * whirr(c.noise.Next()));
    }
    return w;
}

Wave Whoosh(Context& c, int n, double from, double to, double level)
{
    Wave w(static_cast<std::size_t>(n));
    BandPass bp(from, 2.0, c.rate);
    for (int i = 0; i < n; ++i) {
        // Here t is the fraction of the sound played, from 0 to 1, not seconds.
        double const t = double(i) / n;
        // The centre sweeps linearly from 'from' to 'to', while sin(πt) makes the level zero at
        // both ends.
        bp.SetCentre(from + (to - from) * t, c.rate);
        w[std::size_t(i)] = level * std::sin(kPi * t) * bp(c.noise.Next());
    }
    return w;
}

Wave Applause(Context& c, int n, std::function<double(double)> const& level)
{
    // Many hand claps: short noise bursts at random moments.
    Wave w(static_cast<std::size_t>(n), 0.0);
    BandPass tone(1400.0, 1.2, c.rate);
    // Sixty claps per second of sound. A 2-second loop at 22050 Hz gets 120 claps, each placed at
    // a random sample.
    int const claps = int(double(n) / c.rate * 60);
    for (int k = 0; k < claps; ++k) {
        int const at = int(c.noise.Unit() * n);
        // The level is read at the clap's start time, and each clap gets a random loudness from
        // 0.4 to 1 of it.
        double const g = level(double(at) / c.rate) * (0.4 + 0.6 * c.noise.Unit());
        // Each burst is rate/60 samples long (367 at 22050 Hz) and decays with a 6 ms time
        // constant. Bursts near the end are cut at n.
        int const len = c.rate / 60;
        for (int i = 0; i < len && at + i < n; ++i)
            w[std::size_t(at + i)] += g * c.noise.Next() * std::exp(-double(i) / (c.rate * 0.006));
    }
    // After all claps are summed, the mix is band-passed around 1400 Hz and blended with a quarter
    // of the dry signal.
    for (auto& s : w)
        s = 0.5 * tone(s) + 0.25 * s;
    return w;
}

Wave Crickets(Context& c, int n)
{
    Wave w(static_cast<std::size_t>(n), 0.0);
    // Two insects, each chirping in trains of pulses of a 4.5 kHz tone.
    for (int insect = 0; insect < 2; ++insect) {
        double const pitch = insect == 0 ? 4500.0 : 3900.0;
        double const every = insect == 0 ? 0.9 : 1.3;
        // A train starts only if it ends before the sound does, allowing 0.3 s. Insect 0 starts
        // trains every 0.9 s from 0, and insect 1 every 1.3 s from 0.4 s.
        for (double start = insect * 0.4; start + 0.3 < double(n) / c.rate; start += every) {
            for (int p = 0; p < 4; ++p) {
                // Four pulses 45 ms apart, each 30 ms long.
                int const at = int((start + p * 0.045) * c.rate);
                int const len = int(0.03 * c.rate);
                for (int i = 0; i < len && at + i < n; ++i) {
                    double const t = double(i) / len;
                    // Each pulse is shaped by a half sine and starts its tone at phase 0, since
                    // the tone is timed from i rather than from absolute time.
                    w[std::size_t(at + i)] += 0.35 * std::sin(kPi * t) * std::sin(2 * kPi * pitch * i / c.rate);
                }
            }
        }
    }
    return w;
}

Wave Fire(Context& c, int n)
{
    LowPass roar(250.0, c.rate);
    Wave w(static_cast<std::size_t>(n));
    double pop = 0;
    for (int i = 0; i < n; ++i) {
        // A pop starts with probability 18/rate per sample, about 18 per second at any rate. A new
        // pop replaces any pop still sounding.
        if (c.noise.Unit() < 18.0 / c.rate)
            pop = 0.6 + 0.4 * c.noise.Unit();
        // The pop fades by a factor of 0.992 per sample, a time constant of about 125 samples
        // (about 11 ms at 11025 Hz).
        pop *= 0.992;
        w[std::size_t(i)] = 1.2 * roar(c.noise.Next()) + pop * c.noise.Next() * 0.5;
    }
    return w;
}

Wave Creak(Context& c, int n, double from, double to, bool thud)
{
    Wave w(static_cast<std::size_t>(n));
    double phase = 0;
    BandPass wood(700.0, 5.0, c.rate);
    double const length = double(n) / c.rate;
    for (int i = 0; i < n; ++i) {
        // t is the fraction played; the pitch slides linearly from 'from' to 'to' over it.
        double const t = c.T(i) / length;
        // A 6 Hz wobble at 7 cycles per second makes the pitch waver.
        double const f = from + (to - from) * t + 6 * std::sin(2 * kPi * 7 * c.T(i));
        phase += f / c.rate;
        // The sawtooth runs from -1 to 1, built from the fractional part of the accumulated phase.
        double const saw = 2 * (phase - std::floor(phase)) - 1;
        // The envelope sin(π·min(1, 1.3t)) peaks at t ≈ 0.38 and reaches zero at t ≈ 0.77, after
        // which it stays 0. The creak therefore fades out just as a thud starting at t = 0.75
        // comes in.
        double s = 0.25 * wood(saw) * std::sin(kPi * std::min(1.0, t * 1.3));
        if (thud && t > 0.75) {
            double const tt = c.T(i) - 0.75 * length;
            // The thud is a 70 Hz sine decaying with a 60 ms time constant, timed from its own
            // start.
            s += 0.8 * std::sin(2 * kPi * 70 * tt) * std::exp(-tt / 0.06);
        }
        w[std::size_t(i)] = s;
    }
    return w;
}

Wave Sliding(Context& c, int n, double centre)
{
    Wave w(static_cast<std::size_t>(n));
    BandPass bp(centre, 1.5, c.rate);
    double const length = double(n) / c.rate;
    for (int i = 0; i < n; ++i) {
        double const t = c.T(i) / length;
        // The level ramps up over the first eighth and down over the last sixth, and holds 1
        // between them.
        double const g = std::min(1.0, t * 8) * std::min(1.0, (1 - t) * 6);
        w[std::size_t(i)] = 0.9 * g * bp(c.noise.Next());
    }
    return w;
}

Wave Boom(Context& c, int n)
{
    LowPass lp(180.0, c.rate);
    LowPass crash(3000.0, c.rate);
    Wave w(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        double const t = c.T(i);
        // The thump's frequency term falls as t grows, and the envelope fades it out over a few
        // tenths of a second.
        double const thump = std::sin(2 * kPi * (55 - 20 * t) * t) * Env(t, 0.005, 0.35);
        double const rumble = 3.0 * lp(c.noise.Next()) * Env(t, 0.01, 0.6);
        // The glass crash only begins 80 ms in, with its envelope timed from that moment.
        double const glass = t > 0.08 ? crash(c.noise.Next()) * Env(t - 0.08, 0.002, 0.25) * 0.8 : 0.0;
        w[std::size_t(i)] = 0.7 * thump + rumble + glass;
    }
    return w;
}

Wave Tone(Context& c, int n, double pitch, double level, double decay)
{
    Wave w(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        double const t = c.T(i);
        // The square wave is taken from the sign of the sine, so it switches at the sine's zero
        // crossings.
        double const square = std::sin(2 * kPi * pitch * t) > 0 ? 1.0 : -1.0;
        w[std::size_t(i)] = level * square * Env(t, 0.002, decay);
    }
    return w;
}

struct Recipe {
    // The file name, including the "_RR-B" ending that FormatOf reads.
    char const* name;
    // Length in seconds; a loop's maker is asked for 50 ms more.
    double seconds;
    // Loops are normalised to 0.7 and closed with CloseLoop; one-shots are normalised to 0.8 and
    // finished with OneShot.
    bool loop;
    // Called with the recipe's Context and a sample count.
    std::function<Wave(Context&, int)> make;
};

auto Constant(double v)
{
    // A level or rate function that ignores its time argument.
    return [v](double) { return v; };
}

std::vector<Recipe> const& Recipes()
{
    // The table is built once, on the first call, and kept for the life of the program.
    static std::vector<Recipe> const recipes = {
        { "34_tarp_loop_22-16", 1.0, true, [](Context& c, int n) { return Ratchet(c, n, Constant(14), 500, 0.45); } },
        { "06_click_22-16", 0.08, false, [](Context& c, int n) { return Click(c, n, 2500, 0.012); } },
        { "07_flutter_22-16", 1.0, false, [](Context& c, int n) {
             return Ratchet(
                 c, n, [](double t) { return 30 + 20 * std::sin(6 * t); }, 900, 0.5);
         } },
        { "08_zoom_11-16", 0.8, false, [](Context& c, int n) { return Whoosh(c, n, 300, 2400, 1.4); } },
        { "12_skid_11-8", 0.5, false, [](Context& c, int n) { return Creak(c, n, 520, 380, false); } },
        { "13_wind_end_22-16", 0.4, false, [](Context& c, int n) {
             return Ratchet(
                 c, n, [](double t) { return 40 - 80 * t; }, 1500, 0.5);
         } },
        { "13_wind_loop_22-16", 1.0, true, [](Context& c, int n) { return Ratchet(c, n, Constant(40), 1500, 0.5); } },
        { "13_wind_start_22-16", 0.4, false, [](Context& c, int n) {
             return Ratchet(
                 c, n, [](double t) { return 10 + 75 * t; }, 1500, 0.5);
         } },
        { "14_pasteclick_11-16", 0.15, false, [](Context& c, int n) { return Click(c, n, 1200, 0.02); } },
        { "15_shutter_44-8", 0.35, false, [](Context& c, int n) {
             // The second click is delayed by 120 ms and added over the first; the rest of b past
             // n - gap is dropped.
             Wave a = Click(c, n, 3500, 0.015), b = Click(c, n, 2800, 0.02);
             int const gap = int(0.12 * c.rate);
             for (int i = gap; i < n; ++i)
                 a[std::size_t(i)] += b[std::size_t(i - gap)];
             return a;
         } },
        { "17_collide_22-16", 0.25, false, [](Context& c, int n) {
             // With level 0, Tone only supplies a wave of n zero samples, which the loop below
             // fills.
             Wave w = Tone(c, n, 90, 0.0, 1);
             LowPass lp(400, c.rate);
             for (int i = 0; i < n; ++i)
                 w[std::size_t(i)] = (std::sin(2 * kPi * 80 * c.T(i)) + 2 * lp(c.noise.Next())) * Env(c.T(i), 0.002, 0.06);
             return w;
         } },
        { "18_flip_end_44-8", 0.3, false, [](Context& c, int n) { return Click(c, n, 700, 0.05); } },
        { "18_flip_loop_44-8", 0.5, true, [](Context& c, int n) { return Ratchet(c, n, Constant(24), 1100, 0.4); } },
        { "18_flip_start_44-8", 0.3, false, [](Context& c, int n) {
             return Ratchet(
                 c, n, [](double t) { return 8 + 50 * t; }, 1100, 0.4);
         } },
        { "19_spin_end_22-16", 0.4, false, [](Context& c, int n) {
             Wave w = Ratchet(
                 c, n, [](double t) { return 30 - 60 * t; }, 800, 0.45);
             Wave k = Click(c, n, 600, 0.05);
             // A closing click 0.3 s in, over the ratchet slowing down.
             int const at = int(0.3 * c.rate);
             for (int i = at; i < n; ++i)
                 w[std::size_t(i)] += k[std::size_t(i - at)];
             return w;
         } },
        { "19_spin_loop_22-16", 0.6, true, [](Context& c, int n) { return Ratchet(c, n, Constant(30), 800, 0.45); } },
        { "19_spin_start_22-16", 0.35, false, [](Context& c, int n) {
             return Ratchet(
                 c, n, [](double t) { return 5 + 70 * t; }, 800, 0.45);
         } },
        { "20_drill_22-16", 1.2, false, [](Context& c, int n) {
             Wave w(static_cast<std::size_t>(n));
             BandPass bp(1800, 3, c.rate);
             for (int i = 0; i < n; ++i) {
                 double const t = c.T(i);
                 // A sawtooth near 160 Hz, with its frequency term wavering by ±30.
                 double const saw = 2 * std::fmod(t * (160 + 30 * std::sin(9 * t)), 1.0) - 1;
                 w[std::size_t(i)] = 0.35 * saw + 0.6 * bp(c.noise.Next());
             }
             return w;
         } },
        { "27_applause_end_22-16", 1.5, false, [](Context& c, int n) {
             return Applause(c, n, [](double t) { return std::max(0.0, 1 - t / 1.4); });
         } },
        { "27_applause_loop_22-16", 2.0, true, [](Context& c, int n) { return Applause(c, n, Constant(1)); } },
        { "27_applause_start_22-16", 1.0, false, [](Context& c, int n) {
             return Applause(c, n, [](double t) { return std::min(1.0, t / 0.8); });
         } },
        { "29_lcd_11-16", 0.3, false, [](Context& c, int n) {
             Wave a = Tone(c, n, 1320, 0.25, 0.05);
             Wave b = Tone(c, n, 1760, 0.25, 0.06);
             // The second tone starts 90 ms after the first.
             int const at = int(0.09 * c.rate);
             for (int i = at; i < n; ++i)
                 a[std::size_t(i)] += b[std::size_t(i - at)];
             return a;
         } },
        { "32_slide_22-16", 0.5, false, [](Context& c, int n) { return Sliding(c, n, 600); } },
        { "33_numclick_22-8", 0.1, false, [](Context& c, int n) { return Click(c, n, 1900, 0.01); } },
        { "05_boomsmash_44-8", 1.6, false, [](Context& c, int n) { return Boom(c, n); } },
        { "23_elev_run_start_22-16", 1.5, false, [](Context& c, int n) {
             return Hum(
                 c, n, [](double t) { return std::min(1.0, t / 1.3); }, 55);
         } },
        { "21_bell_22-16", 1.8, false, [](Context& c, int n) { return Bell(c, n); } },
        { "37_wdoor_open_22-16", 1.0, false, [](Context& c, int n) { return Creak(c, n, 180, 260, false); } },
        { "16_rip_22-16", 0.6, false, [](Context& c, int n) {
             return Ratchet(
                 c, n, [](double t) { return 120 + 200 * t; }, 2500, 0.55);
         } },
        { "22_elev_door_close_22-16", 1.6, false, [](Context& c, int n) {
             Wave w = Sliding(c, n, 350);
             Wave k = Click(c, n, 200, 0.08);
             // The closing click comes 1.35 s into the 1.6 s slide and is 1.5 times as loud.
             int const at = int(1.35 * c.rate);
             for (int i = at; i < n; ++i)
                 w[std::size_t(i)] += 1.5 * k[std::size_t(i - at)];
             return w;
         } },
        { "22_elev_door_open_22-16", 1.6, false, [](Context& c, int n) { return Sliding(c, n, 380); } },
        { "23_elev_run_end_22-16", 1.5, false, [](Context& c, int n) {
             return Hum(
                 c, n, [](double t) { return std::max(0.0, 1 - t / 1.3); }, 55);
         } },
        { "23_elev_run_loop_22-16", 2.0, true, [](Context& c, int n) { return Hum(c, n, Constant(1), 55); } },
        { "25_fire1_loop_11-16", 3.0, true, [](Context& c, int n) { return Fire(c, n); } },
        { "35_vidcycle_22-16", 0.5, false, [](Context& c, int n) {
             Wave w = Whoosh(c, n, 800, 3000, 0.8);
             Wave b = Tone(c, n, 990, 0.12, 0.08);
             for (int i = 0; i < n; ++i)
                 w[std::size_t(i)] += b[std::size_t(i)];
             return w;
         } },
        { "36_wdoor_close_22-16", 0.8, false, [](Context& c, int n) { return Creak(c, n, 260, 170, true); } },
        { "02_loop_cricket_22-8", 4.0, true, [](Context& c, int n) { return Crickets(c, n); } },
    };
    return recipes;
}

// Scales the loudest sample to the level.
void Normalise(Wave& w, double level)
{
    // The peak starts at 1e-9, so an all-silent wave divides by that instead of by zero. A wave
    // peaking at 2.0 with level 0.7 is multiplied by 0.35.
    double peak = 1e-9;
    for (double s : w)
        peak = std::max(peak, std::abs(s));
    for (double& s : w)
        s *= level / peak;
}

} // namespace

void MakeSounds(ArtOutput& out)
{
    for (auto const& recipe : Recipes()) {
        SoundRecord sound;
        sound.name = recipe.name;
        FormatOf(sound.name, sound.rate, sound.bits);
        // The noise is reseeded for every sound, so each sound's noise depends only on its name
        // and not on the order of the table.
        Context context { sound.rate, Noise(Seed(sound.name)) };
        int const length = Samples(recipe.seconds, sound.rate);
        if (recipe.loop) {
            // A loop is rendered rate/20 samples longer, 50 ms or 1102 samples at 22050 Hz, and
            // CloseLoop receives both the longer wave and the target length.
            int const blend = sound.rate / 20;
            Wave w = recipe.make(context, length + blend);
            Normalise(w, 0.7);
            sound.samples = CloseLoop(w, length);
        } else {
            Wave w = recipe.make(context, length);
            Normalise(w, 0.8);
            sound.samples = OneShot(w, sound.rate);
        }
        out.Sound(std::move(sound));
    }
}

} // namespace artgen::flat
