/*
 * Runs a folder listing on a background thread so that a caller can wait for it with a timeout and
 * leave a folder that never answers. Start makes the worker and its thread at first use, then
 * hands it the folder and marks it busy. Answered and WaitForAnswer read that busy flag under the
 * worker's mutex. GiveUp joins an idle thread or detaches one still listing, which then keeps its
 * shared worker alive.
 */
#include "pixmill/scan/FolderProbe.h"

#include "platform/win32/Files.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

struct FolderProbe::Worker {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable answered;
    std::optional<std::string> folder; // the listing asked for, until it is taken
    bool busy = false; // a listing is asked for or runs
    bool ending = false;
    std::thread thread;

    void Run(const Lister& lister)
    {
        std::unique_lock lock(mutex);
        while (true) {
            // Ending is checked first, so a folder still waiting when GiveUp runs is never listed.
            wake.wait(lock, [this] { return ending || folder.has_value(); });
            if (ending)
                return;
            std::string const asked = std::move(*folder);
            folder.reset();
            // Unlocked during the listing, so Answered, WaitForAnswer and GiveUp never block on a
            // slow folder.
            lock.unlock();
            lister(asked);
            lock.lock();
            busy = false;
            answered.notify_all();
        }
    }
};

FolderProbe::FolderProbe(Lister lister)
    : m_lister(std::move(lister))
{
}

FolderProbe::~FolderProbe()
{
    GiveUp();
}

void FolderProbe::Start(const std::string& folder)
{
    m_folder = folder;
    if (!m_worker) {
        m_worker = std::make_shared<Worker>();
        // The thread keeps its worker and lister alive: it may outlive the probe.
        m_worker->thread = std::thread([worker = m_worker, lister = m_lister] { worker->Run(lister); });
    }
    std::lock_guard lock(m_worker->mutex);
    m_worker->folder = folder;
    // Set under the lock before the thread takes the folder, so Answered is false right after
    // Start.
    m_worker->busy = true;
    m_worker->wake.notify_one();
}

bool FolderProbe::Answered() const
{
    // No worker means nothing was asked, which counts as answered.
    if (!m_worker)
        return true;
    std::lock_guard lock(m_worker->mutex);
    return !m_worker->busy;
}

bool FolderProbe::WaitForAnswer(unsigned milliseconds)
{
    if (!m_worker)
        return true;
    std::unique_lock lock(m_worker->mutex);
    // Returns false when the busy flag is still set after the timeout; with 0 ms it only checks.
    return m_worker->answered.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return !m_worker->busy; });
}

void FolderProbe::GiveUp()
{
    if (!m_worker)
        return;
    bool idle = false;
    {
        std::lock_guard lock(m_worker->mutex);
        m_worker->ending = true;
        idle = !m_worker->busy;
        m_worker->wake.notify_one();
    }
    // An idle thread ends at once; one held by a folder ends whenever the folder answers.
    if (idle)
        m_worker->thread.join();
    else
        m_worker->thread.detach();
    // A later Start makes a fresh worker and thread.
    m_worker.reset();
}

void FolderProbe::ListFolder(const std::string& folder)
{
    WIN32_FIND_DATA entry {};
    // The callback turns down every entry; only that the folder's listing returns matters.
    HANDLE const listing = ::FindFirstFileWanted((folder + "*.*").c_str(), &entry, [](const WIN32_FIND_DATA&) { return false; });
    if (listing != INVALID_HANDLE_VALUE)
        ::FindClose(listing);
}
