// Drag and drop between two windows of one program: the file list and the effect arrive, Ctrl
// makes a copy, Escape cancels with nothing dropped, a refusing target shows no-drop and gets
// nothing; and the class library's data source and drop target over the same loop.

#include "UiFixture.h"

#include "platform/display/VirtualKeys.h"
#include "platform/ui/DragDrop.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/afx/AfxOle.h"

#include <cstring>
#include <deque>
#include <functional>
#include <string>

namespace ui::test {
namespace {

// What the source window's drag ended with.
struct DragOutcome {
    // Without this flag, each later mouse move with the button held, including moves made during
    // the drag loop, would call DoDragDrop again from inside the running drag.
    bool started { false };
    HRESULT result { 0 };
    DROPEFFECT effect { DROPEFFECT_NONE };
};

// The window procedures have no pointer to the test, so they share this one static record with it;
// SetUp and each case reset it to its defaults.
DragOutcome& Outcome()
{
    static DragOutcome outcome;
    return outcome;
}

std::vector<std::string> TwoFiles()
{
    return { "C:\\Notes\\a.txt", "C:\\Notes\\b.txt" };
}

// Starts a drag of two files when the pointer moves with the left button held.
LRESULT DragSourceProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // DoDragDrop runs its own loop inside this message and returns only when the drag ends, with
    // the result and the chosen effect stored in Outcome for the test to read.
    if (message == WM_MOUSEMOVE && (wParam & display::MK_LBUTTON) && !Outcome().started) {
        Outcome().started = true;
        DragData data;
        const std::vector<std::string> files = TwoFiles();
        HGLOBAL list = MakeDropFiles(files, POINT { 0, 0 });
        data.Set(CF_HDROP, list);
        GlobalFree(list);
        // Copy and move are both allowed, so the target's verdict decides which one the drag ends
        // with.
        Outcome().result = DoDragDrop(data, DROPEFFECT_COPY | DROPEFFECT_MOVE, &Outcome().effect);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Takes file lists: a copy with Ctrl, else a move; or refuses everything.
class FileDropTarget : public DropTarget {
public:
    explicit FileDropTarget(bool refuses)
        : m_refuses(refuses)
    {
    }
    DROPEFFECT DragEnter(HWND window, const DragData& data, DWORD keys, POINT screen) override
    {
        // Counted so that tests can check that leaving the window and coming back enters it again.
        ++entered;
        return Verdict(data, keys);
    }
    DROPEFFECT DragOver(HWND, const DragData& data, DWORD keys, POINT) override { return Verdict(data, keys); }
    void DragLeave(HWND) override { ++left; }
    DROPEFFECT Drop(HWND, const DragData& data, DROPEFFECT effect, POINT) override
    {
        HDROP drop = data.Get(CF_HDROP);
        // An index of 0xFFFFFFFF asks for the number of names in the list, not for a name.
        const UINT count = DragQueryFileA(drop, 0xFFFFFFFFu, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            char name[260];
            DragQueryFileA(drop, i, name, sizeof name);
            dropped.emplace_back(name);
        }
        DragFinish(drop);
        // The effect handed to Drop is kept and returned as it came; the tests compare it with the
        // effect the source's DoDragDrop reports.
        droppedEffect = effect;
        return effect;
    }

    int entered { 0 };
    int left { 0 };
    std::vector<std::string> dropped;
    DROPEFFECT droppedEffect { DROPEFFECT_NONE };

private:
    // DragEnter and DragOver both ask this, so a Ctrl pressed in the middle of the drag turns the
    // answer from move to copy on the next call, for example MK_CONTROL set gives DROPEFFECT_COPY.
    DROPEFFECT Verdict(const DragData& data, DWORD keys) const
    {
        if (m_refuses || !data.Has(CF_HDROP))
            return DROPEFFECT_NONE;
        return (keys & display::MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
    }
    bool m_refuses;
};

class DragDropTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // SetUp runs once for every test, but the static runs its lambda only once, so the
        // DragSource class is registered a single time per process.
        static bool registered = [] {
            WNDCLASSA wc {};
            wc.lpfnWndProc = DragSourceProc;
            wc.lpszClassName = "DragSource";
            RegisterClassA(&wc);
            return true;
        }();
        (void)registered;
        // Outcome is static, so without this reset the previous test's started flag would stay
        // true and the source would never begin a drag.
        Outcome() = {};
        source = MakeWindow("DragSource", WS_POPUP | WS_VISIBLE, { 0, 0, 200, 200 });
        target = MakeWindow("Recorder", WS_POPUP | WS_VISIBLE, { 300, 0, 500, 200 });
        // Each time the drag loop waits, the next step of the user's hand.
        SetIdleHook([this] {
            if (steps.empty())
                return;
            // The step is moved out first because pop_front destroys the front element.
            auto step = std::move(steps.front());
            steps.pop_front();
            step();
        });
    }

    // Presses on the source, moves to start the drag, then plays the steps inside the drag.
    void Drag(std::deque<std::function<void()>> inside)
    {
        steps = std::move(inside);
        Advance(1000);
        // The press at (50, 50) lands inside the source, which covers 0 to 200; the move to (60,
        // 55) with the button down is what DragSourceProc takes as the start of a drag, and Pump
        // dispatches it, so the whole drag runs inside this Pump.
        headless->Press(display::Button::Left, 50, 50);
        headless->MoveMouse(60, 55);
        Pump();
    }

    HWND source { nullptr };
    HWND target { nullptr };
    std::deque<std::function<void()>> steps;
};

TEST_F(DragDropTest, TheFileListAndTheEffectArrive)
{
    struct Case {
        const char* what;
        bool control;
        bool escape;
        HRESULT result;
        DROPEFFECT effect;
        bool dropped;
    };
    const std::vector<Case> cases = {
        { "a plain drag moves", false, false, DRAGDROP_S_DROP, DROPEFFECT_MOVE, true },
        { "Ctrl makes a copy", true, false, DRAGDROP_S_DROP, DROPEFFECT_COPY, true },
        { "Escape cancels", false, true, DRAGDROP_S_CANCEL, DROPEFFECT_NONE, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The reset clears started, so each case begins a drag of its own.
        Outcome() = {};
        FileDropTarget files(false);
        ASSERT_EQ(RegisterDragDrop(target, &files), 0);
        HCURSOR shown = nullptr;
        // The point (400, 100) lies inside the target, which covers x from 300 to 500.
        std::deque<std::function<void()>> inside = { [&] { headless->MoveMouse(400, 100); } };
        if (c.control)
            inside.push_back([&] { headless->KeyDown(VK_CONTROL); });
        // The cursor is sampled after the move and any Ctrl press, before the release or Escape
        // ends the drag; this is why even the Escape case expects the move cursor.
        inside.push_back([&] { shown = GetCursor(); });
        inside.push_back([&] {
            if (c.escape)
                headless->Key(VK_ESCAPE);
            else
                headless->ReleaseButton(display::Button::Left, 410, 100);
        });
        Drag(std::move(inside));
        // Ctrl is let go only after Drag has returned, which means after the drag loop has ended.
        if (c.control)
            headless->KeyUp(VK_CONTROL);
        // Escape ended the loop while the button was still down; the release here lets the next
        // case start with the button up.
        if (c.escape)
            headless->ReleaseButton(display::Button::Left, 410, 100);
        Pump();
        EXPECT_TRUE(Outcome().started);
        EXPECT_EQ(Outcome().result, c.result);
        EXPECT_EQ(Outcome().effect, c.effect);
        EXPECT_EQ(shown, DragCursor(c.control ? DROPEFFECT_COPY : DROPEFFECT_MOVE));
        EXPECT_EQ(files.entered, 1);
        EXPECT_EQ(files.dropped, c.dropped ? TwoFiles() : std::vector<std::string> {});
        EXPECT_EQ(files.droppedEffect, c.dropped ? c.effect : DROPEFFECT_NONE);
        // A cancelled drag leaves the target once; a drop is counted by Drop and not by a leave.
        EXPECT_EQ(files.left, c.escape ? 1 : 0);
        // The target is revoked so that the next case can register a fresh FileDropTarget on the
        // same window; registering again without this returns DRAGDROP_E_ALREADYREGISTERED, as the
        // next test checks.
        RevokeDragDrop(target);
    }
}

TEST_F(DragDropTest, ARefusingTargetShowsNoDropAndReceivesNothing)
{
    FileDropTarget refuses(true);
    ASSERT_EQ(RegisterDragDrop(target, &refuses), 0);
    EXPECT_EQ(RegisterDragDrop(target, &refuses), DRAGDROP_E_ALREADYREGISTERED);
    HCURSOR overTarget = nullptr;
    HCURSOR overNothing = nullptr;
    // The point x = 250 lies in the gap between the source (up to 200) and the target (from 300).
    // Releasing over a target that refuses ends the drag as a cancel with no effect.
    Drag({ [&] { headless->MoveMouse(400, 100); }, [&] { overTarget = GetCursor(); },
        [&] { headless->MoveMouse(250, 100); }, [&] { overNothing = GetCursor(); },
        [&] { headless->MoveMouse(400, 120); }, [&] { headless->ReleaseButton(display::Button::Left, 400, 120); } });
    EXPECT_EQ(overTarget, DragCursor(DROPEFFECT_NONE));
    EXPECT_EQ(overNothing, DragCursor(DROPEFFECT_NONE));
    EXPECT_EQ(Outcome().result, DRAGDROP_S_CANCEL);
    EXPECT_EQ(Outcome().effect, DROPEFFECT_NONE);
    EXPECT_TRUE(refuses.dropped.empty());
    // Leaving for the empty desktop and coming back: entered twice, left twice (the last at the release).
    EXPECT_EQ(refuses.entered, 2);
    EXPECT_EQ(refuses.left, 2);
    RevokeDragDrop(target);
    // A second revoke finds nothing registered.
    EXPECT_EQ(RevokeDragDrop(target), DRAGDROP_E_NOTREGISTERED);
}

// Asks before it takes a drop, as the explorer's panes do, and keeps the answer (No unless Yes is clicked).
class AskingDropTarget : public FileDropTarget {
public:
    AskingDropTarget()
        : FileDropTarget(false)
    {
    }
    DROPEFFECT Drop(HWND window, const DragData& data, DROPEFFECT effect, POINT screen) override
    {
        // MB_DEFBUTTON2 makes No the default button. The answer stays 0 until a drop arrives.
        answer = MessageBoxA(window, "Move the files here?", "Drop", MB_YESNO | MB_DEFBUTTON2);
        // Only Yes passes the drop on to FileDropTarget::Drop, which records the names.
        return answer == IDYES ? FileDropTarget::Drop(window, data, effect, screen) : DROPEFFECT_NONE;
    }
    int answer { 0 };
};

TEST_F(DragDropTest, AQuestionTheDropAsksTakesTheMouse)
{
    AskingDropTarget asking;
    ASSERT_EQ(RegisterDragDrop(target, &asking), 0);
    SetUnansweredTimeout(1000);
    // The source held the pointer through the drag; the box's buttons must get the click.
    Drag({ [&] { headless->MoveMouse(400, 100); }, [&] { headless->ReleaseButton(display::Button::Left, 410, 100); },
        [&] {
            // This step runs while the message box waits; the box is then the active window, and
            // the click goes to the centre of its Yes button.
            RECT yes {};
            GetWindowRect(GetDlgItem(GetActiveWindow(), IDYES), &yes);
            headless->Click(display::Button::Left, (yes.left + yes.right) / 2, (yes.top + yes.bottom) / 2);
        } });
    EXPECT_EQ(asking.answer, IDYES);
    EXPECT_EQ(asking.dropped, TwoFiles());
    EXPECT_EQ(Outcome().result, DRAGDROP_S_DROP);
    RevokeDragDrop(target);
}

TEST_F(DragDropTest, DropFileListsAreReadWithinTheirBlock)
{
    const std::vector<std::string> files = { "C:\\x", "D:\\Folder\\y.bmp" };
    HDROP drop = MakeDropFiles(files, POINT { 7, 9 });
    // With the index 1 and no buffer, the call returns the length of "D:\Folder\y.bmp", which is
    // 15. A 6-byte buffer holds 5 characters and the terminator, giving "D:\Fo". Index 2 lies past
    // the two names and gives 0.
    EXPECT_EQ(DragQueryFileA(drop, 0xFFFFFFFFu, nullptr, 0), 2u);
    EXPECT_EQ(DragQueryFileA(drop, 1, nullptr, 0), 15u);
    char small[6];
    EXPECT_EQ(DragQueryFileA(drop, 1, small, sizeof small), 5u);
    EXPECT_EQ(std::string(small), "D:\\Fo");
    EXPECT_EQ(DragQueryFileA(drop, 2, small, sizeof small), 0u);
    POINT p {};
    EXPECT_TRUE(DragQueryPoint(drop, &p));
    EXPECT_EQ(p.x, 7);
    // A list whose last name has lost its end stops at the block's end.
    HGLOBAL cut = GlobalAlloc(GMEM_MOVEABLE, sizeof(DROPFILES) + 3);
    auto* bytes = static_cast<char*>(GlobalLock(cut));
    DROPFILES header;
    std::memcpy(bytes, &header, sizeof header);
    std::memcpy(bytes + sizeof header, "abc", 3);
    GlobalUnlock(cut);
    EXPECT_EQ(DragQueryFileA(cut, 0xFFFFFFFFu, nullptr, 0), 1u);
    EXPECT_EQ(DragQueryFileA(cut, 0, nullptr, 0), 3u);
    DragFinish(cut);
    DragFinish(drop);
}

LRESULT DropFilesProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DROPFILES) {
        auto drop = reinterpret_cast<HDROP>(wParam);
        char name[260] = {};
        DragQueryFileA(drop, 0, name, sizeof name);
        POINT at {};
        DragQueryPoint(drop, &at);
        // The log entry carries the file count in its wParam and the drop point, packed by
        // MAKELPARAM, in its lParam.
        Log().push_back({ window, message, static_cast<WPARAM>(DragQueryFileA(drop, 0xFFFFFFFFu, nullptr, 0)), MAKELPARAM(at.x, at.y) });
        DragFinish(drop);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(DragDropTest, FilesDroppedFromTheDesktopReachTheWindowUnderThePointer)
{
    // A registered target is given the list as a drop in the plain file format.
    FileDropTarget files(false);
    ASSERT_EQ(RegisterDragDrop(target, &files), 0);
    // The screen point (350, 40) lies inside the target window.
    headless->DropFiles({ "/home/user/a.txt", "/home/user/b.txt" }, 350, 40);
    Pump();
    EXPECT_EQ(files.dropped, (std::vector<std::string> { "/home/user/a.txt", "/home/user/b.txt" }));
    EXPECT_EQ(files.droppedEffect, DROPEFFECT_MOVE);
    RevokeDragDrop(target);
    // A window without a target that accepts files gets WM_DROPFILES at its own point.
    WNDCLASSA wc {};
    wc.lpfnWndProc = DropFilesProc;
    wc.lpszClassName = "FileTaker";
    RegisterClassA(&wc);
    HWND taker = MakeWindow("FileTaker", WS_POPUP | WS_VISIBLE, { 600, 0, 700, 100 });
    // With this the window is sent WM_DROPFILES, since no drop target is registered on it.
    DragAcceptFiles(taker, TRUE);
    Log().clear();
    headless->DropFiles({ "/tmp/x.png" }, 650, 30);
    Pump();
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_EQ(Log()[0].message, WM_DROPFILES);
    EXPECT_EQ(Log()[0].wParam, 1u);
    // The screen point (650, 30) minus the window's origin (600, 0) gives the client point (50,
    // 30).
    EXPECT_EQ(Log()[0].lParam, MAKELPARAM(50, 30));
    // Nothing under the pointer takes them: they are let go.
    DragAcceptFiles(taker, FALSE);
    Log().clear();
    headless->DropFiles({ "/tmp/y.png" }, 650, 30);
    Pump();
    EXPECT_TRUE(Log().empty());
}

// The class library's forms: a data source that takes its block, a drop target per window.
class NotesDropTarget : public COleDropTarget {
public:
    DROPEFFECT OnDragEnter(CWnd*, COleDataObject* data, DWORD keys, CPoint point) override
    {
        // The test expects (20, 30) here for a drag entering at screen (320, 30) over a target
        // placed at (300, 0), so the point is relative to the window.
        enteredAt = point;
        return data->IsDataAvailable(CF_HDROP) ? DROPEFFECT_MOVE : DROPEFFECT_NONE;
    }
    DROPEFFECT OnDragOver(CWnd*, COleDataObject* data, DWORD, CPoint) override
    {
        return data->IsDataAvailable(CF_HDROP) ? DROPEFFECT_MOVE : DROPEFFECT_NONE;
    }
    BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT, CPoint) override
    {
        // GetGlobalData hands the caller a block of its own, so it is freed once the names have
        // been counted.
        HGLOBAL block = data->GetGlobalData(CF_HDROP);
        count = DragQueryFileA(block, 0xFFFFFFFFu, nullptr, 0);
        GlobalFree(block);
        return TRUE;
    }
    CPoint enteredAt;
    UINT count { 0 };
};

LRESULT OleSourceProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MOUSEMOVE && (wParam & display::MK_LBUTTON) && !Outcome().started) {
        Outcome().started = true;
        COleDataSource source;
        const std::vector<std::string> files = TwoFiles();
        // The data source takes ownership of the cached block, and Empty releases it after the
        // drag.
        source.CacheGlobalData(CF_HDROP, MakeDropFiles(files, POINT { 0, 0 }));
        // This form of DoDragDrop returns the effect itself, so only the effect is stored in
        // Outcome.
        Outcome().effect = source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
        source.Empty();
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(DragDropTest, TheClassLibraryDataSourceAndDropTarget)
{
    WNDCLASSA wc {};
    wc.lpfnWndProc = OleSourceProc;
    wc.lpszClassName = "OleDragSource";
    RegisterClassA(&wc);
    // The fixture's source window, which uses DragSourceProc, is replaced by one of the
    // OleDragSource class at the same place.
    DestroyWindow(source);
    source = MakeWindow("OleDragSource", WS_POPUP | WS_VISIBLE, { 0, 0, 200, 200 });
    // FromHandle wraps the target's existing HWND, so Register can attach the library's drop
    // target to it.
    CWnd* wrapper = CWnd::FromHandle(target);
    NotesDropTarget notes;
    ASSERT_TRUE(notes.Register(wrapper));
    Drag({ [&] { headless->MoveMouse(320, 30); }, [&] { headless->ReleaseButton(display::Button::Left, 320, 30); } });
    EXPECT_EQ(Outcome().effect, DROPEFFECT_MOVE);
    EXPECT_EQ(notes.count, 2u);
    EXPECT_EQ(notes.enteredAt.x, 20);
    EXPECT_EQ(notes.enteredAt.y, 30);
}

} // namespace
} // namespace ui::test
