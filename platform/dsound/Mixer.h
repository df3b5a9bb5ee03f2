#pragma once
// The software mixer: every playing buffer, resampled to the output rate, scaled by its volume and
// pan or by its 3D distance and direction from the listener, summed into 16-bit stereo. Mixing
// moves each buffer's play cursor, stops one-shot buffers at their end, and reports the
// notification events reached.

#include <cstdint>
#include <vector>

#include "platform/dsound/DSoundTypes.h"

namespace dsound {

struct Params3D {
    DSVECTOR position;
    DSVECTOR velocity;
    DSVECTOR coneOrientation { 0, 0, 1 };
    float minDistance = DS3D_DEFAULTMINDISTANCE;
    float maxDistance = DS3D_DEFAULTMAXDISTANCE;
    DWORD mode = DS3DMODE_NORMAL;
    DWORD insideAngle = DS3D_DEFAULTCONEANGLE;
    DWORD outsideAngle = DS3D_DEFAULTCONEANGLE;
    LONG coneOutsideVolume = DS3D_DEFAULTCONEOUTSIDEVOLUME;
};

struct ListenerParams {
    DSVECTOR position;
    DSVECTOR front { 0, 0, 1 };
    DSVECTOR top { 0, 1, 0 };
    DSVECTOR velocity;
    float distanceFactor = DS3D_DEFAULTDISTANCEFACTOR;
    float rolloffFactor = DS3D_DEFAULTROLLOFFFACTOR;
    float dopplerFactor = DS3D_DEFAULTDOPPLERFACTOR;
};

// What the mixer needs of a buffer. The owner guards it with the mixer's lock.
struct Voice {
    DWORD flags = 0;
    WAVEFORMATEX format;
    std::vector<std::uint8_t> data;
    bool playing = false;
    bool looping = false;
    std::uint64_t cursor = 0; // play position in frames, 32.32 fixed point
    LONG volume = 0;
    LONG pan = 0;
    DWORD frequency = 0; // 0: the format's own rate
    std::vector<DSBPOSITIONNOTIFY> notifications;
    Params3D params3D;

    bool Is3D() const { return (flags & DSBCAPS_CTRL3D) != 0; }
    DWORD FrameBytes() const { return format.nBlockAlign ? format.nBlockAlign : 1; }
    DWORD Frames() const { return static_cast<DWORD>(data.size() / FrameBytes()); }
    DWORD PlayByte() const { return static_cast<DWORD>(cursor >> 32) * FrameBytes(); }
};

struct Gains {
    float left = 1, right = 1;
};

class Mixer {
public:
    explicit Mixer(DWORD outputRate)
        : m_rate(outputRate)
    {
    }
    DWORD Rate() const { return m_rate; }

    void Add(Voice* voice);
    void Remove(Voice* voice);
    ListenerParams& Listener() { return m_listener; }

    // Mixes frames of interleaved stereo into out (null: only advances). Events reached are
    // appended to signals, in the order they are reached.
    void Mix(std::int16_t* out, std::size_t frames, std::vector<HANDLE>& signals);

    // Volume and pan of a voice as linear gains, 3D placement included.
    Gains GainsOf(const Voice& voice) const;
    // Stops a voice and reports its stop notifications.
    static void Stop(Voice& voice, std::vector<HANDLE>& signals);

private:
    void MixVoice(Voice& v, float* acc, std::size_t frames, std::vector<HANDLE>& signals);

    DWORD m_rate;
    ListenerParams m_listener;
    std::vector<Voice*> m_voices;
    std::vector<float> m_accumulator;
};

// Hundredths of a decibel to a linear factor.
float Attenuation(LONG hundredthsOfDecibel);

} // namespace dsound
