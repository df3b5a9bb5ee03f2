/*
 * Mixes the playing voices in software into interleaved 16-bit stereo and collects the event
 * handles of the notifications they pass. Mix clears a float accumulator and hands each playing,
 * non-primary voice to MixVoice. MixVoice takes gains from GainsOf and runs the Resample instance
 * for the voice's bit depth and channel count. Mix then clamps and rounds the sum into the output.
 * A voice's cursor is a 32.32 fixed-point frame position that Resample advances and MixVoice turns
 * into byte ranges for Reach. A null output still advances cursors and signals notifications.
 */
#include "platform/dsound/Mixer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dsound {
namespace {

// Vector helpers for GainsOf. Length of a zero vector is 0, so callers guard every division by it
// with a 1e-6 check.
float Dot(const DSVECTOR& a, const DSVECTOR& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
DSVECTOR Sub(const DSVECTOR& a, const DSVECTOR& b)
{
    return { a.x - b.x, a.y - b.y, a.z - b.z };
}
DSVECTOR Cross(const DSVECTOR& a, const DSVECTOR& b)
{
    return { a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x };
}
float Length(const DSVECTOR& a)
{
    return std::sqrt(Dot(a, a));
}

// Signals the notifications with offsets in [from, to) of the buffer's bytes.
void Reach(const Voice& v, DWORD from, DWORD to, std::vector<HANDLE>& signals)
{
    // Stop offsets are skipped here, because Stop signals them. With a half-open range, an offset
    // equal to `to` is signalled in the next range, not in both.
    for (const auto& n : v.notifications)
        if (n.dwOffset != DSBPN_OFFSETSTOP && n.dwOffset >= from && n.dwOffset < to)
            signals.push_back(n.hEventNotify);
}

// Gives a sample in [-1, 1): 16-bit data is signed and divided by 32768, while 8-bit data is
// unsigned with 128 as silence. Downmixing averages both channels, so 16-bit values 16384 and
// -16384 give 0.
template<int Bits, int Channels>
inline float Fetch(const std::uint8_t* data, DWORD frame, bool downmix, int channel)
{
    if constexpr (Bits == 16) {
        const auto* s = reinterpret_cast<const std::int16_t*>(data) + static_cast<std::size_t>(frame) * Channels;
        if constexpr (Channels == 2) {
            if (downmix)
                return (s[0] + s[1]) * (0.5f / 32768.0f);
            return s[channel] * (1.0f / 32768.0f);
        }
        return s[0] * (1.0f / 32768.0f);
    } else {
        const std::uint8_t* s = data + static_cast<std::size_t>(frame) * Channels;
        if constexpr (Channels == 2) {
            if (downmix)
                return ((s[0] - 128) + (s[1] - 128)) * (0.5f / 128.0f);
            return (s[channel] - 128) * (1.0f / 128.0f);
        }
        return (s[0] - 128) * (1.0f / 128.0f);
    }
}

// Returns the frames mixed before a one-shot voice ran out (frames when it did not).
template<int Bits, int Channels>
std::size_t Resample(Voice& v, float* acc, std::size_t frames, Gains g, std::uint64_t step)
{
    const std::uint8_t* data = v.data.data();
    const DWORD total = v.Frames();
    // The cursor's high 32 bits are the frame and its low 32 bits the fraction, so `end` is one
    // frame past the last.
    const std::uint64_t end = static_cast<std::uint64_t>(total) << 32;
    // A stereo 3D voice is folded to mono so GainsOf's pan can place it as one source.
    const bool downmix = Channels == 2 && v.Is3D();
    std::uint64_t cursor = v.cursor;
    for (std::size_t i = 0; i < frames; ++i) {
        // A one-shot voice stops before reading past its end and reports how many frames it mixed.
        // A looping voice wraps with %, which also handles a step longer than the whole buffer.
        if (cursor >= end) {
            if (!v.looping) {
                v.cursor = cursor;
                return i;
            }
            cursor %= end;
        }
        // With no accumulator only the cursor moves, so notifications and one-shot ends still
        // happen at the same times.
        if (acc) {
            const DWORD frame = static_cast<DWORD>(cursor >> 32);
            DWORD next = frame + 1;
            // The neighbour for interpolating the last frame is the first frame when looping, and
            // the last frame itself otherwise, so reads never pass the end.
            if (next >= total)
                next = v.looping ? 0 : frame;
            const float t = static_cast<float>(cursor & 0xFFFFFFFFu) * (1.0f / 4294967296.0f);
            if (Channels == 1 || downmix) {
                const float a = Fetch<Bits, Channels>(data, frame, downmix, 0);
                const float s = a + (Fetch<Bits, Channels>(data, next, downmix, 0) - a) * t;
                acc[2 * i] += s * g.left;
                acc[2 * i + 1] += s * g.right;
            } else {
                const float l0 = Fetch<Bits, Channels>(data, frame, false, 0), r0 = Fetch<Bits, Channels>(data, frame, false, 1);
                const float l = l0 + (Fetch<Bits, Channels>(data, next, false, 0) - l0) * t;
                const float r = r0 + (Fetch<Bits, Channels>(data, next, false, 1) - r0) * t;
                acc[2 * i] += l * g.left;
                acc[2 * i + 1] += r * g.right;
            }
        }
        cursor += step;
    }
    if (cursor >= end && v.looping)
        cursor %= end;
    v.cursor = cursor;
    return frames;
}

} // namespace

// Converts hundredths of a decibel to amplitude: -2000 gives 0.1 and -6000 gives 0.001. Values at
// or below -10000 give 0, and positive values give 1.
float Attenuation(LONG h)
{
    return h >= 0 ? 1.0f : (h <= DSBVOLUME_MIN ? 0.0f : std::pow(10.0f, h / 2000.0f));
}

void Mixer::Add(Voice* voice)
{
    // Duplicates are ignored, so a voice is mixed at most once per Mix.
    if (std::find(m_voices.begin(), m_voices.end(), voice) == m_voices.end())
        m_voices.push_back(voice);
}

void Mixer::Remove(Voice* voice)
{
    m_voices.erase(std::remove(m_voices.begin(), m_voices.end(), voice), m_voices.end());
}

Gains Mixer::GainsOf(const Voice& v) const
{
    const float amp = Attenuation(v.volume);
    Gains g { amp, amp };
    // Pan attenuates only the far ear: a pan of -2000 scales the right channel by 0.1 and leaves
    // the left at full.
    if (!v.Is3D() || v.params3D.mode == DS3DMODE_DISABLE) {
        if (v.pan < 0)
            g.right *= Attenuation(v.pan);
        if (v.pan > 0)
            g.left *= Attenuation(-v.pan);
        return g;
    }
    const Params3D& p = v.params3D;
    const bool headRelative = p.mode == DS3DMODE_HEADRELATIVE;
    const DSVECTOR rel = headRelative ? p.position : Sub(p.position, m_listener.position);
    const float dist = Length(rel);
    // distance: full volume inside the minimum distance, then falling as min / distance (scaled by
    // the roll-off), no further fall beyond the maximum distance
    float att = 1;
    const float minD = std::max(p.minDistance, 1e-6f);
    // Past the maximum distance the sound is silent only with DSBCAPS_MUTE3DATMAXDISTANCE.
    // Otherwise the distance is clamped, so with min 1, max 10 and roll-off 1 a source at 20 gets
    // 1/10.
    if (dist > p.maxDistance && (v.flags & DSBCAPS_MUTE3DATMAXDISTANCE)) {
        att = 0;
    } else {
        const float d = std::clamp(dist, minD, std::max(minD, p.maxDistance));
        att = minD / (minD + m_listener.rolloffFactor * (d - minD));
    }
    // direction: constant-power pan between the ears
    DSVECTOR front = headRelative ? DSVECTOR { 0, 0, 1 } : m_listener.front;
    DSVECTOR top = headRelative ? DSVECTOR { 0, 1, 0 } : m_listener.top;
    // With the head-relative axes, top (0,1,0) × front (0,0,1) is (1,0,0), so +x is the right ear.
    DSVECTOR right = Cross(top, front);
    const float rl = Length(right);
    float side = 0;
    // side is the cosine between the source and the right axis. It stays 0, meaning centred, when
    // the source is at the listener or the axes are degenerate.
    if (dist > 1e-6f && rl > 1e-6f)
        side = std::clamp(Dot(rel, right) / (rl * dist), -1.0f, 1.0f);
    // angle runs from 0 (left) to π/2 (right). At the centre, π/4, √2·cos and √2·sin both give 1,
    // so a centred sound loses no level; at side 1 the left gain is 0.
    const float angle = (side + 1) * std::numbers::pi_v<float> / 4;
    const float sqrt2 = std::numbers::sqrt2_v<float>;
    float left = std::min(1.0f, sqrt2 * std::cos(angle)), rightGain = std::min(1.0f, sqrt2 * std::sin(angle));
    // cone: the sound is fainter behind its source
    float cone = 1;
    if ((p.insideAngle < 360 || p.outsideAngle < 360) && dist > 1e-6f) {
        const float ol = Length(p.coneOrientation);
        if (ol > 1e-6f) {
            // -rel points from the source to the listener, so deg 0 means the listener is straight
            // ahead of the cone.
            const float c = std::clamp(-Dot(rel, p.coneOrientation) / (ol * dist), -1.0f, 1.0f);
            const float deg = std::acos(c) * 180.0f / std::numbers::pi_v<float>;
            // Half angles are used. Inside 90 and outside 180 give 45 and 90; at deg 67.5 with
            // outside volume -2000, the cone volume is -1000, about 0.316.
            const float inside = p.insideAngle / 2.0f, outside = std::max(inside, p.outsideAngle / 2.0f);
            LONG volume = 0;
            if (deg >= outside)
                volume = p.coneOutsideVolume;
            else if (deg > inside)
                volume = static_cast<LONG>(p.coneOutsideVolume * (deg - inside) / (outside - inside));
            cone = Attenuation(volume);
        }
    }
    g.left = amp * att * cone * left;
    g.right = amp * att * cone * rightGain;
    return g;
}

void Mixer::Stop(Voice& v, std::vector<HANDLE>& signals)
{
    // Only marks the voice stopped and signals its stop notifications; the caller decides the
    // cursor.
    v.playing = false;
    for (const auto& n : v.notifications)
        if (n.dwOffset == DSBPN_OFFSETSTOP)
            signals.push_back(n.hEventNotify);
}

void Mixer::MixVoice(Voice& v, float* acc, std::size_t frames, std::vector<HANDLE>& signals)
{
    const DWORD total = v.Frames();
    if (total == 0) {
        Stop(v, signals);
        return;
    }
    const DWORD freq = v.frequency ? v.frequency : v.format.nSamplesPerSec;
    // The cursor advance per output frame in 32.32: playing 22050 Hz into 44100 gives 0x80000000,
    // half a frame.
    const std::uint64_t step = (static_cast<std::uint64_t>(freq) << 32) / m_rate;
    const Gains g = GainsOf(v);
    // Read before Resample moves the cursor; it is the start of this call's notification range.
    const DWORD fromByte = v.PlayByte();
    const std::uint64_t before = v.cursor;
    std::size_t mixed;
    const bool stereo = v.format.nChannels == 2;
    if (v.format.wBitsPerSample == 16)
        mixed = stereo ? Resample<16, 2>(v, acc, frames, g, step) : Resample<16, 1>(v, acc, frames, g, step);
    else
        mixed = stereo ? Resample<8, 2>(v, acc, frames, g, step) : Resample<8, 1>(v, acc, frames, g, step);
    const DWORD size = total * v.FrameBytes();
    // Reaching the end signals every offset from fromByte to the end, then rewinds the voice to
    // the start.
    if (mixed < frames || (!v.looping && v.cursor >= (static_cast<std::uint64_t>(total) << 32))) {
        // a one-shot buffer ran out: everything up to its end was heard, then it stops at the start
        Reach(v, fromByte, size, signals);
        v.cursor = 0;
        Stop(v, signals);
        return;
    }
    const DWORD toByte = v.PlayByte();
    const std::uint64_t travelled = step * frames;
    const std::uint64_t span = static_cast<std::uint64_t>(total) << 32;
    // A whole buffer passed signals each offset once. Otherwise, an unwrapped cursor gives one
    // range, and a wrapped one gives the tail plus the head.
    if (travelled >= span) {
        Reach(v, 0, size, signals); // at least once round the whole buffer
    } else if (v.cursor >= before) {
        Reach(v, fromByte, toByte, signals);
    } else {
        Reach(v, fromByte, size, signals);
        Reach(v, 0, toByte, signals);
    }
}

void Mixer::Mix(std::int16_t* out, std::size_t frames, std::vector<HANDLE>& signals)
{
    float* acc = nullptr;
    if (out) {
        // Two zeroed floats per frame for left and right, refilled on every call.
        m_accumulator.assign(frames * 2, 0.0f);
        acc = m_accumulator.data();
    }
    for (Voice* v : m_voices)
        if (v->playing && !(v->flags & DSBCAPS_PRIMARYBUFFER))
            MixVoice(*v, acc, frames, signals);
    if (out) {
        for (std::size_t i = 0; i < frames * 2; ++i) {
            // Clamping before scaling keeps loud sums from wrapping: 1.2 becomes 32767 and -1
            // becomes -32767.
            const float s = std::clamp(acc[i], -1.0f, 1.0f) * 32767.0f;
            out[i] = static_cast<std::int16_t>(std::lrint(s));
        }
    }
}

} // namespace dsound
