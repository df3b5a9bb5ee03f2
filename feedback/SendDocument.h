#pragma once
// A page's send, after the page has read its controls: the check for a missing answer, the
// document written as "output.rtf" in the current folder, and the shell's "open" on it through the
// suite's launcher. Every way it can end is told to the user: a missing answer (named), a file
// that could not be written (then nothing is opened), a file that nothing on this desktop opens
// (then the user learns where it is).

#include "feedback/DocumentRuns.h"

#include "suite/launch/Launcher.h"

#include <functional>
#include <optional>

namespace feedback {

inline constexpr const char* kOutputDocument = "output.rtf";
// How long a send waits to learn whether the desktop's opener found a program for the document.
inline constexpr DWORD kOpenerWait = 3000;

struct SendServices {
    // A warning box (exclamation, OK) with the caption.
    std::function<void(const char* caption, const CString& text)> warn;
    // The shell's "open" (tests record it).
    suite::ExecuteFunction execute;
    // Waits for the opener at most kOpenerWait.
    std::function<void(HANDLE opener)> waitForOpener;
    HWND owner { nullptr };
};

// The services of the running program: message boxes, the shell, a bounded wait.
SendServices SystemSendServices(HWND owner);

enum class SendOutcome {
    AnswerMissing, // warned, nothing written
    WriteFailed, // warned, nothing opened
    Opened, // handed to the desktop's opener
    NotOpened, // written, but nothing opened it: the user was told where it is
};

// `missing` is the first unanswered question, if any; `runs` builds the document.
SendOutcome SendDocument(SendKind kind, std::optional<MissingAnswer> missing, const std::function<DocumentRuns()>& runs,
    CRtfDocument& document, const SendServices& services);

} // namespace feedback
