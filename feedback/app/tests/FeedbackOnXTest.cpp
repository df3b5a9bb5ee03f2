// The Feedback dialog on a virtual X server, run modally as the program runs it, with keys, text and
// the pointer sent through the X server as a person's devices send them: closing with typed answers
// asks first (Escape, the close box, the desktop's Alt+F4 under a window manager), and closes at
// once with nothing typed, and No gives the field back with its caret where it was; Tab brings each
// field into sight, goes through the page shown, and a missing answer's warning leaves the focus in
// the field it names; what is typed comes back from the report as typed.
#include "feedback/app/FeedbackDlg.h"
#include "feedback/tests/RtfReader.h"

#include "suite/resources/ResourceScript.h"

#include "testkit/TempFolder.h"
#include "testkit/VirtualScreen.h"
#include "testkit/XInput.h"

#include "platform/display/Display.h"
#include "platform/display/Headless.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Script.h"
#include "platform/ui/Windows.h"
#include "platform/win32/Drives.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Process.h"
#include "platform/win32/testing/TempDrive.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <utility>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// One virtual server for the whole binary: the process's display is opened on it once.
testkit::TempFolder* g_folder = nullptr;
testkit::VirtualServer* g_server = nullptr;
bool g_displayOpen = false;

class VirtualServerEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (!testkit::OnPath("Xvfb"))
            return;
        g_folder = new testkit::TempFolder("feedback_x");
        g_server = new testkit::VirtualServer(g_folder->Path() / "fb", 1024, 768);
        if (g_server->Display().empty())
            return;
        setenv("DISPLAY", g_server->Display().c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("TARVIK_DISPLAY");
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        g_displayOpen = display::InstallWindow();
    }
    void TearDown() override
    {
        // The display lets go of the server before the server goes.
        if (g_displayOpen)
            display::Install(std::make_unique<display::HeadlessBackend>());
        delete g_server;
        delete g_folder;
        g_server = nullptr;
        g_folder = nullptr;
    }
};

[[maybe_unused]] ::testing::Environment* const g_environment
    = ::testing::AddGlobalTestEnvironment(new VirtualServerEnvironment);

// Answers the message boxes in order (the dialogs run on as they are) and keeps what they asked; a
// box beyond the answers is answered No (or its own button), so an unexpected box fails the test
// instead of waiting for ever.
class BoxAnswers {
public:
    explicit BoxAnswers(std::vector<int> answers)
        : m_answers(std::move(answers))
    {
        ui::SetModalResponder([this](const ui::ModalRequest& request) -> std::optional<int> {
            if (request.kind != ui::ModalRequest::Kind::MessageBox)
                return std::nullopt;
            m_asked.push_back(request);
            if (m_asked.size() > m_answers.size())
                return (request.type & MB_YESNO) == MB_YESNO ? IDNO : IDOK;
            return m_answers[m_asked.size() - 1];
        });
    }
    ~BoxAnswers() { ui::SetModalResponder(nullptr); }
    const std::vector<ui::ModalRequest>& Asked() const { return m_asked; }

private:
    std::vector<int> m_answers;
    std::vector<ui::ModalRequest> m_asked;
};

// Steps run by the modal loop's idle hook, each once the one before it is done and its own
// condition holds; a run that takes too long ends the dialog so the test fails instead of hanging.
struct Step {
    std::function<bool()> ready;
    std::function<void()> act;
};

class FeedbackOnX : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testkit::OnPath("Xvfb"))
            GTEST_SKIP() << "Xvfb is not installed (tools/setup-deps.sh installs it)";
        ASSERT_TRUE(g_displayOpen) << "no window on the virtual X server";
        ui::ClearResources();
        std::string error;
        ASSERT_TRUE(suite::AddProgramResources(std::string(FEEDBACK_ART) + "/res", &error)) << error;
        ASSERT_TRUE(win32::MakeSuiteDriveLayout(m_drive.C()));
        ASSERT_TRUE(SetCurrentDirectory("C:\\Program Files\\Tarvik\\Feedback"));
        m_input = std::make_unique<testkit::XInput>(g_server->Display());
        ASSERT_TRUE(m_input->Connected());
    }

    void TearDown() override
    {
        ui::SetIdleHook(nullptr);
        ui::ClearResources();
    }

    // Runs the dialog modally while the steps play; the number of steps done.
    std::size_t RunModal(CFeedbackDlg& dialog, std::vector<Step> steps, INT_PTR& result)
    {
        std::size_t next = 0;
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        ui::SetIdleHook([&] {
            const HWND window = dialog.GetSafeHwnd();
            if (window == nullptr)
                return;
            if (Clock::now() > deadline) {
                ::EndDialog(window, -1);
                return;
            }
            if (next < steps.size() && steps[next].ready()) {
                steps[next].act();
                ++next;
            }
        });
        result = dialog.DoModal();
        ui::SetIdleHook(nullptr);
        return next;
    }

    // A click, never so soon after the one before that the two make a double click.
    void ClickAt(POINT p)
    {
        const auto since = Clock::now() - m_lastClick;
        if (since < std::chrono::milliseconds(700))
            std::this_thread::sleep_for(std::chrono::milliseconds(700) - since);
        m_input->MovePointer(p.x, p.y);
        m_input->Click();
        m_lastClick = Clock::now();
    }

    // The screen point of the dialog's close box, found by the window's own hit test.
    static POINT CloseBoxOf(HWND window)
    {
        RECT rect {};
        ::GetWindowRect(window, &rect);
        for (int dx = 4; dx < 40; ++dx) {
            for (int dy = 2; dy < 30; dy += 2) {
                const POINT p { rect.right - dx, rect.top + dy };
                if (::SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)) == HTCLOSE)
                    return p;
            }
        }
        return { -1, -1 };
    }

    // A click on the dialog's paper gives it the keyboard, with a window manager or without.
    void PointAt(HWND window)
    {
        RECT rect {};
        ::GetWindowRect(window, &rect);
        ClickAt({ rect.left + 60, rect.top + 160 });
    }

    win32::test::TempDrive m_drive;
    std::unique_ptr<testkit::XInput> m_input;
    static inline Clock::time_point m_lastClick {};
};

enum class CloseBy { Escape,
    CloseBox,
    AltF4 };

struct CloseCase {
    const char* what;
    CloseBy how;
    bool windowManager;
};

TEST_F(FeedbackOnX, ClosingWithTypedAnswersAsksFirstAndWithNoneClosesAtOnce)
{
    const CloseCase cases[] = {
        { "Escape", CloseBy::Escape, false },
        { "the close box", CloseBy::CloseBox, false },
        { "Alt+F4 under a window manager", CloseBy::AltF4, true },
        { "Escape under a window manager", CloseBy::Escape, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.windowManager && !g_server->HasWindowManager()) {
            if (!g_server->StartWindowManager()) {
                ADD_FAILURE() << "openbox does not start (tools/setup-deps.sh installs it)";
                continue;
            }
            // Let it finish taking over the screen before the next window asks to be shown.
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
        for (const bool typed : { true, false }) {
            SCOPED_TRACE(typed ? "with a typed name" : "with nothing typed");
            CFeedbackDlg dialog;
            const auto close = [&] {
                const HWND window = dialog.GetSafeHwnd();
                switch (c.how) {
                case CloseBy::Escape:
                    m_input->Keys("Escape");
                    break;
                case CloseBy::CloseBox: {
                    ClickAt(CloseBoxOf(window));
                    break;
                }
                case CloseBy::AltF4:
                    m_input->Keys("alt+F4");
                    break;
                }
            };
            const auto name = [&] {
                return ::GetDlgItem(dialog.Container().General().GetSafeHwnd(), CGeneralFeedbackPage::kNameEdit);
            };
            const auto nameText = [&] {
                char text[64] {};
                ::GetWindowTextA(name(), text, sizeof text);
                return std::string(text);
            };
            // The first question is answered No (the dialog stays with the name as typed), the
            // second Yes.
            BoxAnswers answers({ IDNO, IDYES });
            std::vector<Step> steps {
                { [&] { return ::IsWindowVisible(dialog.GetSafeHwnd()); },
                    [&] {
                        PointAt(dialog.GetSafeHwnd());
                        if (typed) {
                            ::SetFocus(name());
                            m_input->Type("Ada");
                        }
                    } },
                { [&] { return !typed || nameText() == "Ada"; }, close },
            };
            if (typed) {
                // The focus comes back to the field once the window manager has given the dialog
                // back the keyboard, which a loaded machine may do a while after the box went.
                steps.push_back({ [&] {
                                     return answers.Asked().size() == 1 && ::IsWindowEnabled(dialog.GetSafeHwnd())
                                         && ::GetFocus() == name();
                                 },
                    [&] {
                        // Still open after No, with what was typed, and typing goes on in the field.
                        EXPECT_EQ(nameText(), "Ada");
                        EXPECT_EQ(::GetFocus(), name());
                        PointAt(dialog.GetSafeHwnd());
                        close();
                    } });
            }
            INT_PTR result = 0;
            const std::size_t stepCount = steps.size();
            EXPECT_EQ(RunModal(dialog, std::move(steps), result), stepCount) << "steps done";
            EXPECT_EQ(result, IDCANCEL);
            const auto asked = answers.Asked();
            ASSERT_EQ(asked.size(), typed ? 2u : 0u);
            for (const auto& question : asked) {
                EXPECT_EQ(question.caption, "Feedback");
                EXPECT_NE(question.text.find("will be lost"), std::string::npos) << question.text;
                EXPECT_EQ(question.type & MB_YESNO, static_cast<UINT>(MB_YESNO));
            }
        }
    }
}

// The text of a control.
std::string TextOf(HWND control)
{
    std::string text(static_cast<std::size_t>(::GetWindowTextLengthA(control)) + 1, '\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextA(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The control that took the focus since `last` was seen (which it becomes), null while none did.
HWND NewFocus(HWND& last)
{
    const HWND focus = ::GetFocus();
    if (focus == last)
        return nullptr;
    last = focus;
    return focus;
}

// No at the close question, the box's own default answered with Return on the keyboard, gives the
// field back as the user left it: the next key goes on after what was typed instead of replacing
// it, whether Escape or the Cancel button asked, in the name and in a comment box of two lines.
TEST_F(FeedbackOnX, NoAtTheCloseQuestionLeavesTheCaretWhereItWas)
{
    constexpr int kFirstComment = 1021;
    const struct {
        const char* what;
        int field;
        std::vector<const char*> lines;
        bool cancelButton;
    } cases[] = {
        { "the name, Escape", CGeneralFeedbackPage::kNameEdit, { "Annabel Lee" }, false },
        { "the name, the Cancel button", CGeneralFeedbackPage::kNameEdit, { "Annabel Lee" }, true },
        { "a comment of two lines, Escape", kFirstComment, { "In a kingdom", "by the sea" }, false },
        { "a comment of two lines, the Cancel button", kFirstComment, { "In a kingdom", "by the sea" }, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CFeedbackDlg dialog;
        const auto field = [&] { return ::GetDlgItem(dialog.Container().General().GetSafeHwnd(), c.field); };
        std::string typed;
        std::string afterKey;
        bool focusInField = false;
        // The question shows as a box of its own, with the keyboard.
        const auto questionUp = [&] {
            const HWND box = ::GetActiveWindow();
            if (box == nullptr || box == dialog.GetSafeHwnd() || !::IsWindowVisible(box))
                return false;
            return m_input->FocusedWindowName() == TextOf(box);
        };
        std::vector<Step> steps {
            { [&] { return ::IsWindowVisible(dialog.GetSafeHwnd()); },
                [&] {
                    PointAt(dialog.GetSafeHwnd());
                    ::SetFocus(field());
                    for (std::size_t line = 0; line < c.lines.size(); ++line) {
                        if (line > 0)
                            m_input->Keys("Return");
                        m_input->Type(c.lines[line]);
                    }
                } },
            { [&] {
                 const std::string text = TextOf(field());
                 return text.size() >= std::string(c.lines.back()).size() && text.ends_with(c.lines.back());
             },
                [&] {
                    typed = TextOf(field());
                    if (c.cancelButton) {
                        RECT button {};
                        ::GetWindowRect(::GetDlgItem(dialog.GetSafeHwnd(), IDCANCEL), &button);
                        ClickAt({ (button.left + button.right) / 2, (button.top + button.bottom) / 2 });
                    } else {
                        m_input->Keys("Escape");
                    }
                } },
            { questionUp, [&] { m_input->Keys("Return"); } },
            { [&] { return ::IsWindowEnabled(dialog.GetSafeHwnd()) && ::GetActiveWindow() == dialog.GetSafeHwnd(); },
                [&] {
                    focusInField = ::GetFocus() == field();
                    m_input->Type("!");
                } },
            { [&] {
                 afterKey = TextOf(field());
                 return afterKey != typed;
             },
                [&] { ::EndDialog(dialog.GetSafeHwnd(), IDCANCEL); } },
        };
        INT_PTR result = 0;
        const std::size_t stepCount = steps.size();
        EXPECT_EQ(RunModal(dialog, std::move(steps), result), stepCount) << "steps done";
        EXPECT_TRUE(focusInField) << "the focus after No is elsewhere";
        EXPECT_EQ(afterKey, typed + "!");
    }
}

// Choosing Bug Report on the General Feedback page shows the Bug Report page, and Tab goes on
// through that page's fields, not to the margin's buttons past the hidden page.
TEST_F(FeedbackOnX, TabAfterChoosingBugReportGoesThroughItsPage)
{
    CFeedbackDlg dialog;
    CGeneralFeedbackPage& general = dialog.Container().General();
    CBugReportPage& bugReport = dialog.Container().BugReport();
    // Each stop: its control id, and whether it is a shown field of the Bug Report page.
    std::vector<std::pair<int, bool>> stops;
    HWND last = nullptr;
    std::vector<Step> steps {
        { [&] { return ::IsWindowVisible(dialog.GetSafeHwnd()); },
            [&] {
                PointAt(dialog.GetSafeHwnd());
                RECT radio {};
                ::GetWindowRect(::GetDlgItem(general.GetSafeHwnd(), CGeneralFeedbackPage::kBugReportRadio), &radio);
                ClickAt({ radio.left + 6, (radio.top + radio.bottom) / 2 });
            } },
        { [&] { return ::IsWindowVisible(bugReport.GetSafeHwnd()) && !::IsWindowVisible(general.GetSafeHwnd()); },
            [&] {
                last = ::GetFocus();
                m_input->Keys("Tab");
            } },
        { [&] {
             const HWND focus = NewFocus(last);
             if (focus == nullptr)
                 return false;
             stops.emplace_back(::GetDlgCtrlID(focus),
                 ::GetParent(focus) == bugReport.GetSafeHwnd() && ::IsWindowVisible(focus));
             if (stops.size() >= 3)
                 return true;
             m_input->Keys("Tab");
             return false;
         },
            [&] { ::EndDialog(dialog.GetSafeHwnd(), IDCANCEL); } },
    };
    INT_PTR result = 0;
    const std::size_t stepCount = steps.size();
    EXPECT_EQ(RunModal(dialog, std::move(steps), result), stepCount) << "steps done";
    EXPECT_EQ(stops.size(), 3u);
    for (const auto& [id, onThePage] : stops)
        EXPECT_TRUE(onThePage) << "Tab went to control " << id << ", no shown field of the Bug Report page";
}

// Whether the whole control stands inside the container's client area on the screen.
bool InSight(CPageContainerDlg& container, HWND control)
{
    RECT client {};
    container.GetClientRect(&client);
    POINT corners[2] { { client.left, client.top }, { client.right, client.bottom } };
    ::ClientToScreen(container.GetSafeHwnd(), &corners[0]);
    ::ClientToScreen(container.GetSafeHwnd(), &corners[1]);
    RECT rect {};
    ::GetWindowRect(control, &rect);
    return rect.top >= corners[0].y && rect.bottom <= corners[1].y;
}

TEST_F(FeedbackOnX, TabBringsEachFieldIntoSightAndTheWarningLeavesTheFocusInTheFieldItNames)
{
    CFeedbackDlg dialog;
    CPageContainerDlg& container = dialog.Container();
    CGeneralFeedbackPage& page = container.General();
    const auto item = [&](int id) { return ::GetDlgItem(page.GetSafeHwnd(), id); };
    BoxAnswers answers({ IDOK });
    std::vector<std::string> outOfSight;
    HWND last = nullptr;
    int tabs = 0;
    std::vector<Step> steps {
        { [&] { return ::IsWindowVisible(dialog.GetSafeHwnd()); },
            [&] {
                PointAt(dialog.GetSafeHwnd());
                ::SetFocus(item(CGeneralFeedbackPage::kGeneralRadio));
                last = ::GetFocus();
                m_input->Keys("Tab");
            } },
        // The name takes three blanks, which are no name.
        { [&] { return ::GetFocus() == item(CGeneralFeedbackPage::kNameEdit); },
            [&] {
                m_input->Type("   ");
                last = ::GetFocus();
                m_input->Keys("Tab");
            } },
        // Tab on through the page to its Email button; every stop is in sight when it is reached.
        { [&] {
             const HWND focus = NewFocus(last);
             if (focus == nullptr)
                 return false;
             if (::GetParent(focus) == page.GetSafeHwnd() && !InSight(container, focus))
                 outOfSight.push_back(std::to_string(::GetDlgCtrlID(focus)));
             if (focus == item(CGeneralFeedbackPage::kEmailButton) || ++tabs > 60)
                 return true;
             m_input->Keys("Tab");
             return false;
         },
            [&] { m_input->Keys("space"); } },
        // The warning names the name, and the focus is back in it, in sight.
        { [&] { return answers.Asked().size() == 1 && ::IsWindowEnabled(dialog.GetSafeHwnd()); },
            [&] {
                EXPECT_NE(answers.Asked()[0].text.find("Please fill in: Your Name"), std::string::npos)
                    << answers.Asked()[0].text;
                EXPECT_EQ(::GetFocus(), item(CGeneralFeedbackPage::kNameEdit));
                EXPECT_TRUE(InSight(container, item(CGeneralFeedbackPage::kNameEdit)));
                // Nothing but blanks was typed: Escape closes without a question.
                m_input->Keys("Escape");
            } },
    };
    INT_PTR result = 0;
    const std::size_t stepCount = steps.size();
    EXPECT_EQ(RunModal(dialog, std::move(steps), result), stepCount) << "steps done";
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_LT(tabs, 60) << "Tab never reached the Email button";
    EXPECT_TRUE(outOfSight.empty()) << "reached out of sight: " << ::testing::PrintToString(outOfSight);
    EXPECT_EQ(answers.Asked().size(), 1u);
}

// Tab from the nature-of-feedback choice goes through the General Feedback page's fields in the
// page's own order, each once, down to its send buttons; Shift+Tab goes back the same way.
TEST_F(FeedbackOnX, TabGoesThroughThePageInItsControlOrder)
{
    const std::vector<int> forward { CGeneralFeedbackPage::kNameEdit, CGeneralFeedbackPage::kAddressEdit, 1142,
        1143, 1008, 1010, 1011, 1012, CGeneralFeedbackPage::kEmailEdit, 1144, 1013, 1015, 1016, 1021, 1022, 1023,
        1024, 1025, 1026, 1027, 1028, 1029, 1030, 1031, 1032, 1033, CGeneralFeedbackPage::kPostButton,
        CGeneralFeedbackPage::kEmailButton, CGeneralFeedbackPage::kFaxButton };
    const std::vector<int> back(forward.rbegin() + 1, forward.rend());
    CFeedbackDlg dialog;
    CGeneralFeedbackPage& page = dialog.Container().General();
    std::vector<int> stops, backStops;
    HWND last = nullptr;
    // Records each new focus in `into` and presses the chord again until `count` stops are made.
    const auto walk = [&](std::vector<int>& into, std::size_t count, const char* chord) {
        const HWND focus = NewFocus(last);
        if (focus == nullptr)
            return false;
        into.push_back(::GetDlgCtrlID(focus));
        if (into.size() >= count)
            return true;
        m_input->Keys(chord);
        return false;
    };
    std::vector<Step> steps {
        { [&] { return ::IsWindowVisible(dialog.GetSafeHwnd()); },
            [&] {
                PointAt(dialog.GetSafeHwnd());
                ::SetFocus(::GetDlgItem(page.GetSafeHwnd(), CGeneralFeedbackPage::kGeneralRadio));
                last = ::GetFocus();
                m_input->Keys("Tab");
            } },
        { [&] { return walk(stops, forward.size(), "Tab"); }, [&] { m_input->Keys("shift+Tab"); } },
        { [&] { return walk(backStops, back.size(), "shift+Tab"); },
            [&] { ::EndDialog(dialog.GetSafeHwnd(), IDCANCEL); } },
    };
    INT_PTR result = 0;
    const std::size_t stepCount = steps.size();
    EXPECT_EQ(RunModal(dialog, std::move(steps), result), stepCount) << "steps done";
    EXPECT_EQ(stops, forward);
    EXPECT_EQ(backStops, back);
}

// Types on a thread of its own through a connection of its own, as a person types while the program
// runs: the program reads each press as it comes, not only once its own thread is done sending.
class Typist {
public:
    explicit Typist(const std::string& display)
        : m_input(display)
    {
    }
    ~Typist() { Wait(); }
    Typist(const Typist&) = delete;
    Typist& operator=(const Typist&) = delete;

    void Type(std::string text)
    {
        Wait();
        m_thread = std::thread([this, text = std::move(text)] { m_input.Type(text); });
    }
    void Wait()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    testkit::XInput m_input;
    std::thread m_thread;
};

// Characters typed on the keyboard, through the X server, come back from the sent report as typed,
// read by two independent RTF readers: the euro, curly quotes and accented letters in the name,
// the address and a comment.
TEST_F(FeedbackOnX, TypedCharactersComeBackFromTheReportAsTyped)
{
    const std::string pandoc = feedback::test::RtfReaderProgram();
    const bool unrtf = !feedback::test::ProgramOnPath("unrtf").empty();
    if (pandoc.empty() && !unrtf)
        GTEST_SKIP() << "neither pandoc nor unrtf is installed (tools/setup-deps.sh installs both)";
    const std::string opener = m_drive.Outside() + "/opener";
    win32::test::TempDrive::WriteHostFile(opener, "#!/bin/sh\nexit 0\n");
    ASSERT_EQ(chmod(opener.c_str(), 0755), 0);
    win32::SetDocumentOpener(opener);

    CFeedbackDlg dialog;
    CGeneralFeedbackPage& page = dialog.Container().General();
    const auto item = [&](int id) { return ::GetDlgItem(page.GetSafeHwnd(), id); };
    const auto textOf = [&](int id) { return TextOf(item(id)); };
    constexpr int kComment = 1031;
    const struct {
        int field;
        const char* typed;
    } typing[] = {
        { CGeneralFeedbackPage::kNameEdit, "Zoë Ærøskøbing-Łukasz ØLLE" },
        { CGeneralFeedbackPage::kAddressEdit, "Straße 5, Café “Bleu”" },
        { kComment, "A lift costs 12 € – “Naïve” ‘Déjà vu’ Łódź É" },
    };
    BoxAnswers answers({});
    Typist typist(g_server->Display());
    const std::string report = m_drive.C() + "/Program Files/Tarvik/Feedback/output.rtf";
    std::vector<Step> steps {
        { [&] { return ::IsWindowVisible(dialog.GetSafeHwnd()); },
            [&] {
                PointAt(dialog.GetSafeHwnd());
                page.SetDlgItemText(CGeneralFeedbackPage::kEmailEdit, "zoe@example.org");
                const std::pair<int, const char*> choices[] = { { 1142, "65 + yrs" }, { 1143, "Male" },
                    { 1008, "Owner" }, { 1010, "Retired" }, { 1011, "Restaurants, Pubs & Bars" },
                    { 1012, "Recommended" }, { 1144, "Total Beginner" }, { 1013, "Portable" },
                    { 1015, "Me & My Colleagues" }, { 1016, "I don't need a 3D card" } };
                for (const auto& [list, entry] : choices) {
                    const LRESULT index = page.SendDlgItemMessage(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                        reinterpret_cast<LPARAM>(entry));
                    EXPECT_GE(index, 0) << entry;
                    page.SendDlgItemMessage(list, CB_SETCURSEL, static_cast<WPARAM>(index));
                }
                ::SetFocus(item(typing[0].field));
                typist.Type(typing[0].typed);
            } },
    };
    // What each field held when last looked at.
    std::vector<std::string> seen(std::size(typing));
    for (std::size_t next = 1; next <= std::size(typing); ++next) {
        steps.push_back({ [&, next] {
                             seen[next - 1] = textOf(typing[next - 1].field);
                             return seen[next - 1] == typing[next - 1].typed;
                         },
            [&, next] {
                if (next < std::size(typing)) {
                    ::SetFocus(item(typing[next].field));
                    typist.Type(typing[next].typed);
                } else {
                    ::SetFocus(item(CGeneralFeedbackPage::kPostButton));
                    m_input->Keys("space");
                }
            } });
    }
    steps.push_back({ [&] { return win32::test::TempDrive::HostExists(report); },
        [&] { ::EndDialog(dialog.GetSafeHwnd(), IDOK); } });
    INT_PTR result = 0;
    const std::size_t stepCount = steps.size();
    const std::size_t done = RunModal(dialog, std::move(steps), result);
    typist.Wait();
    win32::SetDocumentOpener("");
    for (std::size_t field = 0; field < std::size(typing); ++field)
        EXPECT_EQ(seen[field], typing[field].typed) << "in the field";
    ASSERT_EQ(done, stepCount) << "steps done";
    EXPECT_TRUE(answers.Asked().empty()) << answers.Asked()[0].text;

    const std::string byPandoc = pandoc.empty() ? std::string() : feedback::test::ReadBack(pandoc, report, "plain");
    const std::string byUnrtf = feedback::test::ReadBackWithUnrtf(report);
    for (const auto& field : typing) {
        if (!pandoc.empty()) {
            EXPECT_NE(byPandoc.find(field.typed), std::string::npos) << "pandoc: " << field.typed << "\n"
                                                                     << byPandoc;
        }
        if (unrtf) {
            EXPECT_NE(byUnrtf.find(field.typed), std::string::npos) << "unrtf: " << field.typed << "\n"
                                                                    << byUnrtf;
        }
    }
    if (pandoc.empty() || !unrtf)
        GTEST_SKIP() << (pandoc.empty() ? "pandoc" : "unrtf") << " is not installed (tools/setup-deps.sh installs it): read by one reader only";
}

} // namespace
