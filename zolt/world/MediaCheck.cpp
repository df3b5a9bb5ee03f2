/*
 * Checks the discs of removable and CD-ROM drives on threads of their own and hands the answers to
 * the main thread, pass by pass. Request starts one probe per drive letter and gives it a shared
 * Answer, which the worker fills under its mutex. Deliver copies the Answer out under the same
 * lock, drops it and sets the drive's state. The worker holds its own shared pointer, so an Answer
 * outlives a Forget. A probe that ends after Forget writes into an Answer that nobody reads.
 */
#include "zolt/world/MediaCheck.h"

#include "zolt/world/DatabaseManager.h"
#include "zolt/world/TimeUtil.h"

#include "zolt/common/DebugLog.h"

#include "fslib/tree/CommandCodes.h"
#include "fslib/tree/DriveRootFacts.h"
#include "fslib/tree/FileElement.h"

#include "platform/win32/Drives.h"
#include "platform/win32/Time.h"

#include <mutex>
#include <thread>

// Shared by one probe's worker and the main thread; done says the other fields are final.
struct zoltMediaCheck::Answer {
    std::mutex mutex;
    bool done = false;
    bool found = false;
    DWORD serial = 0;
};

namespace {

// Asks for the volume serial alone; a failed read, as with an empty drive, gives false.
bool ReadVolumeSerial(const std::string& root, DWORD& serial)
{
    return GetVolumeInformation(root.c_str(), nullptr, 0, &serial, nullptr, nullptr, nullptr, 0) != FALSE;
}

void RunOnItsOwnThread(std::function<void()> probe)
{
    // Detached, so a hung probe does not hold up the caller; its thread ends whenever the probe
    // returns.
    std::thread(std::move(probe)).detach();
}

// The drive table's type: asking the drive itself (a stat of its root) could hang.
bool IsDiscDrive(char letter)
{
    const auto drive = win32::FindDrive(letter);
    return drive && (drive->type == DRIVE_REMOVABLE || drive->type == DRIVE_CDROM);
}

char DriveLetterOfElement(CFileElement* drive)
{
    const CString path = drive->GetPath(true);
    if (path.GetLength() < 2 || path.GetAt(1) != ':')
        return 0;
    const char letter = path.GetAt(0);
    return letter >= 'a' && letter <= 'z' ? char(letter - 'a' + 'A') : letter;
}

}

zoltMediaCheck::zoltMediaCheck()
    : m_probe(ReadVolumeSerial)
    , m_runner(RunOnItsOwnThread)
{
}

zoltMediaCheck::~zoltMediaCheck() = default;

void zoltMediaCheck::SetProbe(Probe probe)
{
    // A null probe brings back the default, so m_probe is never empty.
    m_probe = probe ? std::move(probe) : Probe(ReadVolumeSerial);
}

void zoltMediaCheck::SetRunner(Runner runner)
{
    m_runner = runner ? std::move(runner) : Runner(RunOnItsOwnThread);
}

bool zoltMediaCheck::Request(CFileElement* drive)
{
    if (drive == nullptr)
        return false;
    const char letter = DriveLetterOfElement(drive);
    // A drive element with no letter in its path is taken as ready.
    if (letter == 0)
        return true;
    // Drives the table does not list as removable or CD-ROM start no thread; the drive-root check
    // answers for them.
    if (!IsDiscDrive(letter))
        return DriveRootAnswers(drive->GetPath(true));
    Check& check = m_checks[letter];
    // The key is refreshed on every request, so Deliver looks the element up by the newest key.
    check.key = drive->GetKey();
    // A probe still out is not started again; the answer given is the last finished check's.
    if (!check.out) {
        check.out = std::make_shared<Answer>();
        check.started = timeGetTime();
        check.state = State::Checking;
        const std::string root = std::string(1, letter) + ":\\";
        // The lambda takes its own copies of the probe, the answer and the root, so the worker
        // touches nothing of this object.
        m_runner([probe = m_probe, answer = check.out, root] {
            DWORD serial = 0;
            const bool found = probe(root, serial);
            std::lock_guard lock(answer->mutex);
            answer->found = found;
            answer->serial = serial;
            answer->done = true;
        });
    }
    // Only Deliver sets ready, so the first request for a drive answers false.
    return check.ready;
}

bool zoltMediaCheck::Deliver()
{
    bool readAgain = false;
    const DWORD now = timeGetTime();
    for (auto& [letter, check] : m_checks) {
        if (!check.out)
            continue;
        bool done = false;
        bool found = false;
        DWORD serial = 0;
        {
            std::lock_guard lock(check.out->mutex);
            done = check.out->done;
            found = check.out->found;
            serial = check.out->serial;
        }
        if (!done) {
            // A check still out after kMediaCheckPatience (2000 ms) turns NotReady once. Its probe
            // stays out, so a later request starts no second one.
            if (check.state == State::Checking && zolt::TimeReached(now, check.started + kMediaCheckPatience)) {
                DebugLog("\r\nThe disc in drive %c: does not answer", letter);
                check.state = State::NotReady;
                check.ready = false;
            }
            continue;
        }
        // Dropping the Answer lets the next Request start a new probe.
        check.out.reset();
        check.ready = found;
        check.state = found ? State::Ready : State::NotReady;
        // Only a found disc whose serial differs from the one program-wide last serial makes its
        // drive read again. A disc with that same serial in another drive does not.
        if (!found || serial == m_lastSerial)
            continue;
        m_lastSerial = serial;
        // The serial is kept even when no element has that key any more; then nothing is read
        // again.
        if (CFileElement* drive = zoltLookupElement(check.key)) {
            drive->Command(fslib::Cmd::Update, 0, 0);
            readAgain = true;
        }
    }
    return readAgain;
}

zoltMediaCheck::State zoltMediaCheck::StateOf(char driveLetter) const
{
    const auto found = m_checks.find(driveLetter);
    if (found != m_checks.end())
        return found->second.state;
    // Any drive whose root has not answered the reading of its name.
    return DriveRootIsNotAnswering(driveLetter) ? State::NotReady : State::Unchecked;
}

void zoltMediaCheck::Forget()
{
    m_lastSerial = 0;
    m_checks.clear();
}

zoltMediaCheck& TheMediaCheck()
{
    static zoltMediaCheck check;
    return check;
}
