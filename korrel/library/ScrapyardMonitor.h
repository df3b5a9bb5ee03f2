#pragma once

// The scrapyard monitor: every five seconds it compares each non-removable drive's scrapyard with
// the drive's free space and, when the scrapyard has grown past a tenth of it, offers once to
// empty it. One flag serves all drives: after a prompt no other drive is asked about until some
// drive's scrapyard is small enough again.
//
// The walk runs on a thread of its own. The question and the emptying run on the main thread,
// which also runs the file operations and their undo, so the two never overlap; while an
// operation waits for the user (ScrapyardInUse) the question waits for a later walk.
//
// Wiring: the main frame makes one monitor when it is created and calls Start() (on the main
// thread); Stop() before the frame goes, or the monitor's destructor, ends the thread.

#include "platform/core/CString.h"
#include "platform/win32/Types.h"

#include <functional>
#include <memory>

namespace korrel {

inline constexpr DWORD kScrapyardCheckInterval = 5000;
// A drive's free space when it cannot be told.
inline constexpr ULONGLONG kUnknownFreeSpace = ~ULONGLONG(0);

enum class ScrapyardAnswer {
    Emptied,
    Kept,
    NotNow, // asked nobody: an operation was waiting for the user
};

// The free bytes of a drive root (the drive pane's question); kUnknownFreeSpace when the system
// cannot say.
ULONGLONG ScrapyardDriveFreeSpace(const CString& root);

// One walk over the drives, with what it needs of the world given.
class ScrapyardWatch {
public:
    struct Services {
        std::function<ULONGLONG(const CString& root)> freeSpace { ScrapyardDriveFreeSpace };
        // Asks about the scrapyard of the root and empties it on Yes.
        std::function<ScrapyardAnswer(const CString& root)> ask;
    };

    void Walk(const Services& services);
    bool Prompted() const { return m_prompted; }

private:
    bool m_prompted { false };
};

class ScrapyardMonitor {
public:
    explicit ScrapyardMonitor(std::function<ULONGLONG(const CString& root)> freeSpace = ScrapyardDriveFreeSpace,
        DWORD interval = kScrapyardCheckInterval);
    ~ScrapyardMonitor();
    ScrapyardMonitor(const ScrapyardMonitor&) = delete;
    ScrapyardMonitor& operator=(const ScrapyardMonitor&) = delete;

    // Starts the walks (the first at once); call on the main thread. False when it cannot.
    bool Start();
    void Stop();
    bool Running() const;
    // The walks done so far.
    unsigned Walks() const;

    // The question as the main thread asks it (the box with no owner but the main window), and
    // the emptying on Yes.
    static ScrapyardAnswer AskAndEmpty(const CString& root);

private:
    struct Shared;
    class PromptWindow;

    std::function<ULONGLONG(const CString& root)> m_freeSpace;
    DWORD m_interval;
    std::shared_ptr<Shared> m_shared;
    std::unique_ptr<PromptWindow> m_window;
};

} // namespace korrel
