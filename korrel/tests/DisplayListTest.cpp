// The display list with elements of its own making: selection by click, Shift and Ctrl, the
// fan-out and its answers, the drag start, and elements leaving the list while one of them is
// still answering (a drop into the same program rebuilds the pane during the drag).

#include "korrel/display/DisplayList.h"

#include "platform/display/Display.h"
#include "platform/display/Events.h"
#include "platform/display/Headless.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Script.h"
#include "platform/ui/Windows.h"
#include "platform/ui/afx/AfxOle.h"
#include "platform/win32/Time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using korrel::CDisplayElement;
using korrel::CDisplayList;
using korrel::DisplayEvent;

// The key flags the list hands to elements, under short names for the tests.
constexpr UINT kShift = display::MK_SHIFT;
constexpr UINT kControl = display::MK_CONTROL;

// What the elements saw, shared by all of one test.
struct ElementLog {
    // Element ids in the order the list deleted them.
    std::vector<int> destroyed;
    // The dragging element adds its id here too, once its drag has returned.
    std::vector<int> drawn; // ids, in order
    std::vector<int> collected; // the drag's files, by id
    std::vector<int> movedAway;
    // The drag answer of every element without a performDrag of its own; 0 unless a test sets it.
    int dragAnswer { 0 };
};

// An element that keeps its selection as the explorer's do: a file element ignores a deselect
// sent with Shift or Ctrl held, a drive drops its selection whatever the keys.
class FakeElement : public CDisplayElement {
public:
    // Element id occupies x 0 to 100 and y id*20 to id*20+20. For example, id 3 spans y 60 to 80,
    // which Down(3) hits at y 65.
    FakeElement(int id, ElementLog& log, bool keepsOnModifiedDeselect = false)
        : CDisplayElement(RECT { 0, id * 20, 100, id * 20 + 20 })
        , m_id(id)
        , m_log(log)
        , m_keeps(keepsOnModifiedDeselect)
    {
    }
    // The list deletes its elements, so this records when, and in which order, it did.
    ~FakeElement() override { m_log.destroyed.push_back(m_id); }

    int OnEvent(DisplayEvent& event) override
    {
        switch (event.kind) {
        case korrel::kDisplayDeselect:
            // Answering 0 leaves this element out of the count of deselected ones.
            if (m_keeps && (event.keyFlags & (kShift | kControl)))
                return 0;
            // Clears the selection, and answers 1 only if there was one to clear.
            return std::exchange(selected, false) ? 1 : 0;
        case korrel::kDisplayCollectDragData:
            // Only selected elements join the drag. The first one points event.value at the log's
            // list, so later ones find it already set.
            if (!selected)
                return 0;
            if (event.value == nullptr)
                event.value = &m_log.collected;
            m_log.collected.push_back(m_id);
            return 1;
        case korrel::kDisplayPerformDrag:
            // An element given performDrag runs a real drag and answers its effect; the others
            // answer the log's fixed effect.
            if (performDrag) {
                const int answer = performDrag();
                // The element is still there to be returned to.
                m_log.drawn.push_back(m_id);
                return answer;
            }
            return m_log.dragAnswer;
        case korrel::kDisplayMovedAway:
            // Only selected elements log a move-away.
            if (!selected)
                return 0;
            m_log.movedAway.push_back(m_id);
            return 1;
        case korrel::kDisplayDelete:
            // Selected elements answer 1 to a delete and are the ones the list removes.
            return selected ? 1 : 0;
        case korrel::kDisplayIsSelected:
            return selected ? 1 : 0;
        // A toggle flips the selection whatever it was and always answers 1.
        case korrel::kDisplayToggle:
            selected = !selected;
            return 1;
        case korrel::kDisplayCommand:
            // An unselected element stays out of the command; a selected one may ask the list to
            // stop the fan-out.
            if (!selected)
                return korrel::kDisplayAnswerNotApplicable;
            if (stopsFanOut)
                event.stop = korrel::kDisplayStop;
            return commandAnswer;
        default:
            return 0;
        }
    }
    void DrawItem(int, CDC*, const RECT*) override { m_log.drawn.push_back(m_id); }
    // Hit testing uses only the element's rectangle, whatever the keys.
    bool HitTest(UINT, int x, int y) override { return Contains(x, y); }
    int IsSelected() override { return selected ? 1 : 0; }
    // Sizes in thousands by id: element 4 is 4000, element 0 is 0.
    ULONGLONG GetSize() override { return static_cast<ULONGLONG>(m_id) * 1000; }
    // A click selects without deselecting anything; any clearing of the others is the list's
    // doing.
    bool OnClick() override
    {
        selected = true;
        return true;
    }

    int id() const { return m_id; }

    // Public so tests can set the state directly, without clicks.
    bool selected { false };
    int commandAnswer { 1 };
    bool stopsFanOut { false };
    std::function<int()> performDrag;

private:
    int m_id;
    ElementLog& m_log;
    bool m_keeps;
};

class DisplayListTest : public ::testing::Test {
protected:
    // Elements 0 to count - 1, each 20 pixels high, one under the other.
    void Fill(int count, bool keepsOnModifiedDeselect = false)
    {
        // The list takes each element and later deletes it; elements keeps raw pointers only so
        // tests can reach them.
        for (int i = 0; i < count; ++i) {
            auto* element = new FakeElement(i, log, keepsOnModifiedDeselect);
            elements.push_back(element);
            list.AddElement(element);
        }
    }
    // A press 10 pixels in and 5 down into the element's row.
    void Down(int id, UINT keys = 0) { list.OnLButtonDown(keys, 10, id * 20 + 5); }
    std::vector<int> Selected() const
    {
        std::vector<int> ids;
        // Walks the list in order, so the ids come out sorted by position.
        for (CDisplayElement* e : list.Elements())
            if (e->IsSelected())
                ids.push_back(static_cast<FakeElement*>(e)->id());
        return ids;
    }

    ElementLog log;
    CDisplayList list;
    std::vector<FakeElement*> elements;
};

TEST_F(DisplayListTest, APlainClickSelectsOneAndAClickOnEmptySpaceClearsTheSelection)
{
    // y 500 lies below every element, and the list is still empty.
    list.OnLUpClick(0, 10, 500);
    EXPECT_TRUE(log.drawn.empty()) << "an empty pane does nothing";

    Fill(4);
    Down(1);
    EXPECT_EQ(Selected(), std::vector<int>({ 1 }));
    Down(2);
    EXPECT_EQ(Selected(), std::vector<int>({ 2 })) << "the others were deselected first";
    // An up-click on element 3 alone also leaves only it selected.
    list.OnLUpClick(0, 10, 3 * 20 + 5);
    EXPECT_EQ(Selected(), std::vector<int>({ 3 }));
    // With four elements the list ends at y 80, so y 500 is empty space.
    list.OnLUpClick(0, 10, 500);
    EXPECT_TRUE(Selected().empty());
}

TEST_F(DisplayListTest, AShiftClickSelectsTheSameRangeWhicheverSideTheAnchorIsOn)
{
    struct Case {
        int anchor;
        int hit;
        std::vector<int> selected;
    };
    // The anchor above, below and on the hit element; the range runs between them inclusive either
    // way.
    for (const Case& c : { Case { 1, 4, { 1, 2, 3, 4 } }, Case { 4, 1, { 1, 2, 3, 4 } }, Case { 2, 2, { 2 } } }) {
        SCOPED_TRACE(testing::Message() << c.anchor << " to " << c.hit);
        // Each case starts from a fresh list, so no selection or anchor carries over.
        list.RemoveAll();
        elements.clear();
        Fill(6);
        Down(c.anchor);
        Down(c.hit, kShift);
        EXPECT_EQ(Selected(), c.selected);
        EXPECT_EQ(list.GetAnchor(), elements[static_cast<std::size_t>(c.anchor)]) << "the anchor stays";
    }
}

TEST_F(DisplayListTest, AShiftClickAfterARebuildIsAPlainClick)
{
    Fill(5);
    Down(1);
    // Rebuilding the list clears the anchor, so the Shift+click after it has nothing to extend
    // from.
    list.RemoveAll();
    elements.clear();
    Fill(5);
    EXPECT_EQ(list.GetAnchor(), nullptr);
    Down(3, kShift);
    EXPECT_EQ(Selected(), std::vector<int>({ 3 }));
}

TEST_F(DisplayListTest, ACtrlClickDeselectsWithTheKeysThenToggles)
{
    struct Case {
        const char* what;
        bool keeps;
        std::vector<int> selected;
    };
    // Element 3 ends selected in both cases; only elements that drop their selection on a Ctrl
    // deselect lose 0 and 1.
    for (const Case& c : { Case { "drives drop their selection", false, { 3 } }, Case { "files keep theirs", true, { 0, 1, 3 } } }) {
        SCOPED_TRACE(c.what);
        list.RemoveAll();
        elements.clear();
        Fill(4, c.keeps);
        // Selected directly, not by click, so the Ctrl+click is what sets the anchor.
        elements[0]->selected = elements[1]->selected = true;
        Down(3, kControl);
        EXPECT_EQ(Selected(), c.selected);
        EXPECT_EQ(list.GetAnchor(), elements[3]);
    }
    // The loop left the files' case: 0, 1 and 3 selected, anchor on 3.
    Down(3, kControl);
    EXPECT_EQ(Selected(), std::vector<int>({ 0, 1 })) << "a second Ctrl+click on a selected element unselects it";
}

TEST_F(DisplayListTest, CountingAndTheSelectionTellTheLastSelectedElement)
{
    Fill(5);
    for (int id : { 1, 2, 4 })
        elements[static_cast<std::size_t>(id)]->selected = true;
    DisplayEvent count(korrel::kDisplayIsSelected);
    // SendEvent adds the answers: three selected elements answer 1 each.
    EXPECT_EQ(list.SendEvent(count), 3);
    EXPECT_EQ(list.CountAnswering(), 3);
    ULONGLONG total = 0;
    int several = 0;
    // The last selected in list order is element 4. The total is 1000 + 2000 + 4000 = 7000, and
    // several is 1 because more than one is selected.
    EXPECT_EQ(list.GetSelection(total, several), elements[4]);
    EXPECT_EQ(total, 7000u);
    EXPECT_EQ(several, 1);
    elements[1]->selected = elements[2]->selected = false;
    // With element 4 alone selected, several drops to 0.
    EXPECT_EQ(list.GetSelection(total, several), elements[4]);
    EXPECT_EQ(several, 0);
    // Summed over all elements, selected or not: 0 + 1000 + 2000 + 3000 + 4000 = 10000.
    list.GetTotalSize(total);
    EXPECT_EQ(total, 10000u);
}

TEST_F(DisplayListTest, AFullClipboardEndsTheFanOutWithTheCountsSoFar)
{
    Fill(5);
    for (FakeElement* e : elements)
        e->selected = true;
    elements[0]->commandAnswer = 1;
    elements[1]->commandAnswer = 0;
    // Element 2 reports the clipboard full, so elements 3 and 4 are never asked.
    elements[2]->commandAnswer = korrel::kDisplayAnswerClipboardFull;
    // Answers the message box with OK and records what it was asked.
    ui::ScriptedAnswers answers { IDOK };
    // A command event, which each selected element answers with its commandAnswer.
    DisplayEvent copy = DisplayEvent::DisplayEventCode(7);
    // 1 + 0 from the two elements before the full one.
    EXPECT_EQ(list.SendEvent(copy), 1);
    ASSERT_EQ(answers.Asked().size(), 1u);
    // The message counts the two elements asked before the full one, out of the five selected.
    EXPECT_EQ(answers.Asked()[0].text, "Can't complete this operation because the \nclipboard is full. 2 of 5 files were copied.");
    EXPECT_EQ(answers.Asked()[0].type & MB_TYPEMASK, MB_OK);
}

TEST_F(DisplayListTest, AStopEndsTheFanOutWithTheResultSoFar)
{
    Fill(4);
    for (FakeElement* e : elements)
        e->selected = true;
    elements[0]->commandAnswer = 0;
    elements[1]->stopsFanOut = true;
    DisplayEvent first = DisplayEvent::DisplayEventCode(3);
    // Element 1 stops the fan-out, so the result is the answers before it (element 0's 0), without
    // element 1's own 1.
    EXPECT_EQ(list.SendEvent(first), 0);
    elements[1]->stopsFanOut = false;
    elements[2]->stopsFanOut = true;
    DisplayEvent second = DisplayEvent::DisplayEventCode(3);
    // Stopping at element 2 gives 0 + 1 from elements 0 and 1.
    EXPECT_EQ(list.SendEvent(second), 1);
}

TEST_F(DisplayListTest, DeletedElementsLeaveTheListAndTakeTheAnchorWithThem)
{
    Fill(5);
    Down(1);
    // Down(1) makes element 1 both selected and the anchor; element 3 is selected by hand.
    elements[3]->selected = true;
    DisplayEvent remove(korrel::kDisplayDelete);
    EXPECT_EQ(list.SendEvent(remove), 1);
    EXPECT_EQ(list.GetCount(), 3);
    // Removed in list order and deleted at once, since no drag is running; the anchor went with
    // element 1.
    EXPECT_EQ(log.destroyed, std::vector<int>({ 1, 3 }));
    EXPECT_EQ(list.GetAnchor(), nullptr);
    EXPECT_EQ(list.PendingDeletions(), 0);
}

TEST_F(DisplayListTest, ADragMovesAwayOnlyWhatAMoveTookAndNothingAfterACopy)
{
    struct Case {
        int answer;
        int result;
        std::vector<int> left;
    };
    // Copy keeps every element; move removes the selected 1 and 3 and answers 1; no effect keeps
    // them all.
    for (const Case& c : { Case { DROPEFFECT_COPY, 0, { 0, 1, 2, 3 } }, Case { DROPEFFECT_MOVE, 1, { 0, 2 } }, Case { 0, 0, { 0, 1, 2, 3 } } }) {
        SCOPED_TRACE(c.answer);
        list.RemoveAll();
        elements.clear();
        // The log is reset per case, so collected shows only this drag.
        log = {};
        Fill(4);
        elements[1]->selected = elements[3]->selected = true;
        log.dragAnswer = c.answer;
        // The mouse move starts a drag from the selection, collecting ids 1 and 3 in list order.
        EXPECT_EQ(list.OnMouseMove(), c.result);
        EXPECT_EQ(log.collected, std::vector<int>({ 1, 3 }));
        std::vector<int> left;
        for (CDisplayElement* e : list.Elements())
            left.push_back(static_cast<FakeElement*>(e)->id());
        EXPECT_EQ(left, c.left);
    }
    list.RemoveAll();
    log = {};
    Fill(3);
    EXPECT_EQ(list.OnMouseMove(), 0) << "nothing selected, nothing dragged";
    EXPECT_TRUE(log.collected.empty());
}

TEST_F(DisplayListTest, ThePaintingPassDrawsWhatMeetsTheVisibleRectangle)
{
    Fill(6);
    // The rectangle spans y 30 to 70. Elements 1 (20 to 40), 2 (40 to 60) and 3 (60 to 80) meet
    // it; element 0 ends at 20 and element 4 starts at 80.
    list.Broadcast(nullptr, RECT { 0, 30, 100, 70 });
    EXPECT_EQ(log.drawn, std::vector<int>({ 1, 2, 3 }));
    EXPECT_EQ(list.GetExtentWidth(), 100);
    // Six rows of 20 give 120.
    EXPECT_EQ(list.GetExtentHeight(), 120);
    list.RemoveAll();
    EXPECT_EQ(list.GetExtentHeight(), 0);
}

// The drag through the window system: the pointer carries the files from one window to another
// of the same program, whose drop rebuilds the source pane's list while the drag still runs.
CDisplayList* g_dragList = nullptr;

// The first left-button move starts the list's drag once. Clearing g_dragList first keeps the
// moves seen inside the running drag from starting another.
LRESULT ListDragSourceProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MOUSEMOVE && (wParam & display::MK_LBUTTON) && g_dragList != nullptr) {
        CDisplayList* list = std::exchange(g_dragList, nullptr);
        list->OnMouseMove();
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Always offers a move, then runs onDrop inside the drop.
class RebuildingDropTarget : public COleDropTarget {
public:
    DROPEFFECT OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) override { return DROPEFFECT_MOVE; }
    DROPEFFECT OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) override { return DROPEFFECT_MOVE; }
    BOOL OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) override
    {
        if (onDrop)
            onDrop();
        return TRUE;
    }
    std::function<void()> onDrop;
};

TEST_F(DisplayListTest, ElementsRemovedDuringTheirOwnDragAreDeletedOnlyOnceItReturns)
{
    // What earlier programs of this process left in the queue (a quit) would end the drag.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) { }
    auto backend = std::make_unique<display::HeadlessBackend>();
    display::HeadlessBackend* headless = backend.get();
    display::Install(std::move(backend));
    // The test's clock is a local read by reference, so raising now moves the time source; the
    // backend is set to the same value.
    DWORD now = 100000;
    headless->SetTime(now);
    SetTimeSource([&] { return now; });
    ui::SetUnansweredTimeout(3000);
    WNDCLASSA wc {};
    wc.lpfnWndProc = ListDragSourceProc;
    wc.lpszClassName = "KorrelListDragSource";
    RegisterClassA(&wc);
    const HWND source = CreateWindowExA(0, "KorrelListDragSource", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
    // The target spans x 300 to 500, so the pointer at 350, 50 is over it and off the source.
    const HWND target = CreateWindowExA(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, 300, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(source, nullptr);
    ASSERT_NE(target, nullptr);
    RebuildingDropTarget drop;
    ASSERT_TRUE(drop.Register(CWnd::FromHandle(target)));

    Fill(4);
    elements[1]->selected = elements[3]->selected = true;
    std::vector<int> destroyedDuringDrop;
    int pendingDuringDrop = 0;
    // The drop in the same program rebuilds the source pane, as a refresh hint would.
    drop.onDrop = [&] {
        // This RemoveAll runs inside element 3's drag; the old elements must wait, which the
        // snapshots below record.
        list.RemoveAll();
        elements.clear();
        for (int id : { 10, 11 }) {
            auto* element = new FakeElement(id, log);
            elements.push_back(element);
            list.AddElement(element);
        }
        // Taken inside the drop, while DoDragDrop has not yet returned.
        destroyedDuringDrop = log.destroyed;
        pendingDuringDrop = list.PendingDeletions();
    };
    // The last element runs the drag with the collected files.
    elements[3]->performDrag = [] {
        COleDataSource data;
        const std::vector<std::string> files { "C:\\a.txt", "C:\\c.txt" };
        // The dropped data names two files, separately from the ids the list collected.
        data.CacheGlobalData(CF_HDROP, ui::MakeDropFiles(files, POINT { 0, 0 }));
        // The drag's effect becomes the element's answer to the list.
        return static_cast<int>(data.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE));
    };
    // Run one per idle turn of the drag's loop: first the move over the target, then the release
    // that drops.
    std::deque<std::function<void()>> steps { [&] { headless->MoveMouse(350, 50); },
        [&] { headless->ReleaseButton(display::Button::Left, 350, 50); } };
    ui::SetIdleHook([&] {
        if (steps.empty())
            return;
        auto step = std::move(steps.front());
        steps.pop_front();
        step();
    });
    // Arms the source's window procedure for one drag.
    g_dragList = &list;
    // The test's clock and the backend's clock both move on by 1000.
    now += 1000;
    headless->Advance(1000);
    // A press in the source, then a move with the button down, which the source procedure turns
    // into the list's drag.
    headless->Press(display::Button::Left, 50, 50);
    headless->MoveMouse(60, 55);
    // Pumps until the queue is empty; the whole drag runs nested inside one of these dispatches.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    ui::SetIdleHook(nullptr);

    EXPECT_TRUE(steps.empty()) << "the drag ran to the drop";
    EXPECT_TRUE(destroyedDuringDrop.empty()) << "no element was deleted under the running drag";
    // All four old elements were pending while the drop ran.
    EXPECT_EQ(pendingDuringDrop, 4);
    EXPECT_EQ(log.drawn, std::vector<int>({ 3 })) << "the dragging element was returned to alive";
    std::sort(log.destroyed.begin(), log.destroyed.end());
    // Deleted once the drag returned; sorted because their order is not checked.
    EXPECT_EQ(log.destroyed, std::vector<int>({ 0, 1, 2, 3 }));
    EXPECT_EQ(list.PendingDeletions(), 0);
    EXPECT_EQ(list.GetCount(), 2) << "the rebuilt elements stay: none of them was selected";
    // The new elements, none of them selected, log no move-away.
    EXPECT_TRUE(log.movedAway.empty());

    // The target is unregistered before the windows go, and then the time source is taken out.
    drop.Revoke();
    DestroyWindow(source);
    DestroyWindow(target);
    SetTimeSource(nullptr);
}

} // namespace
