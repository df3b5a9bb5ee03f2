// The map panel's medium check: a click on a removable or CD drive reads its contents again only
// when the disc in it is another than at the last such click. The check runs off the main thread:
// a drive that hangs never holds up a pass, and counts as not ready once it has kept the answer
// too long.
#include "fslib/PlatformTypes.h"

#include "MapViewFixture.h"

#include "zolt/building/MapControl.h"

#include "zolt/world/DatabaseManager.h"
#include "zolt/world/MediaCheck.h"

#include "testkit/FakeClock.h"

#include "fslib/testing/HeldDriveRoots.h"
#include "fslib/tree/DriveRootFacts.h"
#include "fslib/tree/FileElement.h"
#include "fslib/tree/FileElementList.h"

#include "platform/win32/Drives.h"
#include "platform/win32/Time.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace zolt::test {
namespace {

class MapMediumTest : public MapViewFixture {
protected:
    MapMediumTest()
    {
        SetTimeSource(m_clock.Source());
        zoltMapControl::ForgetVolumeSerial();
        // Each probe waits here until the test lets the drive answer.
        TheMediaCheck().SetRunner([this](std::function<void()> probe) { m_held.push_back(std::move(probe)); });
    }
    ~MapMediumTest() override
    {
        TheMediaCheck().SetRunner(nullptr);
        TheMediaCheck().SetProbe(nullptr);
        SetDriveRootRunner(nullptr);
        zoltMapControl::ForgetVolumeSerial();
        SetTimeSource(nullptr);
    }
    // The drives answer the checks they were asked for.
    void Answer()
    {
        for (auto& probe : m_held)
            probe();
        m_held.clear();
    }
    // One pass of the main loop as far as the map is concerned: answers in, the map ticked.
    void Pass()
    {
        TheMediaCheck().Deliver();
        m_map.Tick();
        m_clock.Advance(25);
    }
    void ClickAndAnswer(CFileElement* drive)
    {
        Click(drive);
        Answer();
        Pass();
    }
    void Insert(DWORD serial)
    {
        win32::SetDriveTable({
            win32::DriveInfo { 'C', (m_temp / "C").string(), DRIVE_FIXED, "HARD DISK", 0x1234 },
            win32::DriveInfo { 'D', (m_temp / "D").string(), DRIVE_FIXED, "DATA", 0x5678 },
            win32::DriveInfo { 'H', (m_temp / "H").string(), DRIVE_CDROM, "DISC", serial },
        });
    }
    int FilesInSub()
    {
        CFileElement* sub = Element("H:\\sub");
        FileElementList* children = sub ? sub->GetChildList() : nullptr;
        return children ? children->GetCount() : -1;
    }
    void Click(CFileElement* drive) { m_map.MessagePump(CMDMSG_DRIVEMAP, CMDDATA_MAP_PICK, drive); }

    zoltMapControl m_map;
    testkit::FakeClock m_clock { 100000 };
    std::vector<std::function<void()>> m_held;
};

TEST_F(MapMediumTest, AChangedDiscIsReadAgainOnceOnItsClick)
{
    std::filesystem::create_directories(m_temp / "D" / "work");
    MakeFolder("H:\\sub");
    Insert(0x1111);
    ASSERT_TRUE(TheDatabaseManager().Init());
    ASSERT_NE(Element("H:\\sub"), nullptr);
    Element("H:\\sub")->GetChildren();
    ASSERT_EQ(FilesInSub(), 0);

    MakeFile("H:\\sub\\new.txt");
    ClickAndAnswer(Element("H:\\"));
    EXPECT_EQ(FilesInSub(), 1);
    // The same disc again: nothing is read.
    MakeFile("H:\\sub\\newer.txt");
    ClickAndAnswer(Element("H:\\"));
    EXPECT_EQ(FilesInSub(), 1);
    // A fixed drive is never checked, and does not count as a disc seen.
    Click(Element("D:\\"));
    EXPECT_TRUE(m_held.empty());
    ClickAndAnswer(Element("H:\\"));
    EXPECT_EQ(FilesInSub(), 1);
    // Another disc.
    Insert(0x2222);
    ClickAndAnswer(Element("H:\\"));
    EXPECT_EQ(FilesInSub(), 2);
    // The folder map follows the drive clicked.
    EXPECT_EQ(m_map.folderMap.view.rootKey, Element("H:\\")->GetKey());
}

// A disc that does not answer: the click and the passes go on at once, the maps do not open the
// drive, and after the patience it is not ready; a second click starts no second probe. When the
// disc answers at last, the drive is read again and the maps show it.
TEST_F(MapMediumTest, AHangingDriveHoldsUpNoPassAndIsNotReady)
{
    MakeFolder("H:\\sub");
    Insert(0x1111);
    ASSERT_TRUE(TheDatabaseManager().Init());
    const LONG shownBefore = m_map.folderMap.view.rootKey;
    CFileElement* disc = Element("H:\\");
    ASSERT_NE(disc, nullptr);

    Click(disc);
    ASSERT_EQ(m_held.size(), 1u);
    for (DWORD waited = 0; waited < kMediaCheckPatience; waited += 25) {
        EXPECT_EQ(TheMediaCheck().StateOf('H'), zoltMediaCheck::State::Checking);
        Pass();
    }
    Pass();
    EXPECT_EQ(TheMediaCheck().StateOf('H'), zoltMediaCheck::State::NotReady);
    EXPECT_EQ(m_map.folderMap.view.rootKey, shownBefore);
    Click(disc);
    Pass();
    EXPECT_EQ(m_held.size(), 1u);
    EXPECT_EQ(TheMediaCheck().StateOf('H'), zoltMediaCheck::State::NotReady);

    MakeFile("H:\\sub\\late.txt");
    Element("H:\\sub")->GetChildren();
    Answer();
    Pass();
    EXPECT_EQ(TheMediaCheck().StateOf('H'), zoltMediaCheck::State::Ready);
    Click(disc);
    Pass();
    EXPECT_EQ(m_map.folderMap.view.rootKey, disc->GetKey());
}

// A fixed drive whose root did not answer while its name was read at start (a dead network
// mount): the start goes on, the drive is shown by its letter, and the maps do not open it
// until that reading has ended.
TEST_F(MapMediumTest, AFixedDriveThatHungAtStartIsNotReady)
{
    MakeFolder("D:\\data");
    Insert(0x1111);
    fslib::testing::HeldDriveRoots heldD("D");
    // The start's bounded wait reads a clock that moves as it is read.
    std::atomic<DWORD> now { 0 };
    SetTimeSource(fslib::testing::MovingClock(now));
    const bool started = TheDatabaseManager().Init();
    SetTimeSource(m_clock.Source());
    ASSERT_TRUE(started);
    CFileElement* dead = Element("D:\\");
    ASSERT_NE(dead, nullptr);
    EXPECT_EQ(dead->GetDisplayNameRef(), "D: ");
    EXPECT_EQ(Element("C:\\")->GetDisplayNameRef(), "C: Hard disk");
    EXPECT_EQ(TheMediaCheck().StateOf('D'), zoltMediaCheck::State::NotReady);

    const LONG shownBefore = m_map.folderMap.view.rootKey;
    Click(dead);
    Pass();
    EXPECT_EQ(m_map.folderMap.view.rootKey, shownBefore);
    EXPECT_TRUE(m_held.empty()) << "a fixed drive got a disc check";

    ASSERT_EQ(heldD.Count(), 1u);
    heldD.AnswerFirst();
    Click(dead);
    Pass();
    EXPECT_EQ(m_map.folderMap.view.rootKey, dead->GetKey());
}

// A fixed drive that answered at start and hangs later (a network mount that died): a click on it
// waits at most the bounded time for its root, the maps stay where they were and the drive is not
// ready; nothing waits for it again while that reading is out, and once it answers it opens and
// is read.
TEST_F(MapMediumTest, AFixedDriveThatHangsAfterStartHoldsUpTheClickBoundedlyAndIsNotReady)
{
    MakeFolder("D:\\data");
    Insert(0x1111);
    ASSERT_TRUE(TheDatabaseManager().Init());
    CFileElement* dead = Element("D:\\");
    ASSERT_NE(dead, nullptr);
    const LONG shownBefore = m_map.folderMap.view.rootKey;
    ASSERT_NE(shownBefore, dead->GetKey());

    fslib::testing::HeldDriveRoots heldD("D");
    std::atomic<DWORD> now { 0 };
    SetTimeSource(fslib::testing::MovingClock(now));
    Click(dead);
    const DWORD waited = now.load();
    Click(dead);
    SetTimeSource(m_clock.Source());
    Pass();
    EXPECT_LT(waited, 2 * kDriveRootPatience);
    EXPECT_LT(now.load() - waited, kDriveRootPatience) << "a second click waited again";
    EXPECT_EQ(heldD.Count(), 1u);
    EXPECT_EQ(m_map.folderMap.view.rootKey, shownBefore);
    EXPECT_EQ(TheMediaCheck().StateOf('D'), zoltMediaCheck::State::NotReady);
    EXPECT_TRUE(m_held.empty()) << "a fixed drive got a disc check";

    heldD.AnswerFirst();
    Click(dead);
    Pass();
    EXPECT_EQ(m_map.folderMap.view.rootKey, dead->GetKey());
    EXPECT_NE(Element("D:\\data"), nullptr);
}

// The default runner puts the probe on a thread of its own: a probe that sleeps in the drive does
// not hold the click.
TEST_F(MapMediumTest, TheProbeRunsOffTheClickingThread)
{
    MakeFolder("H:\\sub");
    Insert(0x1111);
    ASSERT_TRUE(TheDatabaseManager().Init());
    std::mutex mutex;
    std::condition_variable changed;
    bool release = false;
    bool finished = false;
    std::thread::id probedOn;
    TheMediaCheck().SetRunner(nullptr);
    TheMediaCheck().SetProbe([&](const std::string&, DWORD& serial) {
        std::unique_lock lock(mutex);
        probedOn = std::this_thread::get_id();
        changed.wait_for(lock, std::chrono::seconds(10), [&] { return release; });
        serial = 0x4444;
        finished = true;
        changed.notify_all();
        return true;
    });
    Click(Element("H:\\"));
    Pass();
    {
        std::unique_lock lock(mutex);
        EXPECT_FALSE(finished);
        release = true;
        changed.notify_all();
        changed.wait_for(lock, std::chrono::seconds(10), [&] { return finished; });
        EXPECT_NE(probedOn, std::this_thread::get_id());
    }
    // The probe has written its answer by the time it returns to the runner's thread; a pass takes it.
    for (int pass = 0; pass < 400 && TheMediaCheck().StateOf('H') != zoltMediaCheck::State::Ready; ++pass) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Pass();
    }
    EXPECT_EQ(TheMediaCheck().StateOf('H'), zoltMediaCheck::State::Ready);
}

} // namespace
} // namespace zolt::test
