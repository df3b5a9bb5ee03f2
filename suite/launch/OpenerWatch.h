#pragma once
// The desktop's opener of a document answers late (it looks for a program first, and gives up only
// after seconds): its answer is waited for in the background, so the program stays live, and the
// window learns of it by a message.

#include "suite/launch/Launcher.h"

#include "platform/win32/Types.h"

#include <mutex>
#include <thread>
#include <vector>

namespace suite {

class OpenerWatch {
public:
    OpenerWatch() = default;
    // Stops waiting for openers still running; their answers are not told.
    ~OpenerWatch();
    OpenerWatch(const OpenerWatch&) = delete;
    OpenerWatch& operator=(const OpenerWatch&) = delete;

    // Takes the opener's process (and closes it). When it ends, `message` is posted to `window`
    // with wParam 1 when it found no program for the document, 0 when it did.
    void Watch(HANDLE opener, const LaunchTarget& target, HWND window, UINT message);

private:
    std::mutex m_mutex;
    std::vector<std::jthread> m_waits;
};

} // namespace suite
