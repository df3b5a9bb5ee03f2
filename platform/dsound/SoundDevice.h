#pragma once
// Library side of the sound object: the mixer, the lock that guards it and every buffer, and the
// output that pulls mixed sound (SDL2 audio) or the clock-driven null output.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/dsound/DSound.h"
#include "platform/dsound/Mixer.h"

namespace dsound {

class SoundBuffer;

class SoundDevice final : public IDirectSound {
public:
    // serviceThread: a null output advances by itself every few milliseconds.
    SoundDevice(Output output, bool serviceThread);
    ~SoundDevice() override;

    HRESULT QueryInterface(REFIID iid, void** out) override;
    ULONG AddRef() override { return refs_.fetch_add(1) + 1; }
    ULONG Release() override;
    HRESULT SetCooperativeLevel(HWND window, DWORD level) override;
    HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** buffer, IUnknown* outer) override;

    // Library side.
    std::mutex& Lock() { return mutex_; }
    Mixer& GetMixer() { return mixer_; }
    DWORD CooperativeLevel() const { return level_; }
    // Brings the null output up to the clock (call without the lock held).
    void Advance();
    // Signals events (call without the lock held).
    static void Signal(const std::vector<HANDLE>& events);
    void Forget(SoundBuffer* buffer);
    std::vector<SoundBuffer*>& Buffers() { return buffers_; }
    bool IsNull() const { return !sdlDevice_; }

private:
    void AdvanceLocked(std::vector<HANDLE>& signals);
    static void SdlCallback(void* self, std::uint8_t* stream, int bytes);

    std::atomic<ULONG> refs_ { 1 };
    std::mutex mutex_;
    Mixer mixer_;
    DWORD level_ = 0;
    SoundBuffer* primary_ = nullptr;
    std::vector<SoundBuffer*> buffers_;
    // null output
    DWORD lastTime_ = 0;
    std::uint64_t elapsedMs_ = 0;
    std::uint64_t framesDone_ = 0;
    std::thread service_;
    std::condition_variable stopService_;
    bool stopping_ = false;
    // SDL output
    std::uint32_t sdlDevice_ = 0;
    std::vector<std::int16_t> sdlScratch_;
};

} // namespace dsound
