// The preview generator's registration in the watchdog block: the bytes it writes, when it starts
// the watchdog, and a block it cannot use.
#include "pixmill/WatchdogLink.h"

#include "suite/watchdog/WatchdogBlock.h"

#include "platform/win32/KernelObjects.h"
#include "platform/win32/Process.h"
#include "platform/win32/SharedMemory.h"
#include "platform/win32/WindowRegistry.h"
#include "platform/win32/testing/TempDrive.h"

#include "platform/win32/Threads.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <csignal>
#include <string>
#include <vector>
#include <cstring>
#include <optional>
#include <gtest/gtest.h>

using suite::SlotWord;

namespace {

std::int32_t Word(const std::uint8_t* block, std::size_t offset)
{
    std::int32_t value = 0;
    std::memcpy(&value, block + offset, 4);
    return value;
}

// Bounded in real time; what is waited for is seen at once on an idle machine.
bool LinkWaitUntil(const std::function<bool()>& condition)
{
    auto const end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        ::Sleep(5);
    }
    return true;
}

class WatchdogLinkTest : public ::testing::Test {
protected:
    WatchdogLink::Starter Recorder()
    {
        return [this] {
            ++m_started;
            return HANDLE(nullptr);
        };
    }

    win32::test::TempDrive m_drive; // the runtime folder the block lives in
    int m_started = 0;
};

TEST_F(WatchdogLinkTest, ANewBlockIsZeroedFilledInSlotZeroAndTheWatchdogStarted)
{
    WatchdogLink link(Recorder());
    ASSERT_TRUE(link.Register(0, "Pixmill Application", "Pixmill.exe", 30000, 5000));
    EXPECT_EQ(m_started, 1);

    // A watchdog opening the block afterwards sees the bytes as laid out.
    suite::WatchdogBlock watchdog;
    ASSERT_TRUE(watchdog.Attach());
    EXPECT_FALSE(watchdog.WasCreated());
    const std::uint8_t* bytes = watchdog.Bytes();
    EXPECT_EQ(Word(bytes, 0), 0);
    EXPECT_EQ(Word(bytes, 4 + 0), 30000);
    EXPECT_EQ(Word(bytes, 4 + 4), 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 4 + 8), "Pixmill.exe");
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 4 + 58), "Pixmill Application");
    EXPECT_EQ(Word(bytes, 4 + 108), 5000);
    EXPECT_EQ(Word(bytes, 4 + 120), std::int32_t(GetCurrentProcessId()));
    for (std::size_t offset = 136; offset < suite::kWatchdogBlockSize; ++offset)
        ASSERT_EQ(bytes[offset], 0) << offset;

    link.SetHeartbeat(-1);
    link.SetMonitoring(true);
    link.SetWindow(win32::WindowFromId(0x12345678));
    EXPECT_EQ(Word(bytes, 4 + 124), -1);
    EXPECT_EQ(Word(bytes, 4 + 128), 1);
    EXPECT_EQ(Word(bytes, 4 + 112), 0x12345678);
    link.Unregister();
    EXPECT_EQ(Word(bytes, 4 + 116), 1);
    EXPECT_FALSE(link.IsRegistered());
}

// What a running watchdog holds besides its count.
class WatchdogPresence {
public:
    WatchdogPresence()
        : m_handle(CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096,
            suite::WatchdogPresenceName(kWatchdogBlockName).c_str()))
    {
    }
    ~WatchdogPresence() { Close(); }
    void Close()
    {
        if (m_handle != nullptr)
            CloseHandle(m_handle);
        m_handle = nullptr;
    }

private:
    HANDLE m_handle;
};

TEST_F(WatchdogLinkTest, WithAWatchdogAttachedTheBlockIsKeptAndNoSecondWatchdogStarts)
{
    WatchdogPresence presence;
    suite::WatchdogBlock watchdog;
    ASSERT_TRUE(watchdog.Attach());
    ASSERT_TRUE(watchdog.WasCreated());
    watchdog.SetAttachedCount(1);
    for (int slot = 0; slot < suite::kWatchdogSlotCount; ++slot) {
        watchdog.Slot(slot).SetTitle("Earlier " + std::to_string(slot));
        watchdog.Slot(slot).Store(SlotWord::Heartbeat, 7);
    }
    std::vector<std::uint8_t> const before(watchdog.Bytes(), watchdog.Bytes() + suite::kWatchdogBlockSize);

    WatchdogLink link(Recorder());
    ASSERT_TRUE(link.Register(0, std::string(80, 'T'), "Pixmill.exe", 30000, 5000));
    EXPECT_EQ(m_started, 0);
    EXPECT_EQ(watchdog.Slot(0).Title(), std::string(49, 'T')); // cut to 49 and its zero
    EXPECT_EQ(watchdog.Slot(0).Load(SlotWord::Heartbeat), 7);
    std::vector<std::uint8_t> const after(watchdog.Bytes(), watchdog.Bytes() + suite::kWatchdogBlockSize);
    EXPECT_TRUE(std::equal(before.begin() + 136, before.end(), after.begin() + 136)); // slots 1 to 3 and the rest
}

TEST_F(WatchdogLinkTest, ABlockItCannotUseLeavesItUnregisteredAndEveryWriteSkipped)
{
    // Another block of the name with the wrong size.
    HANDLE other = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 512, kWatchdogBlockName);
    ASSERT_NE(other, nullptr);
    WatchdogLink link(Recorder());
    EXPECT_FALSE(link.Register(0, "Pixmill Application", "Pixmill.exe", 30000, 5000));
    EXPECT_FALSE(link.IsRegistered());
    link.SetHeartbeat(1);
    link.SetMonitoring(true);
    link.Unregister();
    EXPECT_EQ(m_started, 0);
    CloseHandle(other);

    // A slot past the four.
    EXPECT_FALSE(link.Register(4, "Pixmill Application", "Pixmill.exe", 30000, 5000));
    EXPECT_FALSE(link.Register(-1, "Pixmill Application", "Pixmill.exe", 30000, 5000));
}

TEST_F(WatchdogLinkTest, ABlockNobodyHoldsAnyMoreStartsZeroedForTheNextRegistration)
{
    {
        suite::WatchdogBlock stale;
        ASSERT_TRUE(stale.Attach());
        stale.SetAttachedCount(3); // a watchdog that died without releasing its count
    }
    WatchdogLink link(Recorder());
    ASSERT_TRUE(link.Register(0, "Pixmill Application", "Pixmill.exe", 30000, 5000));
    EXPECT_EQ(m_started, 1);
}

} // namespace

namespace {

TEST_F(WatchdogLinkTest, AWatchdogIsStartedUnlessOneIsAttachedAndAliveAndAgainWhenItDies)
{
    struct Case {
        const char* what;
        std::int32_t attached;
        bool present;
        int starts;
    };
    Case const cases[] {
        { "counted and alive", 2, true, 0 },
        { "counted by a watchdog that died", 1, false, 1 },
        { "alive but ending (counted out)", 0, true, 1 },
        { "none", 0, false, 1 },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        m_started = 0;
        std::optional<WatchdogPresence> presence;
        if (c.present)
            presence.emplace();
        suite::WatchdogBlock watchdog;
        ASSERT_TRUE(watchdog.Attach());
        watchdog.SetAttachedCount(c.attached);
        WatchdogLink link(Recorder());
        ASSERT_TRUE(link.Register(0, "Pixmill Application", "Pixmill.exe", 30000, 5000));
        EXPECT_EQ(m_started, c.starts);
    }

    // A watchdog attached at registration dies later: its count stays in the block this program
    // keeps. The next look registers the slot again for a new watchdog and starts one; not again
    // while that one comes up, at once when it ended before it came up.
    m_started = 0;
    std::optional<WatchdogPresence> presence(std::in_place);
    suite::WatchdogBlock watchdog;
    ASSERT_TRUE(watchdog.Attach());
    watchdog.SetAttachedCount(2);
    DWORD startedPid = 0;
    WatchdogLink link([&] {
        ++m_started;
        return win32::StartProcess(std::vector<std::string> { "/bin/sleep", "30" }, {}, &startedPid);
    });
    ASSERT_TRUE(link.Register(0, "Pixmill Application", "Pixmill.exe", 30000, 5000));
    watchdog.Slot(0).Store(SlotWord::NewRegistration, 0); // taken by the watchdog
    link.KeepWatched();
    EXPECT_EQ(m_started, 0);
    presence.reset(); // killed
    link.KeepWatched();
    EXPECT_EQ(m_started, 1);
    EXPECT_EQ(watchdog.Slot(0).Load(SlotWord::NewRegistration), 1);
    link.KeepWatched();
    EXPECT_EQ(m_started, 1);
    ASSERT_EQ(kill(pid_t(startedPid), SIGKILL), 0);
    // Started again at the first look after its end is known, whenever that is on a busy machine.
    EXPECT_TRUE(LinkWaitUntil([&] {
        link.KeepWatched();
        return m_started == 2;
    }));
    EXPECT_EQ(m_started, 2);
    kill(pid_t(startedPid), SIGKILL);
}

// A watchdog the link started came up and then went (killed), its process not yet reaped: a beat
// waits to learn how it ended, the start of a preview pass, which may hang at once, starts the
// next one without waiting.
TEST_F(WatchdogLinkTest, APreviewPassDoesNotWaitForTheEndOfAWatchdogThatCameUpAndWent)
{
    DWORD startedPid = 0;
    WatchdogLink link([&] {
        ++m_started;
        return win32::StartProcess(std::vector<std::string> { "/bin/sleep", "30" }, {}, &startedPid);
    });
    ASSERT_TRUE(link.Register(0, "Pixmill Application", "Pixmill.exe", 30000, 5000));
    ASSERT_EQ(m_started, 1);
    pid_t const first = pid_t(startedPid);
    link.KeepWatched(WatchdogLink::Look::PreviewPass); // still coming up
    EXPECT_EQ(m_started, 1);

    std::optional<WatchdogPresence> presence(std::in_place);
    suite::WatchdogBlock watchdog;
    ASSERT_TRUE(watchdog.Attach());
    watchdog.SetAttachedCount(2);
    watchdog.Slot(0).Store(SlotWord::NewRegistration, 0); // taken by the watchdog
    link.KeepWatched();
    EXPECT_EQ(m_started, 1);

    presence.reset(); // gone, while its process still runs
    link.KeepWatched();
    EXPECT_EQ(m_started, 1);
    link.KeepWatched(WatchdogLink::Look::PreviewPass);
    EXPECT_EQ(m_started, 2);
    EXPECT_EQ(watchdog.Slot(0).Load(SlotWord::NewRegistration), 1);
    kill(first, SIGKILL);
    kill(pid_t(startedPid), SIGKILL);
}

// A watchdog that ends by itself (it found nothing to watch, or its user ended it) is not started
// again at every beat, which would make it come and go every second and a half for as long as the
// generator runs; the next preview pass starts one again.
TEST_F(WatchdogLinkTest, AWatchdogThatEndedByItselfIsStartedAgainOnlyForTheNextPreviewPass)
{
    DWORD startedPid = 0;
    WatchdogLink link([&] {
        ++m_started;
        return win32::StartProcess(std::vector<std::string> { "/bin/true" }, {}, &startedPid);
    });
    // Reaped: the link's handle has its exit code (or is about to be given it).
    auto const reaped = [&] { return kill(pid_t(startedPid), 0) != 0 && errno == ESRCH; };
    ASSERT_TRUE(link.Register(0, "Pixmill Application", "Pixmill.exe", 30000, 5000));
    ASSERT_EQ(m_started, 1);
    ASSERT_TRUE(LinkWaitUntil(reaped));
    for (int beat = 0; beat < 10; ++beat)
        link.KeepWatched();
    EXPECT_EQ(m_started, 1);
    EXPECT_TRUE(LinkWaitUntil([&] {
        link.KeepWatched(WatchdogLink::Look::PreviewPass);
        return m_started == 2;
    }));
    EXPECT_EQ(m_started, 2);
    ASSERT_TRUE(LinkWaitUntil(reaped));
    link.KeepWatched();
    EXPECT_EQ(m_started, 2);

    // During a pass, one that ended, even with 0 (a SIGTERM), is replaced at the next beat.
    link.SetMonitoring(true);
    for (int const expected : { 3, 4 }) {
        EXPECT_TRUE(LinkWaitUntil([&] {
            link.KeepWatched();
            return m_started == expected;
        }));
    }
    // Once the pass is over, not again.
    link.SetMonitoring(false);
    ASSERT_TRUE(LinkWaitUntil(reaped));
    for (int beat = 0; beat < 10; ++beat)
        link.KeepWatched();
    EXPECT_EQ(m_started, 4);
}

} // namespace

namespace {

// The look for a live watchdog runs on the link's own thread: one that dies during a pass is
// replaced while the program's thread does nothing at all (its work hangs).
TEST_F(WatchdogLinkTest, AWatchdogThatDiesWhileTheProgramsThreadHangsIsReplacedFromTheLinksOwnThread)
{
    std::optional<WatchdogPresence> presence(std::in_place);
    suite::WatchdogBlock watchdog;
    ASSERT_TRUE(watchdog.Attach());
    watchdog.SetAttachedCount(2);
    std::atomic<int> started = 0;
    WatchdogLink link([&] {
        ++started;
        return HANDLE(nullptr);
    });
    ASSERT_TRUE(link.Register(0, "Pixmill Application", "Pixmill.exe", 30000, 5000));
    ASSERT_EQ(started.load(), 0);
    watchdog.Slot(0).Store(SlotWord::NewRegistration, 0); // taken by the watchdog
    link.SetMonitoring(true);
    link.KeepWatchedAlongside();

    presence.reset(); // killed
    EXPECT_TRUE(LinkWaitUntil([&] { return started.load() > 0; }));
    EXPECT_EQ(watchdog.Slot(0).Load(SlotWord::NewRegistration), 1);
    link.Unregister();
}

} // namespace
