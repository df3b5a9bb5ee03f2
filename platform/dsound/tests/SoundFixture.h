#pragma once
// A null sound device on a fake millisecond clock, with a recorder of signalled events.

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "platform/dsound/DSound.h"
#include "platform/win32/Time.h"

namespace dsound::test {

class SoundFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_now = 1000;
        SetTimeSource([this] { return m_now; });
        SetOutput(Output::Null);
        SetEventSignal([this](HANDLE h) {
            std::lock_guard lock(m_mutex);
            m_signalled.push_back(h);
        });
        ASSERT_EQ(DirectSoundCreate(nullptr, &m_sound, nullptr), DS_OK);
        ASSERT_EQ(m_sound->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
    }
    void TearDown() override
    {
        if (m_sound)
            m_sound->Release();
        SetEventSignal(nullptr);
        SetFaults({});
        SetOutput(Output::Automatic);
        SetTimeSource(nullptr);
    }

    // Moves the clock on and lets the device catch up.
    void Advance(DWORD ms)
    {
        m_now += ms;
        Pump(m_sound);
    }
    // Events signalled so far (and forgets them).
    std::vector<HANDLE> Signalled()
    {
        std::lock_guard lock(m_mutex);
        return std::exchange(m_signalled, {});
    }

    // A buffer of seconds of 16-bit mono sound at rate, filled with value.
    IDirectSoundBuffer* MakeBuffer(DWORD flags, double seconds, DWORD rate = 22050, std::int16_t value = 8192)
    {
        WAVEFORMATEX f;
        f.wFormatTag = WAVE_FORMAT_PCM, f.nChannels = 1, f.nSamplesPerSec = rate, f.wBitsPerSample = 16;
        f.nBlockAlign = 2, f.nAvgBytesPerSec = rate * 2;
        DSBUFFERDESC d;
        d.dwSize = 20;
        d.dwFlags = flags;
        d.dwBufferBytes = static_cast<DWORD>(seconds * rate) * 2;
        d.lpwfxFormat = &f;
        IDirectSoundBuffer* b = nullptr;
        EXPECT_EQ(m_sound->CreateSoundBuffer(&d, &b, nullptr), DS_OK);
        if (!b)
            return nullptr;
        void *p1, *p2;
        DWORD n1, n2;
        EXPECT_EQ(b->Lock(0, 0, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER), DS_OK);
        for (DWORD i = 0; i < n1 / 2; ++i)
            static_cast<std::int16_t*>(p1)[i] = value;
        EXPECT_EQ(b->Unlock(p1, n1, p2, n2), DS_OK);
        return b;
    }

    static HANDLE Event(int n) { return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(0x100 + n)); }

    IDirectSound* m_sound = nullptr;
    DWORD m_now = 0;
    std::mutex m_mutex;
    std::vector<HANDLE> m_signalled;
};

} // namespace dsound::test
