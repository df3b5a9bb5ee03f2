// A program on the real screen that asks a question when the host tells it to end, for the tests
// that no such question keeps it. It tells through files in <folder> what happened:
//   running   once its main window is up and it waits
//   ready     once the question is up: the screen point "x y" of its button that is not the default
//   answer    the question's answer (6 Yes, 7 No)
//   saved     what its main window keeps on its way out, written as it closes
//   deleted   what a Yes to its question while it runs does
//   shutdown  after its loop, as a program's shutdown after its main window went
// It ends with 0 after its shutdown, 3 when a minute passes first.
//   tarvik_ui_question_helper on-close|at-start|asking <folder>
//     on-close  its main window asks "Save the changes?" (Yes the default) when told to close, and
//               keeps them (saved) on Yes
//     at-start  it asks "Start afresh?" (No the default) before its main window exists, as a start-up
//               question does; the main window then keeps what it has when told to close
//     asking    its main window, once up, asks "Delete the file?" (Yes the default), as a command
//               does, and deletes (deleted) on Yes; it keeps what it has when told to close

#include "platform/ui/testing/HelperWindow.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Windows.h"

#include <string>

namespace {

constexpr UINT kQuestionUp = WM_USER + 1;
constexpr UINT kAskNow = WM_USER + 2;
constexpr UINT_PTR kQuestionGiveUp = 1;

std::string g_questionFolder;
bool g_asksOnClose = false;

void TellQuestion(const char* name, const std::string& text = "ok")
{
    ui::test::WriteReadyFile(g_questionFolder + "/" + name, text);
}

// Says where the question's button is, from within the question's own loop once it is up.
LRESULT HeraldProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != kQuestionUp)
        return DefWindowProcA(window, message, wParam, lParam);
    RECT r {};
    GetWindowRect(GetDlgItem(GetActiveWindow(), static_cast<int>(wParam)), &r);
    TellQuestion("ready", std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2));
    return 0;
}

int Ask(HWND owner, const char* text, UINT type)
{
    static HWND herald = [] {
        WNDCLASSA wc {};
        wc.lpfnWndProc = HeraldProc;
        wc.lpszClassName = "QuestionHerald_class";
        RegisterClassA(&wc);
        return CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    }();
    PostMessageA(herald, kQuestionUp, (type & MB_DEFBUTTON2) ? IDYES : IDNO, 0);
    const int answer = MessageBoxA(owner, text, "Helper's question", type);
    TellQuestion("answer", std::to_string(answer));
    return answer;
}

LRESULT QuestionHelperProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_TIMER:
        if (wParam == kQuestionGiveUp)
            PostQuitMessage(3);
        return 0;
    case kAskNow:
        if (Ask(window, "Delete the file?", MB_YESNO | MB_ICONQUESTION) == IDYES)
            TellQuestion("deleted");
        return 0;
    case WM_CLOSE:
        if (!g_asksOnClose || Ask(window, "Save the changes before closing?", MB_YESNO | MB_ICONQUESTION) == IDYES)
            TellQuestion("saved");
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 64;
    const std::string mode = argv[1];
    g_questionFolder = argv[2];
    g_asksOnClose = mode == "on-close";
    WNDCLASSA wc {};
    wc.lpfnWndProc = QuestionHelperProc;
    wc.lpszClassName = "QuestionHelper_class";
    RegisterClassA(&wc);
    if (mode == "at-start")
        Ask(nullptr, "Start afresh?", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    HWND window = CreateWindowExA(0, wc.lpszClassName, "Question helper", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100,
        240, 160, nullptr, nullptr, nullptr, nullptr);
    if (window == nullptr)
        return 10;
    UpdateWindow(window);
    SetTimer(window, kQuestionGiveUp, 60000, nullptr);
    TellQuestion("running");
    if (mode == "asking")
        PostMessageA(window, kAskNow, 0, 0);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    if (msg.wParam == 0)
        TellQuestion("shutdown");
    return static_cast<int>(msg.wParam);
}
