#pragma once

// The disc check of removable and CD-ROM drives, kept off the main thread: a drive that hangs (a
// dead mount, a disc that spins up for ever) must never stop a pass. A map's click asks for the
// check and goes on at once; each pass takes the answers that came in. The program remembers one
// volume serial: a disc other than the last one seen makes its drive read its contents again.
// Main thread only, but for the probes it starts.

#include "fslib/PlatformTypes.h"

#include "fslib/Forward.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

class zoltMediaCheck {
public:
    enum class State { Unchecked,
        Checking,
        Ready,
        NotReady };
    // Reads the volume serial of a drive root ("H:\"), as long as the drive takes; false when
    // no disc can be read.
    using Probe = std::function<bool(const std::string& root, DWORD& serial)>;
    // Runs a probe; by default on a thread of its own that is left to end whenever it does.
    using Runner = std::function<void(std::function<void()> probe)>;

    zoltMediaCheck();
    ~zoltMediaCheck();

    void SetProbe(Probe probe);
    void SetRunner(Runner runner);

    // For a removable or CD-ROM drive: starts its check unless one is still out, and answers
    // whether the drive may be read now (its last check found a disc). Any other drive is never
    // checked here: true when its root answers (a recent answer, or one within the bounded wait
    // of the tree's drive-root reading); a drive that does not is not ready.
    bool Request(CFileElement* drive);
    // Once a pass: a finished check makes its drive ready or not ready; a disc other than the
    // last one seen is remembered and its drive reads its contents again ('UpdC'). A check out
    // for longer than kPatience leaves its drive not ready (a later click starts no second
    // probe while it is still out). True when a drive was read again.
    bool Deliver();
    State StateOf(char driveLetter) const;
    // Forgets the serial seen and every drive's state (the checks still out answer to nobody).
    void Forget();

private:
    struct Answer;
    struct Check {
        LONG key = -1;
        DWORD started = 0;
        State state = State::Unchecked;
        bool ready = false;
        std::shared_ptr<Answer> out; // while a probe is running
    };

    Probe m_probe;
    Runner m_runner;
    DWORD m_lastSerial = 0;
    std::map<char, Check> m_checks;
};

zoltMediaCheck& TheMediaCheck();

// Placed below its users: how long a disc check may take before its drive counts as not ready.
inline constexpr DWORD kMediaCheckPatience = 2000;
