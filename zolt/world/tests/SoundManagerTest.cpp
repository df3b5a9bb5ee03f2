// The sound manager on the null sound device and the fake clock, with a "Sounds" store built
// for the test: loading (a damaged and a missing record included), notices at their offsets,
// looping sounds noticed when stopped, busy sounds, all 64 slots taken and one freed again,
// notices delivered on the main thread in order, owners that go away, and shutdown while sounds
// play.
#include "GraphicsFixture.h"

#include "zolt/world/SoundManager.h"
#include "zolt/world/SpritePlayer.h"
#include "zolt/world/User.h"

#include "rtzy/ZyDataStore.h"
#include "rtzy/ZyStoreBuilder.h"

#include "platform/dsound/DSound.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>

namespace zolt::test {
namespace {

// Lasts 20000 / 44100 ≈ 453.5 ms of play, so any Play(500) or longer carries such a sound past its
// notice point and its end.
constexpr int kLength = 20000; // bytes of a sound: 22,050 Hz, 16-bit mono, 44,100 bytes a second
// About 22.7 ms of play; only kClick gets this length, so it is the one sound whose notice comes
// within the first few milliseconds.
constexpr int kShortLength = 1000;

// Appends the low `bytes` bytes of value, least significant first, as RIFF wants; e.g. Put(out,
// 22050, 4) appends 0x22, 0x56, 0x00, 0x00.
void Put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(std::uint8_t(value >> (8 * i)));
}

// Builds one RIFF chunk: the first four characters of tag, the body size as 32 bits, the body,
// then one zero byte when the size is odd; the size field keeps the unpadded count.
std::vector<std::uint8_t> Chunk(const char* tag, std::vector<std::uint8_t> body)
{
    std::vector<std::uint8_t> out(tag, tag + 4);
    Put(out, std::uint32_t(body.size()), 4);
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() % 2)
        out.push_back(0);
    return out;
}

// Wraps the chunks in a "RIFF" header of form type "WAVE"; the size field counts "WAVE" and every
// chunk but not the eight header bytes themselves.
std::vector<std::uint8_t> Riff(const std::vector<std::vector<std::uint8_t>>& chunks)
{
    std::vector<std::uint8_t> body { 'W', 'A', 'V', 'E' };
    for (const auto& chunk : chunks)
        body.insert(body.end(), chunk.begin(), chunk.end());
    std::vector<std::uint8_t> out { 'R', 'I', 'F', 'F' };
    Put(out, std::uint32_t(body.size()), 4);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// The sixteen bytes of a PCM format record in field order: tag 1, one channel, 22,050 samples and
// 44,100 bytes a second, block align 2, 16 bits; the even size means Chunk adds no pad.
std::vector<std::uint8_t> PcmFormat()
{
    std::vector<std::uint8_t> format;
    Put(format, 1, 2);
    Put(format, 1, 2);
    Put(format, 22050, 4);
    Put(format, 44100, 4);
    Put(format, 2, 2);
    Put(format, 16, 2);
    return format;
}

// A whole wave file: the format chunk, then a data chunk of dataBytes bytes all set to 0x20.
std::vector<std::uint8_t> Wave(int dataBytes)
{
    return Riff({ Chunk("fmt ", PcmFormat()), Chunk("data", std::vector<std::uint8_t>(std::size_t(dataBytes), 0x20)) });
}

// Cuts the name at its first '.', so "x.wav" gives "x"; with no dot, find returns npos and the
// whole name comes back.
std::string KeyOf(std::string_view fullName)
{
    return std::string(fullName.substr(0, fullName.find('.')));
}

// Written as a format chunk with no data chunk, so the store holds a record that Initialize
// rejects as no WAVE file.
constexpr const char* kDamaged = "07_flutter_22-16";
// Skipped in SetUp, so the store has no record of this name at all.
constexpr const char* kMissing = "08_zoom_11-16";
constexpr const char* kClick = "06_click_22-16"; // the short one
// A full-length plain sound, used wherever a notice must wait for about 420 ms of play.
constexpr const char* kCollide = "17_collide_22-16";
// Played with looping on, so its notice offset becomes DSBPN_OFFSETSTOP.
constexpr const char* kWindLoop = "13_wind_loop_22-16";

// SetUp writes one wave per distinct record key into a temporary folder, builds the "Sounds" store
// from it and makes a manager without initializing it; each test calls Init itself, or changes
// settings such as soundSetting first.
class SoundManager : public GraphicsFixture {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        const std::filesystem::path waves = m_temp / "waves";
        std::filesystem::create_directories(waves);
        // Several sound names can share one key (the crickets do), and the set writes each record
        // only once.
        std::set<std::string> keys;
        for (const char* name : zoltSoundManager::kPlainSounds)
            keys.insert(KeyOf(name));
        for (const char* name : zoltSoundManager::k3DSounds)
            keys.insert(KeyOf(name));
        for (const std::string& key : keys) {
            if (key == kMissing)
                continue;
            // A record with a format and no samples is no sound.
            const auto bytes = key == kDamaged ? Riff({ Chunk("fmt ", PcmFormat()) })
                                               : Wave(key == kClick ? kShortLength : kLength);
            std::ofstream(waves / (key + ".wav"), std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
        // The store file ends up as Sounds.zybf under that folder, the path
        // WithoutTheStoreInitializeFails deletes to make Initialize fail.
        const auto built = BuildZyStore(waves.string(), Host("C:\\Program Files\\Tarvik\\Zolt\\Sounds").string());
        ASSERT_TRUE(built.ok) << built.error;
        m_manager = std::make_unique<zoltSoundManager>();
        // Counts progress callbacks; the tests expect one per listed sound, 27 plain plus 17 3D,
        // whether or not the sound loaded.
        m_manager->progressStep = [this] { ++m_steps; };
    }
    void TearDown() override
    {
        m_manager.reset();
        GraphicsFixture::TearDown();
    }

    // Initialize reports success as 1; any other value counts as failure here.
    bool Init() { return m_manager->Initialize(nullptr) == 1; }

    // Moves the clock on and lets the device play up to it.
    void Play(DWORD ms)
    {
        // Only pumping moves the device's play cursors, so offsets are reached here and nowhere
        // else; at 44,100 bytes a second, Play(20) advances each playing sound by about 882 bytes.
        Advance(ms);
        dsound::Pump(m_manager->directSound->GetInterface());
    }

    // Delivers notices until the target holds `count` of them (at most two seconds).
    std::vector<RecordingTarget::Message> Notices(RecordingTarget& target, std::size_t count)
    {
        // Notices come from the manager's own thread on real time, not the fake clock, so this
        // polls against steady_clock and gives up after two seconds: a missing notice then fails
        // the size check instead of hanging the test.
        std::vector<RecordingTarget::Message> got;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (got.size() < count && std::chrono::steady_clock::now() < end) {
            m_manager->DeliverNotices();
            for (auto& message : target.Take())
                got.push_back(message);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return got;
    }
    // What arrives within a short while (for notices that must not come).
    std::vector<RecordingTarget::Message> Settle(RecordingTarget& target)
    {
        // Gives the manager's thread 30 ms of real time to queue anything pending, then delivers
        // once.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        m_manager->DeliverNotices();
        return target.Take();
    }

    // A target that releases each sound it is told of, as every owner does.
    void ReleaseOnNotice(RecordingTarget& target)
    {
        // Releasing on each notice returns the sound's slot, which is what lets freeSlots climb
        // back to 64 in the slot tests.
        target.onMessage = [this](int, int, MsgObject sender) { m_manager->ReleaseSound(sender.As<zoltSound>()); };
    }

    std::unique_ptr<zoltSoundManager> m_manager;
    int m_steps = 0;
};

TEST_F(SoundManager, InitializeLoadsWhatTheStoreHoldsAndLogsTheRest)
{
    ASSERT_TRUE(Init());
    // 27 plain sounds are listed; the damaged and the missing record are the two that do not load.
    EXPECT_EQ(m_manager->sounds.GetCount(), 25);
    EXPECT_EQ(m_manager->sounds3D.GetCount(), 17);
    EXPECT_EQ(m_steps, 27 + 17);
    // No sound plays yet, so every one of the 64 event slots is free.
    EXPECT_EQ(m_manager->freeSlots, 64);
    EXPECT_NE(m_manager->thread, nullptr);
    ASSERT_TRUE(m_manager->listener);
    EXPECT_EQ(m_manager->listener->enabled, 1);
    EXPECT_EQ(m_manager->volume, zoltSoundManager::kVolumeOn);

    zoltSound* first = m_manager->sounds.Find("34_tarp_loop_22-16");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->id, 0);
    EXPECT_EQ(first->length, kLength);
    // The six crickets come from one record.
    for (const char* name : { "02_loop_cricket_22-8", "02_loop_cricket_22-8a", "02_loop_cricket_22-8e" })
        EXPECT_NE(m_manager->Get3DSound(name), nullptr) << name;
    // Only the "a" and "e" cricket variants are looked up as present; the "f" name must not
    // resolve to any sound.
    EXPECT_EQ(m_manager->Get3DSound("02_loop_cricket_22-8f"), nullptr);

    // The damaged and the missing record are not played, with log lines.
    EXPECT_EQ(m_manager->Play(kDamaged, nullptr, 1, false), 0);
    EXPECT_EQ(m_manager->Play(kMissing, nullptr, 1, false), 0);
    const std::string log = LogText();
    for (const char* line : { "direct sound devices installed in this system.",
             "\r\n\r\n---> There are 27 sounds to load.\r\n", "\r\nOpened the Sounds database!",
             "07_flutter_22-16 --- doesn't appear to be a WAVE format file",
             "\r\n08_zoom_11-16 --- no such sound in the store", "\r\n\r\n---> There are 17 3D sounds to load.\r\n",
             "\r\n --> zoltSoundManager::Initialize passed.",
             "\r\nzoltSoundList::Find error -- couldn't find sound '07_flutter_22-16'",
             "\r\nzoltSoundManager::Play Couldn't GetSound" })
        EXPECT_NE(log.find(line), std::string::npos) << line;
    // The tests' device plays into no output: said once.
    const std::string silent = "\r\nNo sound output device: the sounds play silently.";
    // The silent-device line must appear exactly once: found once, and not again after that
    // position.
    const auto said = log.find(silent);
    ASSERT_NE(said, std::string::npos);
    EXPECT_EQ(log.find(silent, said + 1), std::string::npos);
}

TEST_F(SoundManager, WithoutTheStoreInitializeFails)
{
    std::filesystem::remove(Host("C:\\Program Files\\Tarvik\\Zolt\\Sounds.zybf"));
    EXPECT_FALSE(Init());
    EXPECT_NE(LogText().find("\r\nCouldn't Open the Sounds database!"), std::string::npos);
    // A failed Initialize starts no notice thread.
    EXPECT_EQ(m_manager->thread, nullptr);
}

TEST_F(SoundManager, WithTheSoundSettingOffNothingLoadsOrPlays)
{
    // Set before Initialize, the setting stops every sound from loading, yet the progress count
    // still covers all 44 listed sounds.
    m_manager->soundSetting = false;
    ASSERT_TRUE(Init());
    EXPECT_EQ(m_manager->sounds.GetCount(), 0);
    EXPECT_EQ(m_manager->sounds3D.GetCount(), 0);
    EXPECT_EQ(m_steps, 27 + 17);
    EXPECT_EQ(m_manager->volume, zoltSoundManager::kVolumeOff);
    EXPECT_EQ(m_manager->Play(kCollide, nullptr, 1, false), 0);
}

struct OffsetCase {
    const char* name;
    DWORD offset;
    DWORD before; // ms of play that stop short of the offset
    DWORD after; // ms more that pass it
};

// Runs the notice test once per OffsetCase, on the same SoundManager fixture.
class SoundNotices : public SoundManager, public testing::WithParamInterface<OffsetCase> { };

TEST_P(SoundNotices, ComeOnTheMainThreadOnceTheirOffsetIsPlayed)
{
    const OffsetCase& c = GetParam();
    ASSERT_TRUE(Init());
    RecordingTarget owner;
    // 181 is the data word handed back in the notice, which is how an owner tells its sounds
    // apart.
    ASSERT_EQ(m_manager->Play(c.name, &owner, 181, false), 1);
    zoltSound* sound = m_manager->sounds.Find(c.name);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->noticeOffset, c.offset);
    EXPECT_EQ(sound->busy, 1);
    EXPECT_EQ(sound->eventIndex, 0);
    // Playing a sound takes one event slot until the sound is released.
    EXPECT_EQ(m_manager->freeSlots, 63);

    Play(c.before);
    // c.before stops short of the offset, so nothing may arrive even after the settle wait.
    EXPECT_TRUE(Settle(owner).empty());
    Play(c.after);
    const auto notices = Notices(owner, 1);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].message, CMDMSG_SOUND_STOPPED);
    EXPECT_EQ(notices[0].data, 181);
    EXPECT_EQ(notices[0].sender.As<zoltSound>(), sound);
    // The notice reaches its target on the thread that called DeliverNotices, not on the manager's
    // thread.
    EXPECT_EQ(notices[0].thread, std::this_thread::get_id());

    // Until the owner releases it, the sound is busy and plays no second time.
    EXPECT_EQ(m_manager->Play(c.name, &owner, 1, false), 0);
    // Release clears busy, the event index (back to -1) and the owner, and returns the slot.
    EXPECT_EQ(m_manager->ReleaseSound(sound), 1);
    EXPECT_EQ(sound->busy, 0);
    EXPECT_EQ(sound->eventIndex, -1);
    EXPECT_EQ(sound->owner, nullptr);
    EXPECT_EQ(m_manager->freeSlots, 64);
    EXPECT_EQ(m_manager->Play(c.name, &owner, 1, false), 1);
}

// 18,500 bytes are played after 419.5 ms; byte 10 well within the first millisecond.
INSTANTIATE_TEST_SUITE_P(Offsets, SoundNotices,
    testing::Values(OffsetCase { kCollide, kLength - 1500, 419, 2 }, OffsetCase { kClick, 10, 0, 1 }));

TEST_F(SoundManager, ALoopingSoundIsNoticedOnlyWhenStopped)
{
    ASSERT_TRUE(Init());
    RecordingTarget owner;
    ASSERT_EQ(m_manager->Play(kWindLoop, &owner, 180, true), 1);
    // A looping sound never reaches an end offset, so it is noticed only when stopped.
    EXPECT_EQ(m_manager->sounds.Find(kWindLoop)->noticeOffset, DSBPN_OFFSETSTOP);
    // Two seconds of play is over four lengths of the sound, yet no notice may come while it
    // loops.
    for (int i = 0; i < 4; ++i)
        Play(500);
    EXPECT_TRUE(Settle(owner).empty());
    EXPECT_TRUE(m_manager->sounds.Find(kWindLoop)->IsPlaying());
    // Stop returns 0 for a known sound and -1 for a name the manager does not hold.
    EXPECT_EQ(m_manager->Stop(kWindLoop), 0);
    const auto notices = Notices(owner, 1);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].data, 180);
    EXPECT_EQ(m_manager->Stop("nothing"), -1);
}

TEST_F(SoundManager, ASoundStoppedBeforeItsNoticePointIsStillNoticedOnce)
{
    ASSERT_TRUE(Init());
    RecordingTarget owner;
    ReleaseOnNotice(owner);
    ASSERT_EQ(m_manager->Play(kCollide, &owner, 5, false), 1);
    Play(100);
    // Stopped at about 4,410 bytes, well short of its 18,500-byte notice point, the sound is still
    // noticed.
    EXPECT_EQ(m_manager->Stop(kCollide), 0);
    EXPECT_EQ(m_manager->Stop(kCollide), 0); // still held: the notice waits
    EXPECT_EQ(Notices(owner, 1).size(), 1u);
    EXPECT_TRUE(Settle(owner).empty());
    EXPECT_EQ(m_manager->freeSlots, 64);
    // Once the notice has been delivered and the owner has released the sound, Stop answers -1, as
    // for an unknown name.
    EXPECT_EQ(m_manager->Stop(kCollide), -1);
}

TEST_F(SoundManager, APlayingSoundCannotBePlayedAgainUntilReleased)
{
    ASSERT_TRUE(Init());
    RecordingTarget owner;
    ASSERT_EQ(m_manager->Play(kCollide, &owner, 1, false), 1);
    Play(50);
    // A busy sound fails the same way as an unknown one, with the same log line.
    EXPECT_EQ(m_manager->Play(kCollide, &owner, 2, false), 0);
    EXPECT_NE(LogText().find("\r\nzoltSoundManager::Play Couldn't GetSound"), std::string::npos);
    zoltSound* sound = m_manager->sounds.Find(kCollide);
    EXPECT_TRUE(sound->IsPlaying());
    // The data word stays that of the first Play; the failed call changes nothing and takes no
    // slot.
    EXPECT_EQ(sound->data, 1);
    EXPECT_EQ(m_manager->freeSlots, 63);
}

TEST_F(SoundManager, WithAll64SlotsTakenPlayFailsUntilANoticeFreesOne)
{
    ASSERT_TRUE(Init());
    // 40 more plain sounds from one record, so that more sounds than slots can play.
    ZyDataStore store;
    ASSERT_TRUE(store.Open("Sounds", true));
    for (int i = 0; i < 40; ++i) {
        auto* extra = new zoltSound;
        // Each extra loads the kCollide record under its own id, 100 to 139, so all are
        // full-length sounds.
        ASSERT_TRUE(extra->LoadFromDataStore(store, *m_manager->directSound, kCollide, 100 + i));
        extra->name = "extra" + std::to_string(i);
        m_manager->sounds.AddTail(extra);
    }
    store.Close();

    RecordingTarget owner;
    ReleaseOnNotice(owner);
    int played = 0;
    for (POSITION pos = m_manager->sounds.GetHeadPosition(); pos;) {
        auto* sound = static_cast<zoltSound*>(m_manager->sounds.GetNext(pos));
        // extra39 is held back so that exactly 64 sounds play and fill every slot.
        if (sound->name != "extra39")
            played += m_manager->Play(sound->name, &owner, 3, false);
    }
    EXPECT_EQ(played, 64);
    EXPECT_EQ(m_manager->freeSlots, 0);
    EXPECT_EQ(m_manager->Play("extra39", &owner, 3, false), 0);
    EXPECT_NE(LogText().find("\r\npSound->AllocateEvent failed"), std::string::npos);
    // A Play that fails for lack of a slot leaves the sound not busy.
    EXPECT_EQ(m_manager->sounds.Find("extra39")->busy, 0);

    // 20 ms is about 882 bytes, past the click's offset of 10 but far from the 18,500 of every
    // other sound.
    Play(20); // the short click passes its notice point
    ASSERT_EQ(Notices(owner, 1).size(), 1u);
    EXPECT_EQ(m_manager->freeSlots, 1);
    EXPECT_EQ(m_manager->Play("extra39", &owner, 3, false), 1);
    EXPECT_EQ(m_manager->freeSlots, 0);

    // 1,020 ms of play in all is about 44,982 bytes, past every other sound's offset; 63 of the
    // first plays plus extra39 make the 64 notices.
    Play(1000); // every other sound ends
    EXPECT_EQ(Notices(owner, 64).size(), 64u);
    EXPECT_EQ(m_manager->freeSlots, 64);
}

TEST_F(SoundManager, NoticesArriveInTheOrderTheSoundsReachedThem)
{
    ASSERT_TRUE(Init());
    RecordingTarget owner;
    ReleaseOnNotice(owner);
    ASSERT_EQ(m_manager->Play(kCollide, &owner, 1, false), 1);
    ASSERT_EQ(m_manager->Play(kClick, &owner, 2, false), 1);
    Play(20);
    // The real-time pause lets the manager's thread queue the click's notice before the collide
    // sound reaches its own.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Play(500);
    const auto notices = Notices(owner, 2);
    ASSERT_EQ(notices.size(), 2u);
    // The click (data 2) reached its offset first, so it is delivered first.
    EXPECT_EQ(notices[0].data, 2);
    EXPECT_EQ(notices[1].data, 1);
}

TEST_F(SoundManager, TheManagerReleasesItsOwnSoundsAndThoseOfOwnersThatWent)
{
    ASSERT_TRUE(Init());
    auto* owner = new RecordingTarget;
    ASSERT_EQ(m_manager->Play(kCollide, owner, 1, false), 1);
    // A sound played with no owner and CMDDATA_EFFECT_SOUND is owned by the manager and released
    // by it when noticed.
    ASSERT_EQ(m_manager->Play(kClick, nullptr, CMDDATA_EFFECT_SOUND, false), 1);
    // With its owner gone, the sound's owner becomes the manager, which then releases it on
    // notice.
    delete owner; // its sound still plays
    EXPECT_EQ(m_manager->sounds.Find(kCollide)->owner, m_manager.get());
    Play(500);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // Waits, on real time with a two-second limit, until the manager has released both its sounds.
    while (m_manager->freeSlots < 64 && std::chrono::steady_clock::now() < end) {
        m_manager->DeliverNotices();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(m_manager->freeSlots, 64);
    EXPECT_EQ(m_manager->sounds.Find(kCollide)->busy, 0);
    EXPECT_EQ(m_manager->sounds.Find(kClick)->busy, 0);

    // A message whose sender is none of its sounds changes nothing.
    ASSERT_EQ(m_manager->Play(kCollide, nullptr, 1, false), 1);
    RecordingTarget stranger;
    // The sender decides: a stopped message from something that is none of its sounds frees
    // nothing.
    EXPECT_EQ(m_manager->MessagePump(CMDMSG_SOUND_STOPPED, 1, &stranger), 1);
    EXPECT_EQ(m_manager->freeSlots, 63);
    // Even a message code of 0 frees the sound when the sender is one of the manager's sounds.
    EXPECT_EQ(m_manager->MessagePump(0, 0, m_manager->sounds.Find(kCollide)), 1);
    EXPECT_EQ(m_manager->freeSlots, 64);
}

TEST_F(SoundManager, CloseWithSoundsPlayingStopsTheThreadAndNothingIsDeliveredAfter)
{
    ASSERT_TRUE(Init());
    RecordingTarget owner;
    ASSERT_EQ(m_manager->Play(kWindLoop, &owner, 1, true), 1);
    ASSERT_EQ(m_manager->Play(kCollide, &owner, 2, false), 1);
    ASSERT_EQ(m_manager->Play(kClick, &owner, 3, false), 1);
    // 30 ms is about 1,323 bytes, past the click's notice point but before either other sound's.
    Play(30); // the click's notice fires and waits in the queue
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    m_manager->Close();
    EXPECT_EQ(m_manager->thread, nullptr);
    EXPECT_EQ(m_manager->sounds.GetCount(), 0);
    // Close drops notices that were queued and not yet delivered, so the click's notice never
    // reaches its owner.
    EXPECT_EQ(m_manager->DeliverNotices(), 0);
    EXPECT_TRUE(owner.Take().empty());

    // It opens again, and goes with its destructor while sounds play.
    ASSERT_TRUE(Init());
    ASSERT_EQ(m_manager->Play(kWindLoop, &owner, 1, true), 1);
    ASSERT_EQ(m_manager->Play(kCollide, &owner, 2, false), 1);
    Play(10);
    // Destroying the manager while sounds play must deliver nothing either.
    m_manager.reset();
    EXPECT_TRUE(owner.Take().empty());
}

TEST_F(SoundManager, ThreeDSoundsPlayWhereTheyArePutAndTheListenerFollows)
{
    ASSERT_TRUE(Init());
    zolt3DSound* door = m_manager->Get3DSound("37_wdoor_open_22-16");
    ASSERT_NE(door, nullptr);
    // An index of -1 means the sound holds no event slot; playing it directly below takes none, so
    // all 64 stay free.
    EXPECT_EQ(door->eventIndex, -1);
    EXPECT_TRUE(door->SetRelativePosition(1, 2, 3, D3DVECTOR { 10, 0, 5 }));
    DSVECTOR position;
    ASSERT_GE(door->buffer3D->Get3DInterface()->GetPosition(&position), 0);
    // The result is the sum of the two vectors: (1,2,3) + (10,0,5) gives (11,2,8).
    EXPECT_EQ(position.x, 11);
    EXPECT_EQ(position.z, 8);
    EXPECT_TRUE(door->SetMinDistance(5));
    EXPECT_TRUE(door->SetMaxDistance(6));
    EXPECT_TRUE(door->SetConeOutsideVolume(-100));
    EXPECT_TRUE(door->Play(false));
    EXPECT_TRUE(door->IsPlaying());
    EXPECT_TRUE(door->Stop());
    EXPECT_FALSE(door->IsPlaying());
    EXPECT_EQ(m_manager->freeSlots, 64);

    zoltListener& listener = *m_manager->listener;
    EXPECT_TRUE(listener.SetPosition({ 1, 2, 3 }));
    EXPECT_TRUE(listener.SetOrientation({ 0, 0, 1 }, { 0, 1, 0 }));
    EXPECT_TRUE(listener.CommitDeferredSettings());
    WAVEFORMATEX primary;
    ASSERT_GE(listener.listener->GetInterface()->GetFormat(&primary, sizeof primary, nullptr), 0);
    EXPECT_EQ(primary.nSamplesPerSec, 44100u);
    EXPECT_EQ(primary.nChannels, 2);
    // With the listener disabled, committing deferred settings fails.
    listener.Enable(false);
    EXPECT_FALSE(listener.CommitDeferredSettings());
}

TEST(SoundFormats, ListenerCodesGiveTheirWaveFormats)
{
    struct Case {
        int code;
        DWORD rate;
        WORD channels, bits, align;
        DWORD perSecond;
    };
    // Each row's numbers fit together: align is channels × bits / 8 and bytes a second are rate ×
    // align, e.g. 11025 × 2 = 22050.
    for (const Case c : { Case { 44216, 44100, 2, 16, 4, 176400 }, Case { 22108, 22050, 1, 8, 1, 22050 },
             Case { 11116, 11025, 1, 16, 2, 22050 }, Case { 8108, 8000, 1, 8, 1, 8000 } }) {
        const WAVEFORMATEX format = WaveFormatFromCode(c.code);
        EXPECT_EQ(format.wFormatTag, 1) << c.code;
        EXPECT_EQ(format.nSamplesPerSec, c.rate) << c.code;
        EXPECT_EQ(format.nChannels, c.channels) << c.code;
        EXPECT_EQ(format.wBitsPerSample, c.bits) << c.code;
        EXPECT_EQ(format.nBlockAlign, c.align) << c.code;
        EXPECT_EQ(format.nAvgBytesPerSec, c.perSecond) << c.code;
    }
    // 1500 bytes is the boundary: a sound that long gets offset 10, one a byte longer gets offset
    // 1, that is 1500 bytes before its end, as 20000 gives 18,500 for kCollide.
    EXPECT_EQ(zoltSound::NoticeOffset(1500, false), 10u);
    EXPECT_EQ(zoltSound::NoticeOffset(1501, false), 1u);
    EXPECT_EQ(zoltSound::NoticeOffset(20000, true), DSBPN_OFFSETSTOP);
}

TEST_F(SoundManager, TheUserBumpsAndHearsThroughTheManager)
{
    ASSERT_TRUE(Init());
    const zoltUserSound hooks = UserSoundOf(*m_manager);
    // The user's collision effect plays kCollide, owned by the manager as an effect sound, so no
    // caller has to release it.
    hooks.playEffect(kCollisionSound);
    zoltSound* bump = m_manager->sounds.Find(kCollide);
    ASSERT_NE(bump, nullptr);
    EXPECT_EQ(bump->busy, 1);
    EXPECT_EQ(bump->owner, m_manager.get());
    EXPECT_EQ(bump->data, CMDDATA_EFFECT_SOUND);

    hooks.listener({ 1, 2, 3 }, { 0, 0, 1 }, { 0, 1, 0 });
    DSVECTOR heard;
    ASSERT_GE(m_manager->listener->listener->GetListenerInterface()->GetPosition(&heard), 0);
    EXPECT_EQ(heard.x, 1);
    EXPECT_EQ(heard.z, 3);
    // Without a listener the user's updates go nowhere.
    m_manager->listener.reset();
    hooks.listener({ 4, 5, 6 }, { 0, 0, 1 }, { 0, 1, 0 });
}

TEST_F(SoundManager, TheMascotSkidsThroughTheProgramsManager)
{
    // The program-wide manager, not m_manager: the fixture's TearDown does not close it, so the
    // test closes it itself at the end.
    zoltSoundManager& global = TheSoundManager();
    ASSERT_EQ(global.Initialize(nullptr), 1);
    static const std::int32_t script[] = { -14, -1 };
    zoltAnimatedSprite animation(script, 0, 0, 0);
    // The sprite's script plays kSkidSound through the program-wide manager on this tick.
    animation.Tick(640);
    zoltSound* skid = global.sounds.Find(kSkidSound);
    ASSERT_NE(skid, nullptr);
    EXPECT_EQ(skid->busy, 1);
    EXPECT_EQ(skid->owner, &global);
    EXPECT_EQ(skid->data, CMDDATA_EFFECT_SOUND);
    Advance(1000);
    dsound::Pump(global.directSound->GetInterface());
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // Like the effect sounds above, the skid is released by the manager once its notice is
    // delivered.
    while (skid->busy && std::chrono::steady_clock::now() < end) {
        global.DeliverNotices();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(skid->busy, 0);
    global.Close();
}

} // namespace
} // namespace zolt::test
