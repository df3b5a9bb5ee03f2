/*
 * Watches each non-removable drive's scrapyard on a background thread and offers to empty any that
 * has grown too large against the drive's free space. The question has to be shown on the thread
 * that called Start. So the thread stores the drive root in the shared state, posts a private
 * message to a hidden window made by Start, and blocks on the condition variable until that
 * window's handler shows the box and stores the answer. The shared state is owned jointly by the
 * monitor, the thread and the window. Stop wakes every wait, joins the thread and then destroys
 * the window.
 */
#include "korrel/library/ScrapyardMonitor.h"

#include "korrel/library/ScrapyardEmptying.h"
#include "korrel/library/ScrapyardUse.h"
#include "korrel/panes/drive/DriveStatus.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/afx/AfxWin.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace korrel {

namespace {

// A private message; only PromptWindow reacts to it.
constexpr UINT kScrapyardQuestion = WM_USER + 0x35C;
// A drive is asked about when free / size is below this. For example, a 3 GB scrapyard with 25 GB
// free gives 8 and prompts, while 40 GB free gives 13 and does not.
constexpr ULONGLONG kScrapyardShare = 10;
constexpr const char* kScrapyardPromptText
    = "The scrapyard is Korrel's personal recycle bin, in \nthat anything you have just deleted, moved, or copied "
      "is \nplaced in there, just in case you change your mind and \nwould like to UNDO that action. Korrel monitors "
      "the \nScrapyard to make sure it doesn't get too big. \n\nKorrel has detected that the Scrapyard is greater "
      "\nthan 10% of the remaining free space. Do you wish to empty\nit on this drive?";

} // namespace

ULONGLONG ScrapyardDriveFreeSpace(const CString& root)
{
    return GetDriveFreeSpace(root.c_str());
}

void ScrapyardWatch::Walk(const Services& services)
{
    ForEachScrapyardDrive([&](const CString& root) {
        const std::optional<ULONGLONG> size = ReadScrapyardSizeFile(root);
        if (!size)
            return;
        const ULONGLONG free = services.freeSpace(root);
        // Not knowing the free space says nothing about the scrapyard's share of it.
        if (free == kUnknownFreeSpace)
            return;
        // An empty scrapyard divides by 1, so it prompts only when fewer than 10 bytes are free.
        const ULONGLONG divisor = *size != 0 ? *size : 1;
        if (free / divisor >= kScrapyardShare) {
            // One flag covers every drive: any drive under the share clears it, so the next drive
            // over the share is asked again.
            m_prompted = false;
            return;
        }
        if (m_prompted)
            return;
        // NotNow (busy, stopping, or the post failed) leaves the flag clear, so the next walk asks
        // again.
        if (services.ask(root) != ScrapyardAnswer::NotNow)
            m_prompted = true;
    });
}

ScrapyardAnswer ScrapyardMonitor::AskAndEmpty(const CString& root)
{
    // While a dialog or job holds the scrapyards, no box is shown; the walk will retry later.
    if (ScrapyardInUse::Active())
        return ScrapyardAnswer::NotNow;
    CWnd* main = AfxGetMainWnd();
    const HWND owner = main != nullptr ? main->GetSafeHwnd() : nullptr;
    // No is the default: a question nobody answers (the program ended with it up) empties nothing.
    if (::MessageBox(owner, kScrapyardPromptText, "Scrapyard", MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
        return ScrapyardAnswer::Kept;
    EmptyScrapyardOf(root);
    return ScrapyardAnswer::Emptied;
}

// What the monitor's thread and the main thread share: the question in hand and its answer.
struct ScrapyardMonitor::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    bool stopping { false };
    std::optional<CString> question;
    std::optional<ScrapyardAnswer> answer;
    unsigned walks { 0 };
    std::thread thread;
    HWND window { nullptr };
    // Set on the main thread while the question is up.
    bool answering { false };

    // On the monitor's thread: hands the question to the main thread and waits for its answer.
    ScrapyardAnswer Ask(const CString& root)
    {
        std::unique_lock lock(mutex);
        if (stopping)
            return ScrapyardAnswer::NotNow;
        question = root;
        answer.reset();
        // If the post fails, the question is withdrawn, so a late message cannot pick it up.
        if (!::PostMessage(window, kScrapyardQuestion, 0, 0)) {
            question.reset();
            return ScrapyardAnswer::NotNow;
        }
        // Waiting releases the mutex so that Answer can read the question. On stopping with no
        // answer yet, NotNow is returned.
        changed.wait(lock, [&] { return stopping || answer.has_value(); });
        question.reset();
        return answer.value_or(ScrapyardAnswer::NotNow);
    }

    // On the main thread.
    void Answer()
    {
        std::optional<CString> root;
        {
            std::lock_guard lock(mutex);
            // The root is copied and the lock released before the box is shown. The box runs a
            // modal loop during which the monitor thread and Stop both need the mutex, and Stop
            // run from inside that loop would otherwise block on a mutex its own thread holds.
            root = question;
        }
        // A message that arrives after Ask gave up finds no question and does nothing.
        if (!root)
            return;
        answering = true;
        const ScrapyardAnswer given = AskAndEmpty(*root);
        answering = false;
        std::lock_guard lock(mutex);
        answer = given;
        changed.notify_all();
    }
};

class ScrapyardMonitor::PromptWindow : public CWnd {
public:
    explicit PromptWindow(std::shared_ptr<Shared> shared)
        : m_shared(std::move(shared))
    {
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == kScrapyardQuestion) {
            // The shared part stays while the box is up, even if the monitor goes meanwhile.
            std::shared_ptr<Shared> shared = m_shared;
            shared->Answer();
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    std::shared_ptr<Shared> m_shared;
};

ScrapyardMonitor::ScrapyardMonitor(std::function<ULONGLONG(const CString& root)> freeSpace, DWORD interval)
    : m_freeSpace(std::move(freeSpace))
    , m_interval(interval)
    , m_shared(std::make_shared<Shared>())
{
}

ScrapyardMonitor::~ScrapyardMonitor()
{
    Stop();
}

bool ScrapyardMonitor::Start()
{
    if (Running())
        return true;
    // The window belongs to the calling thread, so that thread's message loop is the one that
    // shows the question.
    m_window = std::make_unique<PromptWindow>(m_shared);
    // A zero-sized popup without WS_VISIBLE; it exists only to receive the posted message.
    if (!m_window->CreateEx(0, AfxRegisterWndClass(0), "Scrapyard monitor", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr)) {
        m_window.reset();
        return false;
    }
    std::lock_guard lock(m_shared->mutex);
    m_shared->stopping = false;
    m_shared->window = m_window->GetSafeHwnd();
    m_shared->thread = std::thread([shared = m_shared, freeSpace = m_freeSpace, interval = m_interval] {
        ScrapyardWatch watch;
        ScrapyardWatch::Services services;
        services.freeSpace = freeSpace;
        // The reference capture holds because this lambda lives only inside the thread's body,
        // where `shared` is in scope.
        services.ask = [&](const CString& root) { return shared->Ask(root); };
        std::unique_lock lock(shared->mutex);
        while (!shared->stopping) {
            // The walk runs unlocked because Ask takes the mutex and waits on it.
            lock.unlock();
            watch.Walk(services);
            lock.lock();
            ++shared->walks;
            shared->changed.notify_all();
            // Sleeps `interval` milliseconds unless Stop wakes it first; an interval of 0 walks
            // again at once.
            shared->changed.wait_for(lock, std::chrono::milliseconds(interval), [&] { return shared->stopping; });
        }
    });
    return true;
}

void ScrapyardMonitor::Stop()
{
    // The thread is moved out under the lock and joined after the lock is released, since the
    // thread needs the mutex to see stopping and finish.
    std::thread thread;
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->stopping = true;
        m_shared->changed.notify_all();
        thread = std::move(m_shared->thread);
    }
    // Nothing to join when the monitor never started or is already stopped, so Stop may be called
    // more than once.
    if (thread.joinable())
        thread.join();
    if (m_window) {
        if (m_window->GetSafeHwnd() != nullptr)
            m_window->DestroyWindow();
        // Stopped from within the question (the program ending meanwhile): the window's handler
        // is still running below, so its object is left to the end of the program.
        if (m_shared->answering)
            static_cast<void>(m_window.release());
        // After a release this is a no-op on null.
        m_window.reset();
    }
}

bool ScrapyardMonitor::Running() const
{
    std::lock_guard lock(m_shared->mutex);
    // Stop sets stopping and moves the thread out, so either check alone reports false once Stop
    // has run.
    return m_shared->thread.joinable() && !m_shared->stopping;
}

unsigned ScrapyardMonitor::Walks() const
{
    std::lock_guard lock(m_shared->mutex);
    return m_shared->walks;
}

} // namespace korrel
