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

struct SendServices {
    // A warning box (exclamation, OK) with the caption.
    std::function<void(const char* caption, const CString& text)> warn;
    // The shell's "open" (tests record it).
    suite::ExecuteFunction execute;
    // Takes the started opener's process and waits for its answer in the background (the page's
    // OpenerWatch); without it the opener's answer is not asked for.
    std::function<void(HANDLE opener, const suite::LaunchTarget& target)> watchOpener;
    HWND owner { nullptr };
};

// The services of the running program: message boxes and the shell (the page adds its watch).
SendServices SystemSendServices(HWND owner);

enum class SendOutcome {
    AnswerMissing, // warned, nothing written
    WriteFailed, // warned, nothing opened
    Opened, // handed to the desktop's opener (whose failure, coming later, is told by TellNotOpened)
    NotOpened, // written, but nothing opens it: the user was told where it is
};

// `missing` is the first unanswered question, if any; `runs` builds the document.
SendOutcome SendDocument(SendKind kind, std::optional<MissingAnswer> missing, const std::function<DocumentRuns()>& runs,
    CRtfDocument& document, const SendServices& services);

// Tells the user that nothing on the desktop opened the written document, and where it is.
void TellNotOpened(const SendServices& services);

} // namespace feedback
