// Sound wrappers on the null sound device with a fake clock: creation rules, 3D settings, the
// listener's deferred settings, and notifications of a sound loaded from a store record.
#include "ArtworkStoreFixture.h"
#include "GraphicsFixture.h"
#include "WaveFixture.h"

#include "rtzy/rtzyDirectSound.h"
#include "rtzy/rtzyLog.h"

#include "platform/win32/Time.h"

#include <mutex>

namespace {

// Fixture that runs the null sound device on a clock it controls and records every event handle
// the device signals. The device itself is created lazily by DirectSound().
class Sound : public GraphicsTest {
protected:
    Sound()
    {
        // The time source reads m_now, so time moves only when Advance adds to it, starting from
        // 1000 ms.
        SetTimeSource([this] { return m_now; });
        dsound::SetOutput(dsound::Output::Null);
        // The callback appends under m_mutex, the same lock Signalled() takes when it swaps the
        // list out.
        dsound::SetEventSignal([this](HANDLE h) {
            std::lock_guard lock(m_mutex);
            m_signalled.push_back(h);
        });
    }
    ~Sound() override
    {
        // The device is released first, while the hook, faults, output mode and clock it was
        // created under are still in place; the remaining calls undo the constructor's settings.
        m_sound.reset();
        dsound::SetEventSignal(nullptr);
        dsound::SetFaults({});
        dsound::SetOutput(dsound::Output::Automatic);
        SetTimeSource(nullptr);
    }

    // Creates device 0 at the priority cooperative level on first use; every later call returns
    // that same wrapper.
    rtzyDirectSound& DirectSound()
    {
        if (!m_sound) {
            m_sound = Library().CreateDirectSound(0);
            EXPECT_TRUE(m_sound);
            EXPECT_TRUE(m_sound->SetCooperativeLevel(nullptr, DSSCL_PRIORITY));
        }
        return *m_sound;
    }

    // Moves the fake clock forward, then pumps the device so that playback position and
    // notifications catch up to the new time. It reads m_sound, so DirectSound() must have been
    // called first.
    void Advance(DWORD ms)
    {
        m_now += ms;
        dsound::Pump(m_sound->GetInterface());
    }

    std::vector<HANDLE> Signalled()
    {
        std::lock_guard lock(m_mutex);
        // Returns the handles signalled so far and leaves the list empty, so each call sees only
        // what happened since the previous one.
        return std::exchange(m_signalled, {});
    }

    // Distinct fake handles, for example Event(1) is 0x101, used only as identities in
    // notification positions and compared by value.
    static HANDLE Event(int n) { return reinterpret_cast<HANDLE>(std::uintptr_t(0x100 + n)); }

    std::unique_ptr<rtzyDirectSound> m_sound;
    DWORD m_now { 1000 };
    std::mutex m_mutex;
    std::vector<HANDLE> m_signalled;
};

TEST_F(Sound, CreateDirectSoundUsesTheEnumeratedDevicesAndLogsNothing)
{
    rtzyDirectX& library = Library();
    ASSERT_GE(library.GetDirectSoundDeviceCount(), 1);
    EXPECT_EQ(library.GetDirectSoundDevice(0)->m_primary, 1);
    // The log is snapshotted here and compared at the end: neither the successful creates nor the
    // failed ones, including the injected fault, may write to it.
    const std::string logBefore = m_log.Text();

    EXPECT_TRUE(library.CreateDirectSound(0));
    // Both -1 and the device count fall outside 0..count-1, so each gives null.
    EXPECT_FALSE(library.CreateDirectSound(-1));
    EXPECT_FALSE(library.CreateDirectSound(library.GetDirectSoundDeviceCount()));
    // A forced create failure gives null and leaves DSERR_NODRIVER as the library's last result.
    dsound::SetFaults({ .createFails = true });
    EXPECT_FALSE(library.CreateDirectSound(0));
    EXPECT_EQ(library.GetLastResult(), DSERR_NODRIVER);
    EXPECT_EQ(m_log.Text(), logBefore);
}

// One case of the 3D buffer test: the caller's flags and whether creation is expected to succeed.
struct ThreeDCase {
    const char* name;
    DWORD flags;
    bool created;
};

// Lets gtest print a case by its name alone.
void PrintTo(const ThreeDCase& c, std::ostream* out)
{
    *out << c.name;
}

class Sound3DBuffers : public Sound, public testing::WithParamInterface<ThreeDCase> { };

TEST_P(Sound3DBuffers, GainThe3DFlagInTheCallersDescription)
{
    const ThreeDCase& c = GetParam();
    WAVEFORMATEX format = RtzyWaveFormat({ 1, 1, 22050, 44100, 2, 16, 0 });
    DSBUFFERDESC desc;
    desc.dwSize = 20;
    desc.dwFlags = c.flags;
    desc.dwBufferBytes = 4000;
    desc.lpwfxFormat = &format;
    auto buffer = DirectSound().Create3DSoundBuffer(desc);
    // Create3DSoundBuffer ORs DSBCAPS_CTRL3D into the caller's own description, and the change
    // stays even when creation fails. For AlreadyThreeD the OR leaves the flags as they were.
    EXPECT_EQ(desc.dwFlags, c.flags | DSBCAPS_CTRL3D);
    ASSERT_EQ(bool(buffer), c.created);
    if (!buffer) {
        // The WithPanControl case is refused, with DSERR_INVALIDPARAM as the last result.
        EXPECT_EQ(DirectSound().GetLastResult(), DSERR_INVALIDPARAM);
        return;
    }
    ASSERT_TRUE(buffer->Get3DInterface());
    EXPECT_TRUE(buffer->SetPosition(1, 2, 3, DS3D_IMMEDIATE));
    EXPECT_TRUE(buffer->SetMinDistance(2, DS3D_IMMEDIATE));
    EXPECT_TRUE(buffer->SetMaxDistance(50, DS3D_IMMEDIATE));
    EXPECT_TRUE(buffer->SetMode(DS3DMODE_NORMAL, DS3D_IMMEDIATE));
    EXPECT_TRUE(buffer->SetConeAngles(180, 180, DS3D_IMMEDIATE));
    EXPECT_TRUE(buffer->SetConeOutsideVolume(-500, DS3D_IMMEDIATE));
    EXPECT_TRUE(buffer->SetConeOrientation(1, 0, 0, DS3D_IMMEDIATE));
    EXPECT_TRUE(buffer->SetVolume(0));
    DSVECTOR position;
    // Read back through the raw 3D interface, this confirms that the immediate SetPosition reached
    // it: z is 3 from (1, 2, 3).
    ASSERT_EQ(buffer->Get3DInterface()->GetPosition(&position), DS_OK);
    EXPECT_EQ(position.z, 3.0f);
}

// Each instance is named after its case's name field.
INSTANTIATE_TEST_SUITE_P(Rtzy, Sound3DBuffers,
    testing::Values(ThreeDCase { "SoundManagerFlags", 0x300A2, true },
        ThreeDCase { "AlreadyThreeD", 0x300A2 | DSBCAPS_CTRL3D, true },
        ThreeDCase { "WithPanControl", 0x101E2, false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Sound, TheListenerCommitsItsDeferredSettings)
{
    DSBUFFERDESC desc;
    desc.dwSize = 20;
    auto listener = DirectSound().CreateListener(desc);
    // CreateListener overwrites dwFlags, which the test left unset, with its own value.
    EXPECT_EQ(desc.dwFlags, 0x11u);
    ASSERT_TRUE(listener);
    ASSERT_TRUE(listener->GetListenerInterface());
    WAVEFORMATEX primary = RtzyWaveFormat({ 1, 2, 44100, 176400, 4, 16, 0 });
    EXPECT_TRUE(listener->SetFormat(&primary));

    // Deferred settings are held back: the raw position still reads x = 0 until
    // CommitDeferredSettings applies them, and then it reads 5.
    EXPECT_TRUE(listener->SetPosition(5, 6, 7, DS3D_DEFERRED));
    EXPECT_TRUE(listener->SetOrientation(0, 0, 1, 0, 1, 0, DS3D_DEFERRED));
    DSVECTOR position;
    ASSERT_EQ(listener->GetListenerInterface()->GetPosition(&position), DS_OK);
    EXPECT_EQ(position.x, 0.0f);
    EXPECT_TRUE(listener->CommitDeferredSettings());
    ASSERT_EQ(listener->GetListenerInterface()->GetPosition(&position), DS_OK);
    EXPECT_EQ(position.x, 5.0f);

    // A zero front vector is refused and stays the last result.
    EXPECT_FALSE(listener->SetOrientation(0, 0, 0, 0, 1, 0, DS3D_IMMEDIATE));
    // The failing HRESULT is kept as the last result, and any failure code is negative.
    EXPECT_LT(listener->GetLastResult(), 0);
}

TEST_F(Sound, AListenerOnADeviceWithout3DPrimaryIsNull)
{
    // With the device refusing a 3D primary buffer, CreateListener gives null and leaves
    // DSERR_CONTROLUNAVAIL as the last result.
    dsound::SetFaults({ .refuses3DPrimary = true });
    DSBUFFERDESC desc;
    desc.dwSize = 20;
    EXPECT_FALSE(DirectSound().CreateListener(desc));
    EXPECT_EQ(DirectSound().GetLastResult(), DSERR_CONTROLUNAVAIL);
}

TEST_F(Sound, AStoredSoundPlaysAndNotifiesAtItsOffsetAndALoopOnStop)
{
    // 20000 bytes of 22050 Hz PCM under a record name that the store lookup below uses unchanged.
    ArtworkStore art({ { "17_collide_22-16.wav", PcmWave(22050, 20000) } });
    ASSERT_TRUE(art.Built()) << art.Error();
    auto wave = LoadZyWaveFromStore(art.Store(), "17_collide_22-16.wav");
    ASSERT_TRUE(wave);

    WAVEFORMATEX format = RtzyWaveFormat(wave->Format());
    DSBUFFERDESC desc;
    desc.dwSize = 20;
    desc.dwFlags = 0x101E2;
    desc.dwBufferBytes = DWORD(wave->DataLength());
    desc.lpwfxFormat = &format;
    auto buffer = DirectSound().CreateSoundBuffer(desc);
    ASSERT_TRUE(buffer);
    void* first = nullptr;
    void* second = nullptr;
    DWORD firstBytes = 0;
    DWORD secondBytes = 0;
    // A lock of the whole buffer from offset 0 returns the region in at most two parts, whose
    // sizes must add to 20000.
    ASSERT_TRUE(buffer->Lock(0, desc.dwBufferBytes, &first, &firstBytes, &second, &secondBytes, 0));
    ASSERT_EQ(firstBytes + secondBytes, 20000u);
    std::memcpy(first, wave->Data().data(), firstBytes);
    ASSERT_TRUE(buffer->Unlock(first, firstBytes, second, secondBytes));

    // 1500 bytes before the end, as the sound manager arms a sound that plays once.
    DSBPOSITIONNOTIFY near { 18500, Event(1) };
    ASSERT_TRUE(buffer->SetNotificationPositions(1, &near));
    ASSERT_TRUE(buffer->SetCurrentPosition(0));
    ASSERT_TRUE(buffer->Play(0, 0, 0));
    DWORD status = 0;
    ASSERT_TRUE(buffer->GetStatus(&status));
    EXPECT_TRUE(status & DSBSTATUS_PLAYING);
    // Worked timing: after 400 ms the play position is 17640, short of 18500, so nothing fires.
    // After 430 ms it is 18963, past the mark, so Event(1) fires. After 530 ms it is 23373, beyond
    // the 20000-byte buffer, so the one-shot sound has stopped.
    Advance(400); // 17640 bytes at 44100 a second
    EXPECT_TRUE(Signalled().empty());
    Advance(30);
    EXPECT_EQ(Signalled(), std::vector<HANDLE> { Event(1) });
    Advance(100);
    ASSERT_TRUE(buffer->GetStatus(&status));
    EXPECT_FALSE(status & DSBSTATUS_PLAYING);

    // This replaces the earlier notification with one that fires on stop rather than at a byte
    // offset. Two seconds of looping therefore signal nothing, and the event appears only after
    // Stop and one more pump.
    DSBPOSITIONNOTIFY stop { DSBPN_OFFSETSTOP, Event(2) };
    ASSERT_TRUE(buffer->SetNotificationPositions(1, &stop));
    ASSERT_TRUE(buffer->SetCurrentPosition(0));
    ASSERT_TRUE(buffer->Play(0, 0, DSBPLAY_LOOPING));
    Advance(2000);
    EXPECT_TRUE(Signalled().empty());
    ASSERT_TRUE(buffer->Stop());
    Advance(1);
    EXPECT_EQ(Signalled(), std::vector<HANDLE> { Event(2) });
}

// A buffer that counts its interface queries and the references it hands out.
struct CountingBuffer final : IDirectSoundBuffer, IDirectSoundNotify {
    int queries = 0;
    int notifyQueries = 0;
    // Starts at 1 for the test's own stack object; it reads 1 again once every wrapper has
    // released what it took.
    int references = 1;
    bool hasListener = true;

    // Only IID_IDirectSoundNotify succeeds, and it adds a reference. Every other interface gives
    // E_NOINTERFACE, which is what makes Create3DSoundBuffer and CreateListener fail in the test
    // below.
    HRESULT QueryInterface(REFIID iid, void** out) override
    {
        ++queries;
        *out = nullptr;
        if (iid == IID_IDirectSoundNotify) {
            ++notifyQueries;
            ++references;
            *out = static_cast<IDirectSoundNotify*>(this);
            return DS_OK;
        }
        return E_NOINTERFACE;
    }
    // Plain counters with no deletion, because the object lives on the test's stack.
    ULONG AddRef() override { return ULONG(++references); }
    ULONG Release() override { return ULONG(--references); }
    HRESULT GetStatus(DWORD*) override { return DS_OK; }
    HRESULT Lock(DWORD, DWORD, void**, DWORD*, void**, DWORD*, DWORD) override { return DS_OK; }
    HRESULT Unlock(void*, DWORD, void*, DWORD) override { return DS_OK; }
    HRESULT Play(DWORD, DWORD, DWORD) override { return DS_OK; }
    HRESULT Stop() override { return DS_OK; }
    HRESULT SetCurrentPosition(DWORD) override { return DS_OK; }
    HRESULT GetCurrentPosition(DWORD*, DWORD*) override { return DS_OK; }
    HRESULT SetFormat(const WAVEFORMATEX*) override { return DS_OK; }
    HRESULT GetFormat(WAVEFORMATEX*, DWORD, DWORD*) override { return DS_OK; }
    HRESULT SetVolume(LONG) override { return DS_OK; }
    HRESULT GetVolume(LONG*) override { return DS_OK; }
    HRESULT SetPan(LONG) override { return DS_OK; }
    HRESULT GetPan(LONG*) override { return DS_OK; }
    HRESULT SetFrequency(DWORD) override { return DS_OK; }
    HRESULT GetFrequency(DWORD*) override { return DS_OK; }
    HRESULT SetNotificationPositions(DWORD, const DSBPOSITIONNOTIFY*) override { return DS_OK; }
};

// A device whose every CreateSoundBuffer hands out the same CountingBuffer with one reference
// added; its own AddRef and Release always return 1.
struct OneBufferSound final : IDirectSound {
    CountingBuffer* buffer;
    explicit OneBufferSound(CountingBuffer* b)
        : buffer(b)
    {
    }
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT SetCooperativeLevel(HWND, DWORD) override { return DS_OK; }
    HRESULT CreateSoundBuffer(const DSBUFFERDESC*, IDirectSoundBuffer** out, IUnknown*) override
    {
        buffer->AddRef();
        *out = buffer;
        return DS_OK;
    }
};

TEST(SoundWrappers, TheNotifyInterfaceIsQueriedOnceAndEverythingIsReleased)
{
    CountingBuffer buffer;
    OneBufferSound device(&buffer);
    // The wrapper is built directly on the fake device, without going through the library.
    rtzyDirectSound sound(&device);
    DSBUFFERDESC desc;
    desc.dwSize = 20;
    {
        auto wrapper = sound.CreateSoundBuffer(desc);
        ASSERT_TRUE(wrapper);
        DSBPOSITIONNOTIFY position { 10, nullptr };
        EXPECT_TRUE(wrapper->SetNotificationPositions(1, &position));
        EXPECT_TRUE(wrapper->SetNotificationPositions(1, &position));
        // Two calls but only one query: the wrapper keeps the notify interface it got the first
        // time.
        EXPECT_EQ(buffer.notifyQueries, 1);
    }
    EXPECT_EQ(buffer.references, 1); // the wrapper released the buffer and its notify interface

    // A buffer without a 3D interface or a listener: null, and no reference left behind.
    EXPECT_FALSE(sound.Create3DSoundBuffer(desc));
    EXPECT_EQ(sound.GetLastResult(), E_NOINTERFACE);
    EXPECT_FALSE(sound.CreateListener(desc));
    // The failed 3D and listener creates must still release the buffer reference that
    // CreateSoundBuffer added.
    EXPECT_EQ(buffer.references, 1);

    // A buffer whose notify interface is never needed is never asked for it.
    const int queries = buffer.queries;
    // The buffer is created and destroyed with no notification call; an unchanged query count
    // shows that the notify interface is fetched only when first needed.
    sound.CreateSoundBuffer(desc).reset();
    EXPECT_EQ(buffer.queries, queries);
}

}
