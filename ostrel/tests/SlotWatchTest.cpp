// The watch of one slot, stepped on a fake clock: what counts as silence, the question and its
// answers, the restart, and how the watch and the watchdog end.
#include "FakeWatchPorts.h"
#include "ostrel/SlotWatch.h"

#include "suite/watchdog/WatchdogBlock.h"

#include "platform/win32/testing/TempDrive.h"

#include <gtest/gtest.h>

using suite::SlotWord;
using End = SlotWatch::End;

namespace {

constexpr DWORD kProgramPid = 4242;

class SlotWatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_block.IsAttached());
        m_block.SetAttachedCount(1); // the dialog
        m_slot.SetTitle("Pixmill Application");
        m_slot.SetProgram("Pixmill.exe");
        m_slot.Store(SlotWord::Flags, 30000);
        m_slot.Store(SlotWord::ProcessId, std::int32_t(kProgramPid));
        m_slot.Store(SlotWord::Window, 0x1234);
    }

    // The program beats every 500 ms while `beating` says so, switches monitoring on once at
    // `monitorFrom` and off (and closes) at `closeAt`; `extra` plays the user.
    void Script(std::function<bool(DWORD)> beating, DWORD monitorFrom, DWORD closeAt,
        std::function<void(DWORD)> extra = {})
    {
        m_monitorSet = false;
        m_ports.script = [=, this](DWORD now) {
            if (now >= monitorFrom && now < closeAt && !m_monitorSet) {
                m_slot.Store(SlotWord::Monitoring, 1);
                m_monitorSet = true;
            }
            if (now >= closeAt) {
                m_slot.Store(SlotWord::Monitoring, 0);
                m_slot.Store(SlotWord::Closed, 1);
            } else if (beating(now) && now % 500 == 0) {
                m_slot.Store(SlotWord::Heartbeat, 1);
            }
            if (m_shared.questionPending && !m_questionAt)
                m_questionAt = now;
            if (extra)
                extra(now);
        };
    }

    End Run()
    {
        SlotWatch watch(m_block, 0, m_shared, m_ports);
        End const end = watch.Run();
        m_programToStart = watch.ProgramToStart();
        return end;
    }

    win32::test::TempDrive m_drive;
    suite::WatchdogBlock m_block;
    suite::WatchdogSlot m_slot { nullptr };
    WatchdogShared m_shared;
    FakeWatchPorts m_ports;
    DWORD m_questionAt = 0;
    bool m_monitorSet = false;
    std::string m_programToStart;

public:
    SlotWatchTest()
    {
        m_block.Attach();
        m_slot = m_block.Slot(0);
    }
};

TEST_F(SlotWatchTest, SilenceIsNeverJudgedWhileMonitoringIsOffOrTheProgramIsAskingItsUser)
{
    struct Case {
        const char* what;
        std::int32_t heartbeat;
        DWORD monitorFrom;
    };
    for (Case const c : { Case { "monitoring off", 0, 1u << 30 }, Case { "busy asking", -1, 0 } }) {
        SCOPED_TRACE(c.what);
        m_block.SetAttachedCount(1);
        m_slot.Store(SlotWord::Closed, 0);
        m_ports = FakeWatchPorts {};
        m_questionAt = 0;
        Script([](DWORD) { return false; }, c.monitorFrom, 200000, [&](DWORD) {
            if (c.heartbeat != 0)
                m_slot.Store(SlotWord::Heartbeat, c.heartbeat); });
        if (c.heartbeat != 0)
            m_slot.Store(SlotWord::Heartbeat, c.heartbeat);
        EXPECT_EQ(Run(), End::LastWatch);
        EXPECT_EQ(m_questionAt, 0u);
        EXPECT_TRUE(m_ports.kills.empty());
        EXPECT_TRUE(m_ports.titleReads.empty());
        // The watch ended: the slot reopened for a new registration, the count back to 0.
        EXPECT_EQ(m_slot.Load(SlotWord::Closed), 0);
        EXPECT_EQ(m_block.AttachedCount(), 0);
        EXPECT_TRUE(m_shared.stopping);
        m_shared.stopping = false;
    }
}

TEST_F(SlotWatchTest, ThirtySecondsOfSilenceAskTheUserAndABeatJustBeforeDoesNot)
{
    // The watch looks once a second. Beats until 10 s, then one more that arrives in the last
    // moment of the 30th second of silence: it is seen, and the count starts again from 40 s.
    // The program comes back a second after the question and ends its pass at 75 s.
    Script([&](DWORD now) { return now <= 10000 || now == 40000; }, 0, 75000, [&](DWORD now) {
        if (m_questionAt && now == m_questionAt + 1000)
            m_slot.Store(SlotWord::Heartbeat, 1); });
    EXPECT_EQ(Run(), End::LastWatch);
    // 30,000 ms after 40 s, seen at the first look for an answer.
    EXPECT_EQ(m_questionAt, 70000u + SlotWatch::kAnswerPoll);
    EXPECT_EQ(m_ports.titleReads, std::vector<DWORD> { 0x1234 });
    EXPECT_EQ(m_shared.QuestionTitle(), "Pixmill Application");
    EXPECT_TRUE(m_shared.watchingPreviewGenerator);
    EXPECT_TRUE(m_ports.kills.empty());
}

TEST_F(SlotWatchTest, WaitGivesTheProgramAnotherThirtySecondsAndABeatWithdrawsTheQuestion)
{
    std::vector<DWORD> asked;
    bool lastState = false;
    Script([&](DWORD now) { return now <= 1000 || (now >= 90000 && now <= 90500); }, 0, 120000, [&](DWORD now) {
        if (m_shared.questionPending != lastState) {
            lastState = m_shared.questionPending;
            asked.push_back(now);
        }
        if (now == 35000)
            m_shared.waitAnswer = true; });
    EXPECT_EQ(Run(), End::LastWatch);
    // Asked 30 s after the last beat (1 s); Wait at 35 s hides it; asked again 30 s after that;
    // the beat at 90 s withdraws it. Each change is seen at the watch's next step.
    EXPECT_EQ(asked, (std::vector<DWORD> { 31250, 36000, 65250, 91000 }));
    EXPECT_TRUE(m_ports.kills.empty());
    EXPECT_TRUE(m_ports.launches.empty());
    EXPECT_EQ(m_slot.Load(SlotWord::Closed), 0);
}

TEST_F(SlotWatchTest, RestartEndsTheProgramByItsSuitePathTellsTheUserAndLetsTheBlockGoBeforeItStarts)
{
    Script([](DWORD now) { return now <= 1000; }, 0, 1u << 30, [&](DWORD) {
        if (m_shared.questionPending)
            m_shared.restartAnswer = true; });
    EXPECT_EQ(Run(), End::LastWatcherRestart);
    EXPECT_EQ(m_ports.kills, std::vector<std::string> { "4242@77 window force" });
    EXPECT_EQ(m_ports.beeps, 2);
    EXPECT_EQ(m_ports.notices, std::vector<std::string> { "ReStarting... | Pixmill Application not Responding" });
    // The last watcher starts nothing itself: the watchdog lets the block go, then starts it.
    EXPECT_TRUE(m_ports.launches.empty());
    EXPECT_EQ(m_programToStart, "..\\Pixmill\\Pixmill.exe");
    // The watchdog starts it next: the old process has ended by then.
    EXPECT_FALSE(m_ports.processRunning);
    EXPECT_EQ(m_block.AttachedCount(), 0);
    EXPECT_TRUE(m_shared.stopping);
    EXPECT_FALSE(m_shared.questionPending);
}

TEST_F(SlotWatchTest, WithAnotherWatchAttachedTheRestartStartsTheProgramAndTheWatchEnds)
{
    m_block.SetAttachedCount(2); // the dialog and another slot's watch
    m_slot.Store(SlotWord::Flags, suite::kRestartWithoutAsking);
    Script([](DWORD now) { return now <= 1000; }, 0, 1u << 30);
    EXPECT_EQ(Run(), End::Closed);
    EXPECT_EQ(m_questionAt, 0u); // never asked
    EXPECT_EQ(m_ports.kills.size(), 1u);
    EXPECT_EQ(m_ports.notices.size(), 1u);
    EXPECT_EQ(m_ports.launches, std::vector<std::string> { "..\\Pixmill\\Pixmill.exe" });
    // A copy started beside the old one would only hand over to it and end.
    EXPECT_FALSE(m_ports.launchedBesideTheOld);
    EXPECT_EQ(m_slot.Load(SlotWord::Monitoring), 0);
    EXPECT_EQ(m_slot.Load(SlotWord::Heartbeat), 1);
    EXPECT_EQ(m_slot.Load(SlotWord::Closed), 0);
    EXPECT_EQ(m_block.AttachedCount(), 2);
    EXPECT_FALSE(m_shared.stopping);
}

TEST_F(SlotWatchTest, KeepingTheMatchTextReadsNoTitleAndKillsOnce)
{
    m_slot.Store(SlotWord::Flags, suite::kRestartWithoutAsking | suite::kKeepMatchTextKillOnce);
    m_shared.SetMatchText("Quib Pixmill"); // from an earlier time-out
    m_ports.killWorks = false;
    Script([](DWORD now) { return now <= 1000; }, 0, 1u << 30);
    // The one attempt failed: the program is not started beside itself.
    EXPECT_EQ(Run(), End::LastWatch);
    EXPECT_TRUE(m_ports.titleReads.empty());
    EXPECT_EQ(m_ports.kills.size(), 1u);
}

TEST_F(SlotWatchTest, TheRestartEndsTheProcessItIdentifiedOrTellsTheUserItCouldNot)
{
    struct Case {
        const char* what;
        const char* liveTitle;
        bool killWorks;
        std::vector<std::string> kills;
        std::string notice;
        End end;
        std::string toStart;
    };
    std::string const restarting = "ReStarting... | Pixmill Application not Responding";
    std::string const notEnded = "Pixmill Application could not be ended, so it was not started again.\n\nEnd it "
                                 "yourself (process 4242), then start it again. | Pixmill Application not Responding";
    for (Case const& c : {
             Case { "by its window", "Quib Pixmill", true, { "4242@77 window force" }, restarting,
                 End::LastWatcherRestart, "..\\Pixmill\\Pixmill.exe" },
             // Its window is not found, but the process is still the one registered.
             Case { "without its window", "", true, { "4242@77 force" }, restarting, End::LastWatcherRestart,
                 "..\\Pixmill\\Pixmill.exe" },
             Case { "not ended", "Quib Pixmill", false, {}, notEnded, End::LastWatch, "" },
         }) {
        SCOPED_TRACE(c.what);
        m_block.SetAttachedCount(1);
        m_slot.Store(SlotWord::Closed, 0);
        m_slot.Store(SlotWord::Monitoring, 0);
        m_shared.stopping = false;
        m_ports = FakeWatchPorts {};
        m_ports.liveTitle = c.liveTitle;
        m_ports.killWorks = c.killWorks;
        Script([](DWORD now) { return now <= 1000; }, 0, 1u << 30, [&](DWORD) {
            if (m_shared.questionPending)
                m_shared.restartAnswer = true; });
        EXPECT_EQ(Run(), c.end);
        if (!c.kills.empty())
            EXPECT_EQ(m_ports.kills, c.kills);
        else
            EXPECT_FALSE(m_ports.kills.empty());
        EXPECT_EQ(m_ports.notices, std::vector<std::string> { c.notice });
        EXPECT_EQ(m_programToStart, c.toStart);
        EXPECT_TRUE(m_ports.launches.empty());
        EXPECT_EQ(m_block.AttachedCount(), 0);
    }
}

TEST_F(SlotWatchTest, AProgramCrashedWithoutItsWindowOrNotOfTheSuiteHasNothingClosed)
{
    // The window is gone: its title reads empty, and an empty match text would match any window.
    m_slot.Store(SlotWord::Flags, suite::kRestartWithoutAsking);
    m_ports.liveTitle = "";
    // Crashed in its preview pass, after its last beat.
    Script([](DWORD now) { return now <= 1000; }, 0, 1u << 30, [&](DWORD now) {
        if (now > 1000)
            m_ports.programRuns = false; });
    EXPECT_EQ(Run(), End::LastWatcherRestart);
    EXPECT_EQ(m_ports.finds, std::vector<std::string> { "" });
    EXPECT_TRUE(m_ports.kills.empty());
    EXPECT_FALSE(m_shared.watchingPreviewGenerator);

    // A slot naming a program the suite does not have is neither ended nor started.
    m_shared.stopping = false;
    m_block.SetAttachedCount(1);
    m_slot.Store(SlotWord::Closed, 0);
    m_slot.Store(SlotWord::Monitoring, 0);
    m_slot.SetProgram("..\\..\\bin\\rm");
    m_ports = FakeWatchPorts {};
    Script([](DWORD now) { return now <= 1000; }, 0, 1u << 30);
    EXPECT_EQ(Run(), End::LastWatcherRestart);
    EXPECT_TRUE(m_ports.kills.empty());
    EXPECT_TRUE(m_programToStart.empty());
}

TEST_F(SlotWatchTest, AStoppingWatchdogLeavesTheBlockAlone)
{
    Script([](DWORD now) { return now <= 1000; }, 0, 1u << 30, [&](DWORD now) {
        if (now == 50000)
            m_shared.stopping = true; });
    EXPECT_EQ(Run(), End::Stopped);
    EXPECT_EQ(m_block.AttachedCount(), 2); // the dialog and this watch, as they were
    EXPECT_EQ(m_slot.Load(SlotWord::Closed), 1); // the time-out's mark stays
    EXPECT_TRUE(m_ports.kills.empty());
}

} // namespace

namespace {

TEST_F(SlotWatchTest, AProgramKilledWhileNotMonitoredEndsItsWatchUnlessItRegisteredAgain)
{
    constexpr DWORD kKilledAt = 5000;
    constexpr DWORD kNewPid = 4343;
    struct Case {
        const char* what;
        bool registersAgain;
        End end;
    };
    for (Case const c : { Case { "gone", false, End::LastWatch }, Case { "started again", true, End::Stopped } }) {
        SCOPED_TRACE(c.what);
        m_block.SetAttachedCount(1);
        m_slot.Store(SlotWord::Closed, 0);
        m_slot.Store(SlotWord::ProcessId, std::int32_t(kProgramPid));
        m_ports = FakeWatchPorts {};
        m_questionAt = 0;
        m_shared.stopping = false;
        m_ports.script = [&](DWORD now) {
            // Killed while it counted folders: monitoring never came on, the slot stays open.
            if (now >= kKilledAt && m_slot.Load(SlotWord::ProcessId) == std::int32_t(kProgramPid))
                m_ports.programRuns = false;
            if (c.registersAgain && now > kKilledAt && m_slot.Load(SlotWord::ProcessId) != std::int32_t(kNewPid)) {
                // The user starts it again; it finds the watchdog attached and starts none.
                m_slot.Store(SlotWord::ProcessId, std::int32_t(kNewPid));
                m_slot.Store(SlotWord::NewRegistration, 1);
                m_ports.programRuns = true;
            }
            // The new copy's preview pass from 20 s, where it hangs.
            if (c.registersAgain && now >= 20000)
                m_slot.Store(SlotWord::Monitoring, 1);
            if (m_shared.questionPending && !m_questionAt) {
                m_questionAt = now;
                m_shared.RequestStop();
            }
            if (now >= 200000)
                m_shared.RequestStop();
        };
        EXPECT_EQ(Run(), c.end);
        if (c.registersAgain) {
            // Taken over by this watch (no second watch on the slot), and its hang is asked about.
            EXPECT_EQ(m_slot.Load(SlotWord::NewRegistration), 0);
            EXPECT_GE(m_questionAt, 20000u + SlotWatch::kSilenceLimit);
            EXPECT_LE(m_questionAt, 20000u + SlotWatch::kSilenceLimit + 2000);
        } else {
            EXPECT_LE(m_ports.now, kKilledAt + 2000);
            EXPECT_EQ(m_block.AttachedCount(), 0);
            EXPECT_TRUE(m_ports.kills.empty());
        }
    }
}

// Killed in its preview pass, before its watch even began (a watch starts on the dialog's next
// look): it falls silent like a hung program, and its silence brings the restart question.
TEST_F(SlotWatchTest, AProgramKilledWhileMonitoredIsAskedAboutEvenIfItsWatchBeganAfter)
{
    m_ports.programRuns = false;
    m_slot.Store(SlotWord::Monitoring, 1);
    Script([](DWORD) { return false; }, 0, 1u << 30, [&](DWORD now) {
        if (m_questionAt || now >= 200000)
            m_shared.RequestStop(); });
    Run();
    EXPECT_GE(m_questionAt, SlotWatch::kSilenceLimit);
    EXPECT_LE(m_questionAt, SlotWatch::kSilenceLimit + 2000);
}

TEST_F(SlotWatchTest, TheLastWatchEndingLeavesTheWatchdogRunningForARegistrationNotYetTaken)
{
    m_block.Slot(2).Store(SlotWord::NewRegistration, 1);
    Script([](DWORD) { return false; }, 1u << 30, 3000);
    EXPECT_EQ(Run(), End::Closed);
    EXPECT_FALSE(m_shared.stopping);
    EXPECT_EQ(m_block.AttachedCount(), 1); // the dialog, which starts the new watch
}

} // namespace
