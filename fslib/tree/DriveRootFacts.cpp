/*
 * Reads a drive root's type, attributes and label through a runner, by default a detached thread,
 * and waits for it a bounded time. One shared set of readings, under one mutex, keeps three
 * things: per letter, a reading that outlived its wait and the last answer with the host folder it
 * came from, plus a generation count. ReadDriveRootFacts starts no second reading while one is
 * still out. A reading that runs out of time is parked and forgets the letter's last answer.
 * DriveRootAnswers and DriveTypeOfRoot check for a parked reading first, then for a recent answer,
 * and only then read again. SetDriveRootRunner swaps the runner and raises the generation, so
 * readings already running record nothing.
 */
#include "fslib/tree/DriveRootFacts.h"

#include "platform/win32/Drives.h"
#include "platform/win32/Time.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace {

// Shared between the waiting caller and the reading, so the reading may end after the caller has
// gone; done and facts are guarded by its own mutex.
struct DriveRootAnswer {
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
    DriveRootFacts facts;
};

// The thread is detached, so a reading that hangs blocks neither the caller nor anyone who would
// join it.
void RunDriveRootReadingOnItsOwnThread(char, std::function<void()> reading)
{
    std::thread(std::move(reading)).detach();
}

// The last answer of a drive, for the host folder the drive table gave it then.
struct DriveRootKnown {
    // Milliseconds from timeGetTime, compared wrap-safely with DriveRootTimeReached.
    DWORD answeredAt = 0;
    std::string hostRoot;
    DriveRootFacts facts;
};

struct DriveRootReadings {
    std::mutex mutex;
    DriveRootRunner runner = RunDriveRootReadingOnItsOwnThread;
    // Readings that outlived their wait, by drive letter.
    std::map<char, std::shared_ptr<DriveRootAnswer>> out;
    std::map<char, DriveRootKnown> known;
    // A new runner starts a new count: readings started before it tell nobody what they found.
    unsigned generation = 0;
};

DriveRootReadings& TheDriveRootReadings()
{
    // Built on first use.
    static DriveRootReadings readings;
    return readings;
}

// Answers 0 for a path without "X:" at its start, and raises only a–z; for example "d:\x" gives
// 'D'.
char UpperDriveLetter(const CString& root)
{
    if (root.GetLength() < 2 || root.GetAt(1) != ':')
        return 0;
    const char letter = root.GetAt(0);
    return letter >= 'a' && letter <= 'z' ? char(letter - 'a' + 'A') : letter;
}

DriveRootFacts ReadDriveRootFactsHere(const CString& root)
{
    DriveRootFacts facts;
    facts.type = ::GetDriveType(root);
    if (facts.type == DRIVE_REMOVABLE)
        return facts; // a removable drive is not woken for its label
    facts.attributes = ::GetFileAttributes(root);
    char buffer[256] = {};
    facts.labelRead = ::GetVolumeInformation(root, buffer, sizeof buffer, nullptr, nullptr, nullptr, nullptr, 0) != FALSE;
    if (facts.labelRead)
        facts.label = buffer;
    return facts;
}

bool DriveRootTimeReached(DWORD now, DWORD when)
{
    // The unsigned difference is read as signed, so it holds across the counter's wrap. For
    // example, now 5 and when 0xFFFFFFF0 give 21, which means the time is reached.
    return static_cast<LONG>(now - when) >= 0;
}

std::string DriveHostRoot(char letter)
{
    const auto drive = win32::FindDrive(letter);
    // An empty host folder when the drive table has no such letter.
    return drive ? drive->hostRoot : std::string();
}

void RememberDriveRootAnswer(char letter, unsigned generation, const DriveRootFacts& facts)
{
    DriveRootReadings& readings = TheDriveRootReadings();
    std::lock_guard lock(readings.mutex);
    // A reading started under an older runner leaves known untouched.
    if (generation == readings.generation)
        readings.known[letter] = DriveRootKnown { timeGetTime(), DriveHostRoot(letter), facts };
}

// The facts of the drive's last answer while it still vouches for the drive: recent, for the
// same host folder, and no reading out since.
std::optional<DriveRootFacts> RecentDriveRootFacts(char letter)
{
    DriveRootReadings& readings = TheDriveRootReadings();
    // Read before the lock is taken, so the drive table is not consulted under the readings'
    // mutex.
    const std::string hostRoot = DriveHostRoot(letter);
    std::lock_guard lock(readings.mutex);
    const auto found = readings.known.find(letter);
    // An answer given at 1000 ms no longer vouches for the drive from 6000 ms on.
    if (found == readings.known.end() || found->second.hostRoot != hostRoot
        || DriveRootTimeReached(timeGetTime(), found->second.answeredAt + kDriveRootKnownFor))
        return std::nullopt;
    return found->second.facts;
}

CString DriveRootOf(char letter)
{
    // For example 'D' gives "D:\".
    return CString(std::string { letter, ':', '\\' }.c_str());
}

}

std::optional<DriveRootFacts> ReadDriveRootFacts(const CString& root)
{
    const char letter = UpperDriveLetter(root);
    DriveRootReadings& readings = TheDriveRootReadings();
    DriveRootRunner runner;
    unsigned generation = 0;
    {
        std::lock_guard lock(readings.mutex);
        // A parked reading that is still running answers nothing at once, without waiting. One
        // that has finished is dropped, and a fresh reading starts.
        if (const auto found = readings.out.find(letter); found != readings.out.end()) {
            std::lock_guard answerLock(found->second->mutex);
            if (!found->second->done)
                return std::nullopt;
            readings.out.erase(found);
        }
        // Copied out under the lock so the runner is called without it. A runner that reads at
        // once reaches RememberDriveRootAnswer, which takes the same mutex.
        runner = readings.runner;
        generation = readings.generation;
    }
    auto answer = std::make_shared<DriveRootAnswer>();
    const std::string rootText(root.view());
    // The root goes in as a std::string copy, and the answer as a shared_ptr, so both outlive this
    // call.
    runner(letter, [answer, rootText, letter, generation] {
        DriveRootFacts facts = ReadDriveRootFactsHere(CString(rootText.c_str()));
        // Recorded in known before done is set, so a caller who wakes finds it there.
        RememberDriveRootAnswer(letter, generation, facts);
        std::lock_guard lock(answer->mutex);
        answer->facts = std::move(facts);
        answer->done = true;
        answer->answered.notify_all();
    });
    const DWORD deadline = timeGetTime() + kDriveRootPatience;
    std::unique_lock lock(answer->mutex);
    // The clock is read between short waits so that a test's clock bounds the wait too.
    while (!answer->done && !DriveRootTimeReached(timeGetTime(), deadline))
        answer->answered.wait_for(lock, std::chrono::milliseconds(10));
    if (answer->done)
        return std::move(answer->facts);
    // The answer's lock is dropped before the readings' mutex is taken, which keeps the order
    // readings-then-answer used elsewhere.
    lock.unlock();
    std::lock_guard readingsLock(readings.mutex);
    readings.out[letter] = answer;
    // The earlier answer no longer vouches for a drive whose reading hangs.
    readings.known.erase(letter);
    return std::nullopt;
}

bool DriveRootIsNotAnswering(char driveLetter)
{
    DriveRootReadings& readings = TheDriveRootReadings();
    std::lock_guard lock(readings.mutex);
    const auto found = readings.out.find(driveLetter);
    if (found == readings.out.end())
        return false;
    std::lock_guard answerLock(found->second->mutex);
    // A reading that finished stays parked until the next ReadDriveRootFacts drops it.
    return !found->second->done;
}

bool DriveRootAnswers(const CString& path)
{
    const char letter = UpperDriveLetter(path);
    // A path on no drive may always be read.
    if (letter == 0)
        return true;
    if (DriveRootIsNotAnswering(letter))
        return false;
    return RecentDriveRootFacts(letter) || ReadDriveRootFacts(DriveRootOf(letter));
}

UINT DriveTypeOfRoot(const CString& path)
{
    const char letter = UpperDriveLetter(path);
    if (letter == 0 || DriveRootIsNotAnswering(letter))
        return DRIVE_NO_ROOT_DIR;
    auto facts = RecentDriveRootFacts(letter);
    if (!facts)
        facts = ReadDriveRootFacts(DriveRootOf(letter));
    return facts ? facts->type : DRIVE_NO_ROOT_DIR;
}

void SetDriveRootRunner(DriveRootRunner runner)
{
    DriveRootReadings& readings = TheDriveRootReadings();
    std::lock_guard lock(readings.mutex);
    // An empty runner restores the default; the increment makes readings still running discard
    // their answers.
    readings.runner = runner ? std::move(runner) : DriveRootRunner(RunDriveRootReadingOnItsOwnThread);
    readings.out.clear();
    readings.known.clear();
    ++readings.generation;
}
