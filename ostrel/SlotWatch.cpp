#include "ostrel/SlotWatch.h"

#include "ostrel/ProcessControl.h"

#include <algorithm>
#include <cctype>

using suite::SlotWord;

namespace {

bool EqualsIgnoringCaseAscii(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

} // namespace

SlotWatch::SlotWatch(suite::WatchdogBlock& block, int slot, WatchdogShared& shared, WatchPorts& ports)
    : m_block(block)
    , m_slot(block.Slot(slot))
    , m_shared(shared)
    , m_ports(ports)
{
}

SlotWatch::End SlotWatch::Run()
{
    m_block.AddAttached(1);
    TakeRegistration();
    End const end = Watch();
    if (end != End::Closed)
        return end;
    m_shared.questionPending = false;
    m_slot.Store(SlotWord::Closed, 0);
    if (m_block.AddAttached(-1) == 1 && !RegistrationPending()) {
        m_block.SetAttachedCount(0);
        m_shared.RequestStop();
        return End::LastWatch;
    }
    // Other watches go on, or a program registered while this last one ended: the dialog starts
    // its watch.
    return End::Closed;
}

void SlotWatch::TakeRegistration()
{
    // The monitoring switch is the program's: it registers with it off, and one that registers
    // again because its watchdog died may be in its preview pass.
    m_slot.Store(SlotWord::Closed, 0);
    m_slot.Store(SlotWord::Heartbeat, 1);
    m_process = m_ports.IdentifyProgram(DWORD(m_slot.Load(SlotWord::ProcessId)), m_slot.Program());
}

bool SlotWatch::RegistrationPending() const
{
    for (int slot = 0; slot < suite::kWatchdogSlotCount; ++slot) {
        if (m_block.Slot(slot).Load(SlotWord::NewRegistration) != 0)
            return true;
    }
    return false;
}

std::optional<win32::ProcessIdentity> SlotWatch::RegisteredProcess()
{
    // Not found when the registration was taken (its file was being replaced at that moment, say):
    // looked for again.
    if (!m_process)
        m_process = m_ports.IdentifyProgram(DWORD(m_slot.Load(SlotWord::ProcessId)), m_slot.Program());
    return m_process;
}

bool SlotWatch::RegisteredProgramRuns()
{
    std::optional<win32::ProcessIdentity> const process = RegisteredProcess();
    return process && m_ports.ProcessLives(*process);
}

SlotWatch::End SlotWatch::Watch()
{
    bool active = true;
    while (!Stopping()) {
        // The program registered again on this slot (it was started again): this watch is its.
        if (m_slot.Replace(SlotWord::NewRegistration, 1, 0)) {
            TakeRegistration();
            active = true;
        }
        // A program that ended without closing its slot (killed) outside a watched stretch is not
        // waited for: nothing would ever end the watch, and a new copy would find it attached to a
        // dead program. One that died while it was watched falls silent, and its silence is what
        // restarts it, whether this watch began before its end or after.
        if (m_slot.Load(SlotWord::Closed) == 1
            || (m_slot.Load(SlotWord::Monitoring) == 0 && !RegisteredProgramRuns()))
            active = false;
        if (active) {
            while (!Stopping() && m_slot.Load(SlotWord::Monitoring) != 0) {
                if (WatchBeats() != Silence::TimedOut)
                    continue;
                Outcome const outcome = TimeOut();
                if (outcome == Outcome::Stopped)
                    return End::Stopped;
                if (outcome == Outcome::LastWatcherRestart)
                    return End::LastWatcherRestart;
            }
        }
        if (Stopping())
            break;
        m_ports.Sleep(kCountStep);
        if (!active && m_slot.Load(SlotWord::NewRegistration) == 0)
            return End::Closed;
    }
    return End::Stopped;
}

SlotWatch::Silence SlotWatch::WatchBeats()
{
    std::int32_t const beat = m_slot.Load(SlotWord::Heartbeat);
    if (beat == suite::kHeartbeatBusy) {
        // Asking its user: no time is counted however long that takes.
        m_ports.Sleep(kBusyRecheck);
        return Silence::Beating;
    }
    if (beat != 0) {
        m_slot.Replace(SlotWord::Heartbeat, beat, 0);
        return Silence::Beating;
    }
    DWORD const start = m_ports.Now();
    while (!Stopping()) {
        m_ports.Sleep(kCountStep);
        if (m_slot.Load(SlotWord::Heartbeat) != 0 || m_slot.Load(SlotWord::Monitoring) == 0)
            return Silence::Beating;
        if (DWORD(m_ports.Now() - start) >= kSilenceLimit)
            return Silence::TimedOut;
    }
    return Silence::Stopped;
}

SlotWatch::Outcome SlotWatch::TimeOut()
{
    std::int32_t const flags = m_slot.Load(SlotWord::Flags);
    std::string const title = m_slot.Title();
    std::string const program = m_slot.Program();
    m_shared.SetQuestionTitle(title);
    if ((flags & suite::kKeepMatchTextKillOnce) == 0)
        m_shared.SetMatchText(m_ports.WindowTitle(DWORD(m_slot.Load(SlotWord::Window))));
    m_shared.watchingPreviewGenerator = EqualsIgnoringCaseAscii(m_shared.MatchText(), kPreviewGeneratorTitle);
    bool const ask = (flags & suite::kRestartWithoutAsking) == 0;
    if (ask)
        m_shared.questionPending = true;
    m_slot.Store(SlotWord::Closed, 1);
    m_shared.restartAnswer = false;
    if (!ask)
        return Restart(flags, title, program);

    while (!Stopping()) {
        m_ports.Sleep(kAnswerPoll);
        if (Stopping())
            break;
        if (m_slot.Load(SlotWord::Heartbeat) != 0) {
            // The program came back.
            m_shared.questionPending = false;
            return Outcome::WatchAgain;
        }
        if (m_shared.waitAnswer.exchange(false)) {
            m_shared.questionPending = false;
            return Outcome::WatchAgain;
        }
        if (m_shared.restartAnswer.exchange(false))
            return Restart(flags, title, program);
    }
    return Outcome::Stopped;
}

bool SlotWatch::EndProgram(const win32::ProcessIdentity& process, std::int32_t flags)
{
    std::string const matchText = m_shared.MatchText();
    DWORD const start = m_ports.Now();
    bool killed = false;
    while (!Stopping()) {
        HWND const found = m_ports.FindWatchedWindow(matchText, process.id);
        if (found == nullptr)
            break;
        m_ports.KillWatchedProcess(process, found, true);
        killed = true;
        if ((flags & suite::kKeepMatchTextKillOnce) != 0 || DWORD(m_ports.Now() - start) >= kKillLimit)
            break;
        m_ports.Sleep(kKillRetry);
    }
    // Its window was not found (its title changed, or it lost it), but the process is still the
    // program's: it is ended all the same, or a copy started now would only hand over to it.
    if (!killed && !Stopping() && m_ports.ProcessLives(process))
        m_ports.KillWatchedProcess(process, nullptr, true);
    return Stopping() || m_ports.WaitUntilGone(process);
}

SlotWatch::Outcome SlotWatch::Restart(std::int32_t flags, const std::string& title, const std::string& program)
{
    m_shared.questionPending = false;
    auto const known = SuiteProgramPath(program);
    std::optional<win32::ProcessIdentity> const process = known ? RegisteredProcess() : std::nullopt;
    bool const ended = !process || EndProgram(*process, flags);
    if (Stopping())
        return Outcome::Stopped;
    m_ports.Beep();
    m_ports.Beep();
    std::string const caption = title + " not Responding";
    if (!ended) {
        // A copy started beside it would only hand over to the hung one and end.
        m_ports.ShowNotice(title + " could not be ended, so it was not started again.\n\nEnd it yourself (process "
                + std::to_string(process->id) + "), then start it again.",
            caption);
        if (Stopping())
            return Outcome::Stopped;
        m_slot.Store(SlotWord::Monitoring, 0);
        m_slot.Store(SlotWord::Heartbeat, 1);
        return Outcome::Restarted;
    }
    m_ports.ShowNotice("ReStarting...", caption);
    if (Stopping())
        return Outcome::Stopped;
    bool const lastWatcher = m_block.AttachedCount() == 2;
    if (lastWatcher) {
        // The block is let go before the program starts again, so that it finds no watchdog
        // attached and starts a new one.
        m_shared.RequestStop();
        m_block.SetAttachedCount(0);
        m_programToStart = known.value_or(std::string());
        return Outcome::LastWatcherRestart;
    }
    if (known)
        m_ports.Launch(*known);
    m_slot.Store(SlotWord::Monitoring, 0);
    m_slot.Store(SlotWord::Heartbeat, 1);
    return Outcome::Restarted;
}
