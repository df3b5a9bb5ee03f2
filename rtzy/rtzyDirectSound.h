#pragma once

// The DirectSound side of the library: the sound object of the chosen device, plain and 3D
// buffers, the 3D listener on the primary buffer and position notifications. The wrappers
// forward to the platform, keep the last result and log nothing; they take no locks.

#include "rtzy/ZyWave.h"
#include "rtzy/rtzyObject.h"

#include "platform/dsound/DSound.h"

#include <memory>

#include "rtzy/Forward.h"

class rtzyDirectSound : public rtzyObject {
public:
    // Takes over the reference.
    explicit rtzyDirectSound(IDirectSound* sound);
    ~rtzyDirectSound() override;
    rtzyDirectSound(const rtzyDirectSound&) = delete;
    rtzyDirectSound& operator=(const rtzyDirectSound&) = delete;

    bool SetCooperativeLevel(HWND window, DWORD level);
    // Null when the platform refuses.
    std::unique_ptr<rtzyDirectSoundBuffer> CreateSoundBuffer(DSBUFFERDESC& desc);
    // Adds DSBCAPS_CTRL3D to the caller's description; null when the buffer or its 3D interface
    // cannot be had (no buffer is left behind).
    std::unique_ptr<rtzyDirectSound3DBuffer> Create3DSoundBuffer(DSBUFFERDESC& desc);
    // Adds DSBCAPS_PRIMARYBUFFER and DSBCAPS_CTRL3D to the caller's description; null when the
    // primary buffer or its listener cannot be had.
    std::unique_ptr<rtzyDirectSound3DListener> CreateListener(DSBUFFERDESC& desc);

    IDirectSound* GetInterface() const { return m_pDS; }

private:
    IDirectSound* m_pDS { nullptr };
};

class rtzyDirectSoundBuffer : public rtzyObject {
public:
    // Takes over the reference.
    explicit rtzyDirectSoundBuffer(IDirectSoundBuffer* buffer);
    ~rtzyDirectSoundBuffer() override;
    rtzyDirectSoundBuffer(const rtzyDirectSoundBuffer&) = delete;
    rtzyDirectSoundBuffer& operator=(const rtzyDirectSoundBuffer&) = delete;

    bool GetStatus(DWORD* status);
    bool Lock(DWORD offset, DWORD bytes, void** first, DWORD* firstBytes, void** second, DWORD* secondBytes,
        DWORD flags);
    bool Unlock(void* first, DWORD firstBytes, void* second, DWORD secondBytes);
    bool Play(DWORD reserved, DWORD priority, DWORD flags);
    bool Stop();
    bool SetCurrentPosition(DWORD offset);
    bool SetFormat(const WAVEFORMATEX* format);
    bool SetVolume(LONG volume);
    // Queries the notify interface on the first call and keeps it.
    bool SetNotificationPositions(DWORD count, const DSBPOSITIONNOTIFY* positions);

    IDirectSoundBuffer* GetInterface() const { return m_pDSB; }

protected:
    // Queries an interface of the buffer into out; false (result kept) when there is none.
    bool QueryBuffer(REFIID iid, void** out);

private:
    IDirectSoundBuffer* m_pDSB { nullptr };
    IDirectSoundNotify* m_pNotify { nullptr };
};

class rtzyDirectSound3DBuffer : public rtzyDirectSoundBuffer {
public:
    explicit rtzyDirectSound3DBuffer(IDirectSoundBuffer* buffer);
    ~rtzyDirectSound3DBuffer() override;

    // Queries the 3D interface of the buffer; done once by Create3DSoundBuffer.
    bool Query3DInterface();

    bool SetPosition(float x, float y, float z, DWORD apply);
    bool SetMinDistance(float distance, DWORD apply);
    bool SetMaxDistance(float distance, DWORD apply);
    bool SetMode(DWORD mode, DWORD apply);
    bool SetConeAngles(DWORD inside, DWORD outside, DWORD apply);
    bool SetConeOutsideVolume(LONG volume, DWORD apply);
    bool SetConeOrientation(float x, float y, float z, DWORD apply);

    IDirectSound3DBuffer* Get3DInterface() const { return m_p3D; }

private:
    IDirectSound3DBuffer* m_p3D { nullptr };
};

class rtzyDirectSound3DListener : public rtzyDirectSoundBuffer {
public:
    explicit rtzyDirectSound3DListener(IDirectSoundBuffer* primary);
    ~rtzyDirectSound3DListener() override;

    // Queries the listener of the primary buffer; done once by CreateListener.
    bool QueryListenerInterface();

    bool SetPosition(float x, float y, float z, DWORD apply);
    bool SetOrientation(float frontX, float frontY, float frontZ, float topX, float topY, float topZ, DWORD apply);
    // Applies the settings made with DS3D_DEFERRED (the listener's and the 3D buffers').
    bool CommitDeferredSettings();

    IDirectSound3DListener* GetListenerInterface() const { return m_pListener; }

private:
    IDirectSound3DListener* m_pListener { nullptr };
};

// The format of a loaded sound as the sound buffers take it.
WAVEFORMATEX RtzyWaveFormat(const ZyWaveFormat& format);
