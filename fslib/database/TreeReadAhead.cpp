/*
 * Reads a root's tree on a worker thread and hands it to whichever thread calls Take, which
 * finishes the opening there. The constructor starts the thread, WaitFor waits for its end under
 * the mutex, Take joins it, and the destructor sets the stop flag and joins a thread whose read
 * was never taken.
 */
#include "fslib/PlatformTypes.h"

#include "fslib/database/TreeReadAhead.h"

#include "fslib/database/FileSystemRoot.h"

#include <system_error>

namespace fslib {

TreeReadAhead::TreeReadAhead(int kind, const CString& name)
    : m_kind(kind)
    , m_name(name)
{
    // The thread starts in the body, after every member it touches has been built.
    try {
        m_thread = std::thread([this] {
            auto read = std::unique_ptr<FileSystemRoot>(
                new FileSystemRoot(m_kind, m_name, FileSystemRoot::ReadOnly { &m_stop }));
            std::lock_guard lock(m_mutex);
            m_read = std::move(read);
            m_done = true;
            m_ended.notify_all();
        });
    } catch (const std::system_error&) {
        // No thread: Take makes the root on the taking thread.
        m_done = true;
    }
}

TreeReadAhead::~TreeReadAhead()
{
    m_stop.store(true);
    if (m_thread.joinable())
        m_thread.join();
}

bool TreeReadAhead::WaitFor(std::chrono::milliseconds wait)
{
    std::unique_lock lock(m_mutex);
    return m_ended.wait_for(lock, wait, [this] { return m_done; });
}

std::unique_ptr<FileSystemRoot> TreeReadAhead::Take()
{
    if (m_taken)
        return nullptr;
    m_taken = true;
    if (m_thread.joinable())
        m_thread.join();
    // Null only when no thread could start, so the root is made here instead.
    if (!m_read)
        return std::make_unique<FileSystemRoot>(m_kind, m_name);
    m_read->FinishOpening();
    return std::move(m_read);
}

} // namespace fslib
