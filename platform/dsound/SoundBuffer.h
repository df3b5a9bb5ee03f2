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
    ULONG AddRef() override { return refs_.fetch_add(1) + 1; }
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
    Voice& GetVoice() { return voice_; }

private:
    // The listener interface of the primary buffer; its references are the buffer's.
    class Listener final : public IDirectSound3DListener {
    public:
        explicit Listener(SoundBuffer* owner)
            : owner_(owner)
        {
        }
        HRESULT QueryInterface(REFIID iid, void** out) override { return owner_->QueryInterface(iid, out); }
        ULONG AddRef() override { return owner_->AddRef(); }
        ULONG Release() override { return owner_->Release(); }
        HRESULT SetPosition(float x, float y, float z, DWORD apply) override;
        HRESULT GetPosition(DSVECTOR* position) override;
        HRESULT SetOrientation(float fx, float fy, float fz, float tx, float ty, float tz, DWORD apply) override;
        HRESULT SetVelocity(float x, float y, float z, DWORD apply) override;
        HRESULT SetDistanceFactor(float factor, DWORD apply) override;
        HRESULT SetRolloffFactor(float factor, DWORD apply) override;
        HRESULT SetDopplerFactor(float factor, DWORD apply) override;
        HRESULT CommitDeferredSettings() override;

        ListenerParams pending;
        bool dirty = false;

    private:
        template<class F>
        HRESULT Change(DWORD apply, F&& change);
        SoundBuffer* owner_;
    };

    bool Primary() const { return (voice_.flags & DSBCAPS_PRIMARYBUFFER) != 0; }
    template<class F>
    HRESULT Change3D(DWORD apply, F&& change);

    std::atomic<ULONG> refs_ { 1 };
    SoundDevice* device_; // counted: the device lives while a buffer does
    Voice voice_;
    Params3D pending3D_;
    bool dirty3D_ = false;
    Listener listener_ { this };
    // Lock hands out this copy; Unlock writes it back
    std::vector<std::uint8_t> staging_;
    DWORD lockOffset_ = 0, lockFirst_ = 0, lockSecond_ = 0;
    bool locked_ = false;
};

} // namespace dsound
