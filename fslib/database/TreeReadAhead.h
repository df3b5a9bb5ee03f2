#pragma once

// A root's database read into its tree on a thread of its own, while the program goes on with
// what needs no tree (its display, its first questions). The reading thread tells the host nothing
// and changes nothing on disk: what follows a read (a damaged file set aside and told, the first
// root's tables, the user folder's scan) is done by Take, on the thread that takes the root, as a
// root made there does it. A read not taken is stopped and its tree dropped unsaved.

#include "fslib/PlatformTypes.h"

#include "platform/core/CString.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "fslib/Forward.h"

class FileSystemRoot;

namespace fslib {

class TreeReadAhead {
public:
    // Starts reading "<name>.zydb" for a root of `kind` (as FileSystemRoot(kind, name)). The name
    // is taken from the current folder, which stays as it is until the root is taken.
    TreeReadAhead(int kind, const CString& name);
    // Stops a read not taken and waits for its thread.
    ~TreeReadAhead();
    TreeReadAhead(const TreeReadAhead&) = delete;
    TreeReadAhead& operator=(const TreeReadAhead&) = delete;

    int Kind() const { return m_kind; }
    const CString& Name() const { return m_name; }
    // Whether the read has ended, waiting at most `wait` for it.
    bool WaitFor(std::chrono::milliseconds wait);
    // The root made as FileSystemRoot(kind, name) makes it, once the read has ended; nothing after
    // the first call.
    std::unique_ptr<FileSystemRoot> Take();

private:
    int m_kind;
    CString m_name;
    std::atomic<bool> m_stop { false };
    std::unique_ptr<FileSystemRoot> m_read;
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_done = false;
    bool m_taken = false;
    std::thread m_thread;
};

} // namespace fslib
