/*
 * Tests the sound object through its public interface, mostly on SoundFixture: a null device whose
 * time comes from a fake clock, so playback moves only when the clock is moved and Advance or Pump
 * lets the device catch up. Position notifications are set before Play, and Signalled both returns
 * and clears what has been signalled, so each check sees only the events since the one before.
 * Faults, output choice and the event signal are process-wide settings, so each test that changes
 * them puts them back.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <string>
#include <thread>

#include "platform/dsound/tests/SoundFixture.h"
#include "platform/win32/Threads.h"

namespace dsound::test {
namespace {

// Buffers made with these flags accept position notifications, and their play position is read
// back in tests.
constexpr DWORD kNotifyFlags = DSBCAPS_STATIC | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_GETCURRENTPOSITION2;

// The interface comes back with a reference of its own, and every caller releases it before the
// buffer.
IDirectSoundNotify* NotifyOf(IDirectSoundBuffer* b)
{
    void* p = nullptr;
    EXPECT_EQ(b->QueryInterface(IID_IDirectSoundNotify, &p), S_OK);
    return static_cast<IDirectSoundNotify*>(p);
}

TEST(DSoundEnumerationTest, PrimaryDeviceComesFirst)
{
    std::vector<std::pair<bool, std::string>> seen;
    DirectSoundEnumerateA(
        [](LPGUID guid, LPCSTR desc, LPCSTR, LPVOID ctx) -> BOOL {
            // The callback reports a null GUID for the primary entry; ctx carries the vector
            // through the library's void pointer.
            static_cast<decltype(seen)*>(ctx)->emplace_back(guid == nullptr, desc);
            return TRUE;
        },
        &seen);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].first);
    EXPECT_EQ(seen[0].second, "Primary Sound Driver");
    EXPECT_FALSE(seen[1].first);
    IDirectSound* sound = nullptr;
    // A GUID that matches no enumerated device makes creation fail with DSERR_NODRIVER.
    GUID unknown { 1, 2, 3, { 4 } };
    EXPECT_EQ(DirectSoundCreate(&unknown, &sound, nullptr), DSERR_NODRIVER);
    // With the createFails fault, creation of even the primary device fails, and the out pointer
    // is left null.
    SetFaults({ .createFails = true });
    EXPECT_EQ(DirectSoundCreate(nullptr, &sound, nullptr), DSERR_NODRIVER);
    EXPECT_EQ(sound, nullptr);
    // Faults outlive the test, so they are cleared here for the tests that follow.
    SetFaults({});
}

// Where no audio device opens (a machine without a sound card, as the test machines are), the
// automatic output is the null device, chosen without a word on stderr; where one opens, it plays
// through it.
TEST(DSoundOutputTest, AutomaticOutputFallsBackToTheNullDeviceQuietly)
{
    SetOutput(Output::Automatic);
    IDirectSound* sound = nullptr;
    ::testing::internal::CaptureStderr();
    const HRESULT made = DirectSoundCreate(nullptr, &sound, nullptr);
    const std::string printed = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(made, DS_OK);
    ASSERT_NE(sound, nullptr);
    const bool silent = IsSilent(sound);
    sound->Release();
    // Where a real device opened, the check for quiet output does not apply, so the test ends
    // here.
    if (!silent)
        GTEST_SKIP() << "this machine has an audio device";
    EXPECT_EQ(printed, "");

    SetOutput(Output::Null);
    ASSERT_EQ(DirectSoundCreate(nullptr, &sound, nullptr), DS_OK);
    EXPECT_TRUE(IsSilent(sound));
    sound->Release();
    // A null pointer counts as not silent.
    EXPECT_FALSE(IsSilent(nullptr));
    SetOutput(Output::Automatic);
}

using DSoundTest = SoundFixture;

TEST_F(DSoundTest, BufferDescriptionsAreChecked)
{
    WAVEFORMATEX good;
    good.wFormatTag = WAVE_FORMAT_PCM, good.nChannels = 1, good.nSamplesPerSec = 22050, good.wBitsPerSample = 16;
    good.nBlockAlign = 2, good.nAvgBytesPerSec = 44100;
    WAVEFORMATEX badAlign = good;
    badAlign.nBlockAlign = 4;
    WAVEFORMATEX adpcm = good;
    adpcm.wFormatTag = 2;
    struct Case {
        const char* name;
        DWORD flags;
        DWORD bytes;
        WAVEFORMATEX* format;
        HRESULT expected;
    };
    // Rules shown by the cases: CTRL3D together with CTRLPAN is refused; a missing format, a block
    // align of 4 for 16-bit mono, or a non-PCM tag are refused; a 2-byte buffer is too small; a
    // primary buffer must have zero bytes, and needs no format.
    const Case cases[] = {
        { "plain", 0x101E2, 1000, &good, DS_OK },
        { "3D", 0x300A2 | DSBCAPS_CTRL3D, 1000, &good, DS_OK },
        { "3D with pan", DSBCAPS_CTRL3D | DSBCAPS_CTRLPAN, 1000, &good, DSERR_INVALIDPARAM },
        { "no format", 0, 1000, nullptr, DSERR_INVALIDPARAM },
        { "bad block align", 0, 1000, &badAlign, DSERR_BADFORMAT },
        { "not PCM", 0, 1000, &adpcm, DSERR_BADFORMAT },
        { "too small", 0, 2, &good, DSERR_INVALIDPARAM },
        { "primary with bytes", DSBCAPS_PRIMARYBUFFER, 1000, nullptr, DSERR_INVALIDPARAM },
        { "primary", DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D, 0, nullptr, DS_OK },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DSBUFFERDESC d;
        d.dwSize = 20, d.dwFlags = c.flags, d.dwBufferBytes = c.bytes, d.lpwfxFormat = c.format;
        IDirectSoundBuffer* b = nullptr;
        EXPECT_EQ(m_sound->CreateSoundBuffer(&d, &b, nullptr), c.expected);
        // A buffer comes back only on success, and the pointer stays null on any failure.
        EXPECT_EQ(b != nullptr, c.expected == DS_OK);
        if (b)
            b->Release();
    }
}

TEST_F(DSoundTest, PrimaryBufferIsOneObjectAndCarriesTheListener)
{
    DSBUFFERDESC d;
    d.dwSize = 20, d.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D;
    IDirectSoundBuffer *a = nullptr, *b = nullptr;
    ASSERT_EQ(m_sound->CreateSoundBuffer(&d, &a, nullptr), DS_OK);
    ASSERT_EQ(m_sound->CreateSoundBuffer(&d, &b, nullptr), DS_OK);
    // Asking for the primary buffer twice gives the same object, and each request holds its own
    // reference, hence both releases below.
    EXPECT_EQ(a, b);
    void* p = nullptr;
    ASSERT_EQ(a->QueryInterface(IID_IDirectSound3DListener, &p), S_OK);
    auto* listener = static_cast<IDirectSound3DListener*>(p);
    EXPECT_EQ(a->QueryInterface(IID_IDirectSound3DBuffer, &p), E_NOINTERFACE);
    // the primary format is set with priority level; the listener plays with it looping
    WAVEFORMATEX f;
    f.wFormatTag = WAVE_FORMAT_PCM, f.nChannels = 2, f.nSamplesPerSec = 44100, f.wBitsPerSample = 16;
    f.nBlockAlign = 4, f.nAvgBytesPerSec = 176400;
    // SetFormat on the primary succeeds here because the fixture has set the priority cooperative
    // level.
    EXPECT_EQ(a->SetFormat(&f), DS_OK);
    WAVEFORMATEX back;
    EXPECT_EQ(a->GetFormat(&back, sizeof back, nullptr), DS_OK);
    EXPECT_EQ(back.nSamplesPerSec, 44100u);
    EXPECT_EQ(a->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    // deferred listener settings wait for the commit
    listener->SetPosition(1, 2, 3, DS3D_DEFERRED);
    DSVECTOR pos;
    listener->GetPosition(&pos);
    EXPECT_EQ(pos.x, 0);
    listener->CommitDeferredSettings();
    listener->GetPosition(&pos);
    EXPECT_EQ(pos.x, 1);
    listener->Release();
    a->Release();
    b->Release();
    // The refuses3DPrimary fault makes a 3D primary request fail; TearDown clears the fault.
    SetFaults({ .refuses3DPrimary = true });
    EXPECT_EQ(m_sound->CreateSoundBuffer(&d, &a, nullptr), DSERR_CONTROLUNAVAIL);
}

TEST_F(DSoundTest, LockHandsOutTheRingInTwoParts)
{
    IDirectSoundBuffer* b = MakeBuffer(kNotifyFlags, 0.01); // 220 frames: 440 bytes
    void *p1, *p2;
    DWORD n1, n2;
    // The buffer holds 220 frames (0.01 s of 22,050 Hz, rounded down), so 440 bytes: 100 bytes
    // from offset 400 split into 40 up to the end and 60 wrapped to the start.
    ASSERT_EQ(b->Lock(400, 100, &p1, &n1, &p2, &n2, 0), DS_OK);
    EXPECT_EQ(n1, 40u);
    EXPECT_EQ(n2, 60u);
    std::memset(p1, 0x11, n1);
    std::memset(p2, 0x22, n2);
    // Unlock checks each pointer against its own part, so passing them swapped is refused.
    EXPECT_EQ(b->Unlock(p2, n1, p1, n2), DSERR_INVALIDPARAM); // parts swapped
    ASSERT_EQ(b->Unlock(p1, n1, p2, n2), DS_OK);
    ASSERT_EQ(b->Lock(0, 0, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER), DS_OK);
    const auto* bytes = static_cast<const std::uint8_t*>(p1);
    EXPECT_EQ(bytes[0], 0x22);
    EXPECT_EQ(bytes[59], 0x22);
    // Byte 60 keeps the fill value 8192 (0x2000), whose low byte comes first.
    EXPECT_EQ(bytes[60], 0x00);
    EXPECT_EQ(bytes[400], 0x11);
    EXPECT_EQ(b->Unlock(p1, 0, nullptr, 0), DS_OK);
    // Offset 440 equals the buffer size and lies outside it.
    EXPECT_EQ(b->Lock(440, 10, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
    b->Release();
}

TEST_F(DSoundTest, NotificationFiresWhenPlaybackPassesItsOffset)
{
    // One second of 22,050 Hz 16-bit mono is 44,100 bytes, so byte 8,820 is reached at 200 ms.
    IDirectSoundBuffer* b = MakeBuffer(kNotifyFlags, 1.0); // 44,100 bytes a second
    IDirectSoundNotify* n = NotifyOf(b);
    DSBPOSITIONNOTIFY at { 8820, Event(1) }; // 200 ms in
    ASSERT_EQ(n->SetNotificationPositions(1, &at), DS_OK);
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    Advance(199);
    EXPECT_TRUE(Signalled().empty());
    DWORD play = 0;
    b->GetCurrentPosition(&play, nullptr);
    // 199 ms at 44.1 bytes per ms is 8,775.9 bytes, which truncates to 8,775 and then rounds down
    // to a whole 2-byte frame: 8,774.
    EXPECT_EQ(play, 199u * 441 / 10 / 2 * 2); // 4,388 frames played
    // Two more milliseconds take playback to 201 ms, past the mark at 200.
    Advance(2);
    EXPECT_EQ(Signalled(), std::vector<HANDLE> { Event(1) });
    // The buffer does not loop, so the mark is never passed again.
    Advance(300);
    EXPECT_TRUE(Signalled().empty());
    DSBPOSITIONNOTIFY outside { 44100, Event(2) };
    // An offset equal to the buffer size is outside it and refused.
    EXPECT_EQ(n->SetNotificationPositions(1, &outside), DSERR_INVALIDPARAM);
    n->Release();
    b->Release();
}

TEST_F(DSoundTest, OneShotBufferStopsAtItsEnd)
{
    IDirectSoundBuffer* b = MakeBuffer(kNotifyFlags, 1.0);
    IDirectSoundNotify* n = NotifyOf(b);
    // DSBPN_OFFSETSTOP fires when the buffer stops, here at the end of a one-shot play.
    DSBPOSITIONNOTIFY stop { DSBPN_OFFSETSTOP, Event(7) };
    n->SetNotificationPositions(1, &stop);
    b->Play(0, 0, 0);
    Advance(999);
    DWORD status = 0;
    b->GetStatus(&status);
    EXPECT_EQ(status, DSBSTATUS_PLAYING);
    EXPECT_TRUE(Signalled().empty());
    // At 1,001 ms the 1-second buffer has run out: it stops, signals, and its position returns to
    // 0.
    Advance(2);
    b->GetStatus(&status);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(Signalled(), std::vector<HANDLE> { Event(7) });
    DWORD play = 1;
    b->GetCurrentPosition(&play, nullptr);
    EXPECT_EQ(play, 0u);
    // twice the frequency: the same buffer lasts half as long
    WAVEFORMATEX f;
    b->GetFormat(&f, sizeof f, nullptr);
    n->Release();
    b->Release();
    // SetFrequency needs CTRLFREQUENCY; 44,100 Hz is twice the 22,050 Hz format, so the 1-second
    // buffer lasts 500 ms.
    b = MakeBuffer(kNotifyFlags | DSBCAPS_CTRLFREQUENCY, 1.0);
    ASSERT_EQ(b->SetFrequency(44100), DS_OK);
    b->Play(0, 0, 0);
    Advance(501);
    b->GetStatus(&status);
    EXPECT_EQ(status, 0u);
    b->Release();
}

TEST_F(DSoundTest, LoopingBufferPlaysUntilStopped)
{
    IDirectSoundBuffer* b = MakeBuffer(kNotifyFlags, 1.0);
    IDirectSoundNotify* n = NotifyOf(b);
    const DSBPOSITIONNOTIFY marks[] = { { 8820, Event(1) }, { DSBPN_OFFSETSTOP, Event(2) } };
    n->SetNotificationPositions(2, marks);
    b->Play(0, 0, DSBPLAY_LOOPING);
    for (int i = 0; i < 5; ++i)
        Advance(500); // 2.5 s: the mark passes at 0.2, 1.2 and 2.2 s
    EXPECT_EQ(Signalled(), (std::vector<HANDLE> { Event(1), Event(1), Event(1) }));
    DWORD status = 0;
    b->GetStatus(&status);
    EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    ASSERT_EQ(b->Stop(), DS_OK);
    // Stop alone fires the stop mark.
    EXPECT_EQ(Signalled(), std::vector<HANDLE> { Event(2) });
    b->GetStatus(&status);
    EXPECT_EQ(status, 0u);
    // A stopped buffer no longer moves, so a further second signals nothing.
    Advance(1000);
    EXPECT_TRUE(Signalled().empty());
    n->Release();
    b->Release();
}

TEST_F(DSoundTest, ControlsNeedTheirCapabilityAndStayInRange)
{
    IDirectSoundBuffer* b = MakeBuffer(DSBCAPS_CTRLVOLUME, 0.1);
    // -10001 is below the volume range.
    EXPECT_EQ(b->SetVolume(-10001), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->SetVolume(-600), DS_OK);
    LONG v = 0;
    b->GetVolume(&v);
    EXPECT_EQ(v, -600);
    // The buffer has only CTRLVOLUME, so pan and frequency are unavailable, and the notify and 3D
    // interfaces are refused.
    EXPECT_EQ(b->SetPan(100), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(b->SetFrequency(44100), DSERR_CONTROLUNAVAIL);
    void* p = nullptr;
    EXPECT_EQ(b->QueryInterface(IID_IDirectSoundNotify, &p), E_NOINTERFACE);
    EXPECT_EQ(b->QueryInterface(IID_IDirectSound3DBuffer, &p), E_NOINTERFACE);
    // 0.1 s is 2,205 frames, 4,410 bytes, so offset 4,410 is one past the end.
    EXPECT_EQ(b->SetCurrentPosition(4410), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->SetCurrentPosition(100), DS_OK);
    b->Release();
}

TEST_F(DSoundTest, ThreeDSettingsAreImmediateOrDeferred)
{
    IDirectSoundBuffer* b = MakeBuffer(0x300A2 | DSBCAPS_CTRL3D, 0.1);
    void* p = nullptr;
    ASSERT_EQ(b->QueryInterface(IID_IDirectSound3DBuffer, &p), S_OK);
    auto* b3 = static_cast<IDirectSound3DBuffer*>(p);
    DSBUFFERDESC d;
    d.dwSize = 20, d.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D;
    IDirectSoundBuffer* primary = nullptr;
    m_sound->CreateSoundBuffer(&d, &primary, nullptr);
    primary->QueryInterface(IID_IDirectSound3DListener, &p);
    auto* listener = static_cast<IDirectSound3DListener*>(p);
    // An immediate setting shows at once; a deferred one waits for CommitDeferredSettings on the
    // listener, which also applies the buffers' deferred settings, as the checks below show.
    EXPECT_EQ(b3->SetPosition(5, 0, 0, DS3D_IMMEDIATE), DS_OK);
    EXPECT_EQ(b3->SetPosition(9, 0, 0, DS3D_DEFERRED), DS_OK);
    // These three calls are refused, and the position read next is still the immediate 5.
    EXPECT_EQ(b3->SetMinDistance(0, DS3D_IMMEDIATE), DSERR_INVALIDPARAM);
    EXPECT_EQ(b3->SetConeAngles(200, 100, DS3D_IMMEDIATE), DSERR_INVALIDPARAM);
    EXPECT_EQ(b3->SetMode(3, DS3D_IMMEDIATE), DSERR_INVALIDPARAM);
    DSVECTOR pos;
    b3->GetPosition(&pos);
    EXPECT_EQ(pos.x, 5);
    listener->CommitDeferredSettings();
    b3->GetPosition(&pos);
    EXPECT_EQ(pos.x, 9);
    listener->Release();
    primary->Release();
    b3->Release();
    b->Release();
}

// The notification thread of a program waits for events while the device signals them from
// another thread; run under ThreadSanitizer this shows the hand-over is clean.
TEST_F(DSoundTest, AWaitingThreadSeesEveryNotification)
{
    std::mutex m;
    std::condition_variable cv;
    int seen = 0;
    // Events are counted under the same mutex the waiter's condition variable uses, so the count
    // changes only while the waiter is not reading it.
    SetEventSignal([&](HANDLE) {
        std::lock_guard lock(m);
        ++seen;
        cv.notify_all();
    });
    IDirectSoundBuffer* b = MakeBuffer(kNotifyFlags, 0.1);
    IDirectSoundNotify* n = NotifyOf(b);
    const DSBPOSITIONNOTIFY marks[] = { { 100, Event(1) }, { DSBPN_OFFSETSTOP, Event(2) } };
    n->SetNotificationPositions(2, marks);
    b->Play(0, 0, DSBPLAY_LOOPING);
    // Four events are expected: the mark at byte 100 once per 100 ms loop of the 0.1 s buffer,
    // three times, plus the stop mark.
    std::thread waiter([&] {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return seen >= 4; });
    });
    for (int i = 0; i < 3; ++i) {
        m_now += 100;
        // Each catch-up runs on a new thread and is joined before the clock moves again, so m_now
        // is never written while Pump reads it.
        std::thread([&] { Pump(m_sound); }).join(); // the device catching up on a thread of its own
    }
    b->Stop();
    waiter.join();
    EXPECT_EQ(seen, 4);
    n->Release();
    b->Release();
}

// The default signal sets kernel events, which a notification thread waits for as the 3D browser's
// does: any one of its events, then the owner of that slot is told.
TEST_F(DSoundTest, KernelEventsWakeANotificationThread)
{
    // With no recorder set, the device sets the real kernel events given in the notification
    // positions.
    SetEventSignal(nullptr);
    // Both events reset themselves when a wait returns them, so each signal wakes the waiter once.
    HANDLE events[2] = { CreateEvent(nullptr, FALSE, FALSE, nullptr), CreateEvent(nullptr, FALSE, FALSE, nullptr) };
    IDirectSoundBuffer* b = MakeBuffer(kNotifyFlags, 0.1);
    IDirectSoundNotify* n = NotifyOf(b);
    const DSBPOSITIONNOTIFY marks[] = { { 100, events[0] }, { DSBPN_OFFSETSTOP, events[1] } };
    n->SetNotificationPositions(2, marks);
    std::vector<int> woken;
    std::thread waiter([&] {
        while (woken.size() < 2) {
            // The 5-second timeout ends the waiter if a signal never comes, so the test fails
            // instead of hanging.
            DWORD r = WaitForMultipleObjects(2, events, FALSE, 5000);
            if (r == WAIT_TIMEOUT || r > WAIT_OBJECT_0 + 1)
                break;
            woken.push_back(static_cast<int>(r - WAIT_OBJECT_0));
        }
    });
    b->Play(0, 0, DSBPLAY_LOOPING);
    // 50 ms is 2,205 bytes at 44,100 bytes per second, past the mark at byte 100.
    Advance(50); // 2,205 bytes: past the mark at byte 100
    b->Stop(); // with both events set, the wait reports the lower index first
    waiter.join();
    // woken is read only after join, so the waiter's writes are finished and visible.
    EXPECT_EQ(woken, (std::vector<int> { 0, 1 }));
    n->Release();
    b->Release();
    CloseHandle(events[0]);
    CloseHandle(events[1]);
}

} // namespace
} // namespace dsound::test
