#include "platform/ui/ModalEnd.h"

#include "platform/display/HostQuit.h"
#include "platform/display/Wakeup.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Windows.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace ui {
namespace {

struct RunningLoop {
    const ModalLoopScope* scope;
    HWND dialog;
    bool question;
};

struct ModalLoops {
    std::mutex mutex;
    std::vector<RunningLoop> running; // outermost first
    // While a request is held: how many of the outermost loops it leaves running.
    std::optional<std::size_t> keep;
    bool hostQuit { false };
    std::vector<HWND> closes;

    // The loops at and below the one whose dialog is `window` (with `asking`, also a question's).
    std::size_t Below(HWND window, bool asking) const
    {
        for (std::size_t i = running.size(); window != nullptr && i-- > 0;)
            if (running[i].dialog == window && (asking || !running[i].question))
                return i + 1;
        return 0;
    }
    void Hold(std::size_t below) { keep = keep ? std::min(*keep, below) : below; }
};

ModalLoops& Loops()
{
    static ModalLoops loops;
    return loops;
}

// A request held posts no message: the wait a loop may enter right after the event was read
// (the event read while the loop looked for messages) must still end, so the loop sees it.
void WakeTheLoopsWait()
{
    display::WakeDisplayWait();
}

} // namespace

ModalLoopScope::ModalLoopScope(HWND dialog, bool question)
{
    const std::lock_guard lock(Loops().mutex);
    Loops().running.push_back({ this, dialog, question });
}

ModalLoopScope::~ModalLoopScope()
{
    bool hostQuit = false;
    std::vector<HWND> closes;
    {
        ModalLoops& loops = Loops();
        const std::lock_guard lock(loops.mutex);
        std::erase_if(loops.running, [this](const RunningLoop& loop) { return loop.scope == this; });
        if (!loops.keep || loops.running.size() > *loops.keep)
            return;
        loops.keep.reset();
        hostQuit = std::exchange(loops.hostQuit, false);
        closes = std::exchange(loops.closes, {});
    }
    // Asked again rather than acted on here: the code that asked the question is still on the
    // stack and goes on with its answer first; the request then reaches the program's main window
    // as any request does (one made since, a start-up question's program included).
    if (hostQuit)
        display::AskHostQuit();
    for (HWND window : closes)
        if (IsWindow(window))
            PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
}

bool ModalLoopScope::EndAsked() const
{
    ModalLoops& loops = Loops();
    const std::lock_guard lock(loops.mutex);
    if (!loops.keep)
        return false;
    for (std::size_t i = *loops.keep; i < loops.running.size(); ++i)
        if (loops.running[i].scope == this)
            return true;
    return false;
}

bool HoldHostQuit(HWND target)
{
    ModalLoops& loops = Loops();
    const std::lock_guard lock(loops.mutex);
    const std::size_t below = loops.Below(target, false);
    if (loops.running.size() <= below)
        return false;
    loops.Hold(below);
    loops.hostQuit = true;
    WakeTheLoopsWait();
    return true;
}

bool HoldClose(HWND window, bool waitsBehind)
{
    ModalLoops& loops = Loops();
    const std::lock_guard lock(loops.mutex);
    const std::size_t below = loops.Below(window, true);
    if (loops.running.size() <= below)
        return false;
    const bool questionUp = std::any_of(loops.running.begin() + std::ptrdiff_t(below), loops.running.end(),
        [](const RunningLoop& loop) { return loop.dialog != nullptr; });
    if (questionUp && !waitsBehind)
        return false;
    loops.Hold(below);
    if (std::find(loops.closes.begin(), loops.closes.end(), window) == loops.closes.end())
        loops.closes.push_back(window);
    WakeTheLoopsWait();
    return true;
}

} // namespace ui
