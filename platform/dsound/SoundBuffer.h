/*
 * The buffer object implements three interfaces directly and the listener interface through an
 * embedded member whose references forward to the buffer. 3D and listener values are kept twice:
 * setters edit pending values, the mixer uses live ones, and CommitLocked joins the two. Lock
 * stages data in a copy that Unlock writes back.
 */
#pragma once
// A sound buffer with its 3D and notification interfaces; the primary buffer also carries the
// listener. All state lives in a Voice that the device's mixer reads under the device's lock.

#include <atomic>
#include <vector>

#include "platform/dsound/DSound.h"
#include "platform/dsound/Mixer.h"

namespace dsound {

class SoundDevice;

class SoundBuffer final : public IDirectSoundBuffer, public IDirectSound3DBuffer, public IDirectSoundNotify {
public:
    SoundBuffer(SoundDevice* device, const DSBUFFERDESC& desc, const WAVEFORMATEX& format);
    ~SoundBuffer() override;

    HRESULT QueryInterface(REFIID iid, void** out) override;
    // fetch_add returns the old count, so adding 1 gives the new one.
    ULONG AddRef() override { return m_refs.fetch_add(1) + 1; }
    ULONG Release() override;

    // IDirectSoundBuffer
    HRESULT GetStatus(DWORD* status) override;
    HRESULT Lock(DWORD offset, DWORD bytes, void** first, DWORD* firstBytes, void** second, DWORD* secondBytes,
        DWORD flags) override;
    HRESULT Unlock(void* first, DWORD firstBytes, void* second, DWORD secondBytes) override;
    HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) override;
    HRESULT Stop() override;
    HRESULT SetCurrentPosition(DWORD offset) override;
    HRESULT GetCurrentPosition(DWORD* play, DWORD* write) override;
    HRESULT SetFormat(const WAVEFORMATEX* format) override;
    HRESULT GetFormat(WAVEFORMATEX* format, DWORD size, DWORD* written) override;
    HRESULT SetVolume(LONG volume) override;
    HRESULT GetVolume(LONG* volume) override;
    HRESULT SetPan(LONG pan) override;
    HRESULT GetPan(LONG* pan) override;
    HRESULT SetFrequency(DWORD frequency) override;
    HRESULT GetFrequency(DWORD* frequency) override;

    // IDirectSoundNotify
    HRESULT SetNotificationPositions(DWORD count, const DSBPOSITIONNOTIFY* positions) override;

    // IDirectSound3DBuffer
    HRESULT SetPosition(float x, float y, float z, DWORD apply) override;
    HRESULT GetPosition(DSVECTOR* position) override;
    HRESULT SetVelocity(float x, float y, float z, DWORD apply) override;
    HRESULT SetMinDistance(float distance, DWORD apply) override;
    HRESULT GetMinDistance(float* distance) override;
    HRESULT SetMaxDistance(float distance, DWORD apply) override;
    HRESULT GetMaxDistance(float* distance) override;
    HRESULT SetMode(DWORD mode, DWORD apply) override;
    HRESULT GetMode(DWORD* mode) override;
    HRESULT SetConeAngles(DWORD inside, DWORD outside, DWORD apply) override;
    HRESULT SetConeOutsideVolume(LONG volume, DWORD apply) override;
    HRESULT SetConeOrientation(float x, float y, float z, DWORD apply) override;

    // Library side (under the device lock).
    void CommitLocked();
    // CreateSoundBuffer uses this to add the voice to the mixer.
    Voice& GetVoice() { return m_voice; }

private:
    // The listener interface of the primary buffer; its references are the buffer's.
    class Listener final : public IDirectSound3DListener {
    public:
        // The owner is set once, while the buffer is built, so a listener always belongs to the
        // same buffer.
        explicit Listener(SoundBuffer* owner)
            : m_owner(owner)
        {
        }
        HRESULT QueryInterface(REFIID iid, void** out) override { return m_owner->QueryInterface(iid, out); }
        ULONG AddRef() override { return m_owner->AddRef(); }
        ULONG Release() override { return m_owner->Release(); }
        HRESULT SetPosition(float x, float y, float z, DWORD apply) override;
        HRESULT GetPosition(DSVECTOR* position) override;
        HRESULT SetOrientation(float fx, float fy, float fz, float tx, float ty, float tz, DWORD apply) override;
        HRESULT SetVelocity(float x, float y, float z, DWORD apply) override;
        HRESULT SetDistanceFactor(float factor, DWORD apply) override;
        HRESULT SetRolloffFactor(float factor, DWORD apply) override;
        HRESULT SetDopplerFactor(float factor, DWORD apply) override;
        HRESULT CommitDeferredSettings() override;

        // Values the listener setters edit; CommitLocked copies them into the mixer's listener
        // when dirty is set.
        ListenerParams pending;
        // Set by a deferred change and cleared by CommitLocked.
        bool dirty = false;

    private:
        template<class F>
        HRESULT Change(DWORD apply, F&& change);
        SoundBuffer* m_owner;
    };

    // The flags are set only in the constructor, so the answer never changes for a buffer.
    bool Primary() const { return (m_voice.flags & DSBCAPS_PRIMARYBUFFER) != 0; }
    template<class F>
    HRESULT Change3D(DWORD apply, F&& change);

    // Starts at 1 for the reference handed to the creator.
    std::atomic<ULONG> m_refs { 1 };
    SoundDevice* m_device; // counted: the device lives while a buffer does
    Voice m_voice;
    // This buffer's pending 3D values; setters edit these, and the live copy in m_voice follows on
    // an immediate change or a commit.
    Params3D m_pending3D;
    // Set by a deferred 3D change and cleared by CommitLocked.
    bool m_dirty3D = false;
    Listener m_listener { this };
    // Lock hands out this copy; Unlock writes it back
    std::vector<std::uint8_t> m_staging;
    // Where the first locked part starts and how many bytes each part holds; Unlock writes back no
    // more than these.
    DWORD m_lockOffset = 0, m_lockFirst = 0, m_lockSecond = 0;
    // At most one Lock may be outstanding at a time.
    bool m_locked = false;
};

} // namespace dsound
