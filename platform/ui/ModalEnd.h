#pragma once
// A request to end the program (the host's: SIGTERM, SIGINT, the X server gone) or a desktop's close
// of a window waiting behind a question, while modal loops run above the window it is for, is held:
// each of those loops, and any loop started above them before they have unwound, ends with its
// answer that does nothing (Cancel, else No). Nothing the person did not confirm is done. Once they
// have returned, and with them the code that asked, the request is carried out. A program whose own
// window is a modal dialog (no owner, no message box) hears the request in that dialog as before.

#include "platform/ui/WinUser.h"

namespace ui {

// Marks one running modal loop for its lifetime; the last of the loops a held request waits for
// hands it out as it goes.
class ModalLoopScope {
public:
    // `dialog`: the box or dialog the loop runs, none for a drag's or a menu's. `question`: it asks
    // the user something (a message box, a dialog with an owner) rather than standing for the program.
    explicit ModalLoopScope(HWND dialog = nullptr, bool question = true);
    ~ModalLoopScope();
    ModalLoopScope(const ModalLoopScope&) = delete;
    ModalLoopScope& operator=(const ModalLoopScope&) = delete;

    // True while a request held waits for this loop to end: it ends with its answer that does nothing.
    bool EndAsked() const;
};

// Holds the host's request to end, addressed to the program's main window `target`, while loops run
// above it: true when held.
bool HoldHostQuit(HWND target);
// Holds a desktop's close of `window` while loops run above it; while a question is up, only for a
// window waiting behind it (`waitsBehind`: disabled by it). True when held.
bool HoldClose(HWND window, bool waitsBehind);

} // namespace ui
