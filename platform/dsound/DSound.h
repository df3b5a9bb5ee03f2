#pragma once
// The sound interfaces: the sound object, buffers (ring memory that plays once or loops), 3D
// buffers, the listener on the primary buffer, and position notifications that signal events.
// Mixing is done here in software; the output is an SDL2 audio device or a null device that
// advances with the millisecond clock (timeGetTime), so that tests see notifications exactly.

#include <functional>

#include "platform/dsound/DSoundTypes.h"

inline constexpr GUID IID_IDirectSound = { 0x279AFA83, 0x4981, 0x11CE, { 0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60 } };
inline constexpr GUID IID_IDirectSoundBuffer = { 0x279AFA85, 0x4981, 0x11CE, { 0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60 } };
inline constexpr GUID IID_IDirectSound3DListener = { 0x279AFA84, 0x4981, 0x11CE, { 0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60 } };
inline constexpr GUID IID_IDirectSound3DBuffer = { 0x279AFA86, 0x4981, 0x11CE, { 0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60 } };
inline constexpr GUID IID_IDirectSoundNotify = { 0xB0210783, 0x89CD, 0x11D0, { 0xAF, 0x08, 0x00, 0xA0, 0xC9, 0x25, 0xCD, 0x16 } };

#include "platform/dsound/Forward.h"

struct IDirectSound : IUnknown {
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD level) = 0;
    // outer must be null (no aggregation).
    virtual HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** buffer, IUnknown* outer) = 0;
};

struct IDirectSoundBuffer : IUnknown {
    virtual HRESULT GetStatus(DWORD* status) = 0;
    // The locked memory is the caller's until Unlock, which writes it into the buffer.
    virtual HRESULT Lock(DWORD offset, DWORD bytes, void** first, DWORD* firstBytes, void** second,
        DWORD* secondBytes, DWORD flags)
        = 0;
    virtual HRESULT Unlock(void* first, DWORD firstBytes, void* second, DWORD secondBytes) = 0;
    virtual HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) = 0;
    virtual HRESULT Stop() = 0;
    virtual HRESULT SetCurrentPosition(DWORD offset) = 0;
    virtual HRESULT GetCurrentPosition(DWORD* play, DWORD* write) = 0;
    virtual HRESULT SetFormat(const WAVEFORMATEX* format) = 0;
    virtual HRESULT GetFormat(WAVEFORMATEX* format, DWORD size, DWORD* written) = 0;
    virtual HRESULT SetVolume(LONG volume) = 0;
    virtual HRESULT GetVolume(LONG* volume) = 0;
    virtual HRESULT SetPan(LONG pan) = 0;
    virtual HRESULT GetPan(LONG* pan) = 0;
    virtual HRESULT SetFrequency(DWORD frequency) = 0;
    virtual HRESULT GetFrequency(DWORD* frequency) = 0;
};

struct IDirectSoundNotify : IUnknown {
    // Replaces the buffer's notifications. Allowed while the buffer plays (a sound can be re-armed
    // and played again at once).
    virtual HRESULT SetNotificationPositions(DWORD count, const DSBPOSITIONNOTIFY* positions) = 0;
};

struct IDirectSound3DBuffer : IUnknown {
    virtual HRESULT SetPosition(float x, float y, float z, DWORD apply) = 0;
    virtual HRESULT GetPosition(DSVECTOR* position) = 0;
    virtual HRESULT SetVelocity(float x, float y, float z, DWORD apply) = 0;
    virtual HRESULT SetMinDistance(float distance, DWORD apply) = 0;
    virtual HRESULT GetMinDistance(float* distance) = 0;
    virtual HRESULT SetMaxDistance(float distance, DWORD apply) = 0;
    virtual HRESULT GetMaxDistance(float* distance) = 0;
    virtual HRESULT SetMode(DWORD mode, DWORD apply) = 0;
    virtual HRESULT GetMode(DWORD* mode) = 0;
    virtual HRESULT SetConeAngles(DWORD inside, DWORD outside, DWORD apply) = 0;
    virtual HRESULT SetConeOutsideVolume(LONG volume, DWORD apply) = 0;
    virtual HRESULT SetConeOrientation(float x, float y, float z, DWORD apply) = 0;
};

struct IDirectSound3DListener : IUnknown {
    virtual HRESULT SetPosition(float x, float y, float z, DWORD apply) = 0;
    virtual HRESULT GetPosition(DSVECTOR* position) = 0;
    virtual HRESULT SetOrientation(float fx, float fy, float fz, float tx, float ty, float tz, DWORD apply) = 0;
    virtual HRESULT SetVelocity(float x, float y, float z, DWORD apply) = 0;
    virtual HRESULT SetDistanceFactor(float factor, DWORD apply) = 0;
    virtual HRESULT SetRolloffFactor(float factor, DWORD apply) = 0;
    virtual HRESULT SetDopplerFactor(float factor, DWORD apply) = 0;
    // Applies every deferred setting of the listener and of the 3D buffers of its sound object.
    virtual HRESULT CommitDeferredSettings() = 0;
};

// Lists the output devices: the primary device (no GUID) first.
HRESULT DirectSoundEnumerateA(LPDSENUMCALLBACKA callback, LPVOID context);
// guid null: the primary device.
HRESULT DirectSoundCreate(const GUID* guid, IDirectSound** sound, IUnknown* outer);

namespace dsound {

enum class Output {
    Automatic, // SDL2 audio when a device opens, else the null device
    Null, // silent; advances with timeGetTime
    Sdl,
};
// Which output the next DirectSoundCreate uses.
void SetOutput(Output output);

// How an event handle is signalled when a notification position is reached. The default signals
// kernel events of platform/win32; tests may record the handles instead. Called without any lock
// of the sound system held.
void SetEventSignal(std::function<void(HANDLE)> signal);

// Failures to simulate, for the tests of callers.
struct Faults {
    bool createFails = false; // DirectSoundCreate answers DSERR_NODRIVER
    bool refuses3DPrimary = false; // a primary buffer with DSBCAPS_CTRL3D is refused
};
void SetFaults(const Faults& faults);

// Brings a null device up to the clock now: mixes the elapsed time and signals the notifications
// reached. Every buffer call does this too; a background thread does it every few milliseconds.
void Pump(IDirectSound* sound);

// True when the sound object plays into the null device: no audio output (a machine without a
// sound card, or Output::Null), so nothing is heard while every buffer still plays on the clock.
bool IsSilent(IDirectSound* sound);

} // namespace dsound
