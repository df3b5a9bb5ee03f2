#pragma once

// For tests: drives whose roots do not answer (dead network mounts). The readings of the held
// drives are kept instead of run, until the test lets one answer; other drives answer at once.

#include "fslib/tree/DriveRootFacts.h"

#include "platform/win32/Time.h"

#include <atomic>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace fslib::testing {

// A clock that moves 100 ms each time it is read: a wait that is not bounded by it never ends.
inline std::function<DWORD()> MovingClock(std::atomic<DWORD>& now)
{
    return [&now] { return now.fetch_add(100) + 100; };
}

// Drive roots read on the asking thread, for tests on a machine that may start a reading thread
// later than the tree's bounded wait (the drive would count as not answering).
inline void ReadDriveRootsOnTheAskingThread()
{
    SetDriveRootRunner([](char, std::function<void()> reading) { reading(); });
}

class HeldDriveRoots {
public:
    // `letters`: the drives that do not answer; empty holds every drive.
    explicit HeldDriveRoots(std::string letters = {})
        : m_letters(std::move(letters))
    {
        SetDriveRootRunner([this](char letter, std::function<void()> reading) {
            if (m_letters.empty() || m_letters.find(letter) != std::string::npos)
                m_held.push_back(std::move(reading));
            else
                reading();
        });
    }
    ~HeldDriveRoots() { SetDriveRootRunner(nullptr); }
    HeldDriveRoots(const HeldDriveRoots&) = delete;
    HeldDriveRoots& operator=(const HeldDriveRoots&) = delete;

    std::size_t Count() const { return m_held.size(); }
    // The first held reading ends now (the drive answers).
    void AnswerFirst() { m_held.front()(); }

private:
    std::string m_letters;
    std::vector<std::function<void()>> m_held;
};

// Held drive roots under a moving clock, both given back when it goes.
class HeldDriveRootsOnAMovingClock : public HeldDriveRoots {
public:
    explicit HeldDriveRootsOnAMovingClock(std::string letters = {})
        : HeldDriveRoots(std::move(letters))
    {
        SetTimeSource(MovingClock(m_now));
    }
    ~HeldDriveRootsOnAMovingClock() { SetTimeSource(nullptr); }

    // The clock's time, without moving it.
    DWORD Now() const { return m_now.load(); }

private:
    std::atomic<DWORD> m_now { 0 };
};

} // namespace fslib::testing
