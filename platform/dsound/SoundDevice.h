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
    ULONG AddRef() override { return m_refs.fetch_add(1) + 1; }
    ULONG Release() override;
    HRESULT SetCooperativeLevel(HWND window, DWORD level) override;
    HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** buffer, IUnknown* outer) override;

    // Library side.
    std::mutex& Lock() { return m_mutex; }
    Mixer& GetMixer() { return m_mixer; }
    DWORD CooperativeLevel() const { return m_level; }
    // Brings the null output up to the clock (call without the lock held).
    void Advance();
    // Signals events (call without the lock held).
    static void Signal(const std::vector<HANDLE>& events);
    void Forget(SoundBuffer* buffer);
    std::vector<SoundBuffer*>& Buffers() { return m_buffers; }
    bool IsNull() const { return !m_sdlDevice; }

private:
    void AdvanceLocked(std::vector<HANDLE>& signals);
    static void SdlCallback(void* self, std::uint8_t* stream, int bytes);

    std::atomic<ULONG> m_refs { 1 };
    std::mutex m_mutex;
    Mixer m_mixer;
    DWORD m_level = 0;
    SoundBuffer* m_primary = nullptr;
    std::vector<SoundBuffer*> m_buffers;
    // null output
    DWORD m_lastTime = 0;
    std::uint64_t m_elapsedMs = 0;
    std::uint64_t m_framesDone = 0;
    std::thread m_service;
    std::condition_variable m_stopService;
    bool m_stopping = false;
    // SDL output
    std::uint32_t m_sdlDevice = 0;
    std::vector<std::int16_t> m_sdlScratch;
};

} // namespace dsound
