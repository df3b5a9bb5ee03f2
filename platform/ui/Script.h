#pragma once
// What tests use to drive the window system: answers for message boxes and dialogs, and a hook
// that runs whenever a message loop has nothing left to do (to move a fake clock on, or to feed
// the headless display).

#include "platform/ui/WinUser.h"

#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

struct ModalRequest {
    enum class Kind { MessageBox,
        Dialog };
    Kind kind { Kind::MessageBox };
    HWND window { nullptr }; // the box or dialog
    HWND owner { nullptr };
    int templateId { 0 }; // dialogs from a template
    std::string text; // message boxes
    std::string caption;
    UINT type { 0 }; // message boxes: the MB_ flags
};

// Asked when a modal loop starts (after the dialog is set up): an answer is the id of the button
// to press (its WM_COMMAND goes to the box or dialog first thing); nothing lets the loop run on
// real or scripted input. Responders are per process and may be called from any thread.
using ModalResponder = std::function<std::optional<int>(const ModalRequest&)>;
void SetModalResponder(ModalResponder responder);

// Answers the next modal loops in order, and keeps what each asked. Once the answers run out,
// loops run on input. Installs itself as the responder for its lifetime.
class ScriptedAnswers {
public:
    ScriptedAnswers(std::initializer_list<int> answers);
    ~ScriptedAnswers();
    ScriptedAnswers(const ScriptedAnswers&) = delete;
    ScriptedAnswers& operator=(const ScriptedAnswers&) = delete;

    void Add(int answer);
    std::size_t Remaining() const;
    std::vector<ModalRequest> Asked() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

// Called by a message loop of any thread when it is about to wait for input.
void SetIdleHook(std::function<void()> hook);

// Without a responder's answer, a modal loop on the headless display that sees no input for this
// long (real time) ends as if cancelled, with a line on stderr, so that an unattended run never
// hangs. 0 waits for ever. Default 5000 ms.
void SetUnansweredTimeout(DWORD milliseconds);

} // namespace ui
