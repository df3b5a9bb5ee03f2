/*
 * Runs the explorer in the test process against a virtual X server, so that tests drive it with
 * real pointer and key events and then read its panes. SetUp starts the server (with openbox when
 * the parameter asks), points DISPLAY at it, installs the window back end and an XTEST input link,
 * and lays out resources, drives and a help score; TearDown undoes this and goes back to the
 * headless back end. Each input helper acts through m_input and then pumps the app's queue through
 * PumpOnce, so the effect has been handled before the test reads anything. The locators turn
 * element names into screen points from pane scroll positions and ClientToScreen. Menus and drags
 * run loops of their own, so their steps are driven from the idle hook.
 */
#include "ScreenExplorer.h"

#include "korrel/display/DisplayElement.h"
#include "korrel/panes/clipboard/PinboardView.h"
#include "korrel/panes/drive/DriveView.h"
#include "korrel/panes/file/RoomView.h"
#include "korrel/panes/folder/CorridorView.h"
#include "korrel/panes/folder/FolderListBox.h"

#include "suite/resources/ResourceScript.h"
#include "suite/score/HelpScore.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"
#include "fslib/types/FileFilter.h"

#include "platform/core/CFile.h"
#include "platform/display/Display.h"
#include "platform/display/Headless.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Windows.h"
#include "platform/ui/menus/MenuLook.h"
#include "platform/win32/Drives.h"
#include "platform/win32/Paths.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

namespace korrel::test {

namespace {

// Drains every queued message before one idle pass; a message the app's PreTranslateMessage takes
// is neither translated nor dispatched, and with no app at all every message is dispatched.
void PumpOnce()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (AfxGetApp() == nullptr || !AfxGetApp()->PreTranslateMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    // The interface updates of an idle moment: the toolbar's buttons ask their commands.
    if (CWinApp* app = AfxGetApp())
        app->OnIdle(0);
}

// The point of a pane's client area on the screen.
POINT OnScreen(CWnd& window, int x, int y)
{
    CPoint p(x, y);
    window.ClientToScreen(&p);
    return POINT { p.x, p.y };
}

// The name a pane shows for its element; a clipboard entry is named by its whole path, of which
// the last part counts.
std::string_view ShownElementName(CDisplayElement& element)
{
    CFileElement* file = element.GetFileElement();
    std::string_view shown = file != nullptr ? file->GetNameRef().view() : std::string_view();
    // "C:\\Clip\\sea.bmp" becomes "sea.bmp"; a name ending in its only backslash, such as the
    // drive "E:\\", has slash + 1 == size and stays whole, which is how DriveAt("E:\\") matches.
    if (const std::size_t slash = shown.rfind('\\'); slash != std::string_view::npos && slash + 1 < shown.size())
        shown.remove_prefix(slash + 1);
    return shown;
}

// The first element of the pane whose shown name equals `name` exactly (case counts), skipping
// elements with no file element; nullptr when none does.
CDisplayElement* ElementNamed(CDisplayPaneView& pane, const char* name)
{
    for (CDisplayElement* element : pane.List().Elements())
        if (element->GetFileElement() != nullptr && ShownElementName(*element) == name)
            return element;
    return nullptr;
}

// The element's centre in the pane's content, less the scroll offset, gives a client point: left
// 100, width 40, scroll x 30 gives x = 100 + 20 - 30 = 90. A missing name is a non-fatal failure,
// and the test goes on with (-1, -1).
POINT ElementOnScreen(CDisplayPaneView& pane, const char* name)
{
    CDisplayElement* element = ElementNamed(pane, name);
    if (element == nullptr) {
        ADD_FAILURE() << "nothing named " << name << " in the pane";
        return POINT { -1, -1 };
    }
    const CPoint scroll = pane.GetScrollPosition();
    return OnScreen(pane, element->GetLeft() + element->GetWidth() / 2 - scroll.x,
        element->GetTop() + element->GetHeight() / 2 - scroll.y);
}

} // namespace

// An ASSERT failing here ends SetUp early; gtest still calls TearDown, which copes with each
// member being unset.
void ScreenExplorer::SetUp()
{
    const ScreenSize size = GetParam();
    m_server = std::make_unique<testkit::VirtualServer>(m_drive.Base(), size.width, size.height);
    ASSERT_FALSE(m_server->Display().empty()) << "no virtual X server";
    if (size.windowManager) {
        // On a busy machine openbox may take longer than one wait allows.
        ASSERT_TRUE(m_server->StartWindowManager() || m_server->StartWindowManager());
    }
    // An unset DISPLAY leaves m_oldDisplay empty, and TearDown then unsets it again instead of
    // restoring it.
    if (const char* display = std::getenv("DISPLAY"))
        m_oldDisplay = display;
    // DISPLAY names the virtual server before the window back end is installed; XInput is given
    // the server's name directly.
    setenv("DISPLAY", m_server->Display().c_str(), 1);
    setenv("TARVIK_DISPLAY", "window", 1);
    ASSERT_TRUE(display::InstallWindow());
    m_input = std::make_unique<testkit::XInput>(m_server->Display());
    ASSERT_TRUE(m_input->Connected());

    CFile::SetPathMapper(win32::HostPathForOpen);
    ui::ClearResources();
    std::string error;
    ASSERT_TRUE(suite::AddProgramResources(std::string(KORREL_ART_FOLDER) + "/res", &error)) << error;
    ASSERT_TRUE(win32::MakeSuiteDriveLayout(m_drive.C()));
    // The program folder is current, so the relative score path below resolves to C:\Program
    // Files\Tarvik\Common Files\Korrel.zyscr.
    ASSERT_TRUE(SetCurrentDirectory("C:\\Program Files\\Tarvik\\Korrel"));
    // A user who knows no help topic yet: the temporary program folder has no topics file, and a
    // help without topics counts as fully known, which earns the congratulation at the start.
    suite::HelpScore score;
    score.entries = { { 1, 0 } };
    ASSERT_TRUE(suite::WriteHelpScore("..\\Common Files\\Korrel.zyscr", score));
    ui::SetUnansweredTimeout(5000);
}

// The hooks go first, so the pumping done while the app shuts down runs no test code left over
// from a failed test. The app closes while its windows' server still exists; the server goes last.
void ScreenExplorer::TearDown()
{
    ui::SetIdleHook(nullptr);
    ui::SetModalResponder(nullptr);
    if (m_app) {
        if (m_app->m_pMainWnd != nullptr)
            m_app->m_pMainWnd->SendMessage(WM_CLOSE);
        m_app->ExitInstance();
        m_app.reset();
    }
    ui::ClearResources();
    win32::ResetCurrentFolder();
    m_input.reset();
    // Later tests in the same process find the headless back end again, not this server.
    display::Install(std::make_unique<display::HeadlessBackend>());
    setenv("TARVIK_DISPLAY", "headless", 1);
    if (m_oldDisplay.empty())
        unsetenv("DISPLAY");
    else
        setenv("DISPLAY", m_oldDisplay.c_str(), 1);
    m_server.reset();
}

// An assertion failing here ends only Start; the test that called it goes on.
void ScreenExplorer::Start()
{
    m_app = std::make_unique<ExplorerApp>();
    ASSERT_TRUE(m_app->InitInstance());
    m_frame = dynamic_cast<CMainFrame*>(m_app->m_pMainWnd);
    ASSERT_NE(m_frame, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return m_frame->IsWindowVisible() != FALSE; }));
    // The temporary drives have no registered file types: every file is shown.
    Document().Drives().GetFilter()->SetAcceptAll(1);
    // Gives the loop time to handle what the start-up and the filter change queued.
    PumpFor(std::chrono::milliseconds(300));
}

// Returns true with no app. The window handle is kept, not m_frame, because the frame object may
// be gone once the window is destroyed.
bool ScreenExplorer::Close()
{
    if (!m_app)
        return true;
    HWND main = m_frame != nullptr ? m_frame->m_hWnd : nullptr;
    if (main != nullptr && ::IsWindow(main))
        ::PostMessageA(main, WM_CLOSE, 0, 0);
    const bool gone = PumpUntil([&] { return main == nullptr || !::IsWindow(main); }, std::chrono::seconds(3));
    // Whether or not the posted close worked, the app is closed directly and ExitInstance runs, so
    // a later Start finds nothing left; only `gone` reports the user's way out.
    if (m_app->m_pMainWnd != nullptr)
        m_app->m_pMainWnd->SendMessage(WM_CLOSE);
    m_app->ExitInstance();
    m_app.reset();
    m_frame = nullptr;
    return gone;
}

// `done` is checked before each pump, so a condition already true returns true without pumping;
// because it is also checked before the clock, a condition that turns true on the last pump still
// counts.
bool ScreenExplorer::PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        PumpOnce();
        // The pause keeps the wait from spinning a whole core between messages.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void ScreenExplorer::PumpFor(std::chrono::milliseconds span)
{
    // The condition never holds, so the whole span always runs and the false result is dropped.
    PumpUntil([] { return false; }, span);
}

void ScreenExplorer::ClickAt(POINT screen, int button)
{
    ASSERT_TRUE(m_input->MovePointer(screen.x, screen.y));
    // The app handles the pointer's arrival before the press comes.
    PumpFor(std::chrono::milliseconds(50));
    ASSERT_TRUE(m_input->Click(button));
    PumpFor(std::chrono::milliseconds(250));
}

void ScreenExplorer::Press(std::string_view chord)
{
    ASSERT_TRUE(m_input->Keys(chord));
    PumpFor(std::chrono::milliseconds(250));
}

POINT ScreenExplorer::DriveAt(const char* name)
{
    return ElementOnScreen(Drives(), name);
}

POINT ScreenExplorer::FileAt(const char* name)
{
    return ElementOnScreen(Files(), name);
}

POINT ScreenExplorer::ClipboardEntryAt(const char* name)
{
    return ElementOnScreen(Clipboard(), name);
}

// Scans the client area on a 4-pixel grid, 8 pixels clear of each edge, for points where the
// list's hit test (in content coordinates, client plus scroll) finds nothing, and keeps the one
// whose squared distance to `near` is least; on a tie the first in row order wins. A 100 x 60
// client area tries x 8 to 88 and y 8 to 48.
POINT ScreenExplorer::EmptySpotIn(CDisplayPaneView& pane, POINT near)
{
    CRect client;
    pane.GetClientRect(&client);
    const CPoint scroll = pane.GetScrollPosition();
    std::optional<POINT> best;
    long bestDistance = 0;
    for (int y = 8; y < client.bottom - 8; y += 4)
        for (int x = 8; x < client.right - 8; x += 4) {
            if (pane.List().HitTest(0, x + scroll.x, y + scroll.y) != nullptr)
                continue;
            const POINT at = OnScreen(pane, x, y);
            const long distance = (at.x - near.x) * (at.x - near.x) + (at.y - near.y) * (at.y - near.y);
            if (!best || distance < bestDistance) {
                best = at;
                bestDistance = distance;
            }
        }
    if (!best)
        ADD_FAILURE() << "no empty spot in the pane";
    return best.value_or(POINT { -1, -1 });
}

bool ScreenExplorer::FilesShow(const char* name)
{
    return ElementNamed(Files(), name) != nullptr;
}

namespace {

std::string PickedIn(CDisplayPaneView& pane)
{
    ULONGLONG size = 0;
    int several = 0;
    // GetSelection also fills a size and a count, which are dropped; the name is trimmed as
    // ShownElementName trims it.
    CDisplayElement* picked = pane.List().GetSelection(size, several);
    return picked != nullptr ? std::string(ShownElementName(*picked)) : std::string();
}

} // namespace

std::string ScreenExplorer::PickedFile()
{
    return PickedIn(Files());
}

std::string ScreenExplorer::PickedClipboardEntry()
{
    return PickedIn(Clipboard());
}

void ScreenExplorer::DragWithLeftButton(POINT from, POINT to, const std::function<bool()>& picked,
    const std::function<bool()>& beforeRelease)
{
    // The drag runs a loop of its own: the pointer moves on from there, a step at a time.
    std::vector<POINT> steps;
    // Eight evenly spaced points, the last being `to`: from (0, 0) to (80, 40) the first is (10,
    // 5). Division truncates toward zero.
    for (int i = 1; i <= 8; ++i)
        steps.push_back(POINT { from.x + (to.x - from.x) * i / 8, from.y + (to.y - from.y) * i / 8 });
    std::size_t next = 0;
    bool released = false;
    auto lastStep = std::chrono::steady_clock::now();
    std::optional<std::chrono::steady_clock::time_point> arrived;
    // Driven both from the idle hook, while the drag runs its own loop, and from PumpUntil's
    // condition outside it; the 30 ms pause between moves keeps the two from stepping faster
    // together. Without beforeRelease the button goes up on the first call after the last step.
    const std::function<void()> step = [&] {
        if (released || std::chrono::steady_clock::now() - lastStep < std::chrono::milliseconds(30))
            return;
        lastStep = std::chrono::steady_clock::now();
        if (next < steps.size()) {
            m_input->MovePointer(steps[next].x, steps[next].y);
            ++next;
            return;
        }
        if (!arrived)
            arrived = lastStep;
        if (beforeRelease && !beforeRelease() && lastStep - *arrived < std::chrono::seconds(5)) {
            // A hand held over a place is never quite still: the drag may have begun only once
            // the pointer got there, and it hears of a place by the pointer's moves.
            const int wiggle = (lastStep - *arrived) / std::chrono::milliseconds(30) % 2;
            m_input->MovePointer(to.x + wiggle, to.y);
            return;
        }
        released = true;
        m_input->Button(1, false);
    };
    ASSERT_TRUE(m_input->MovePointer(from.x, from.y));
    PumpFor(std::chrono::milliseconds(50));
    ASSERT_TRUE(m_input->Button(1, true));
    // The steps begin once the press has picked what the drag takes (a loaded machine handles it late).
    if (picked && !PumpUntil(picked)) {
        // FAIL returns from this function, so the button is released first, or it would stay down
        // for the steps that follow.
        m_input->Button(1, false);
        FAIL() << "the press never picked what the drag should take";
    }
    ui::SetIdleHook(step);
    PumpUntil(
        [&] {
            step();
            return released;
        },
        std::chrono::seconds(12));
    PumpFor(std::chrono::milliseconds(300));
    ui::SetIdleHook(nullptr);
    // A drag that never finished within 12 seconds still lets the button go, so later input does
    // not start with it held.
    if (!released)
        m_input->Button(1, false);
}

POINT ScreenExplorer::FolderRowAt(const char* name)
{
    FolderListBox* box = Folders().ListBox();
    if (box == nullptr) {
        ADD_FAILURE() << "the folder pane has no outline";
        return POINT { -1, -1 };
    }
    // Names are compared in full as CString, so "Holiday" matches only a row named exactly that.
    for (int row = 0; row < box->GetCount(); ++row) {
        CFileElement* element = box->GetItemElement(row);
        if (element == nullptr || element->GetNameRef() != CString(name))
            continue;
        CRect rect;
        box->GetItemRect(row, &rect);
        // On the name, clear of the plus or minus box.
        return OnScreen(*box, rect.left + 60, rect.top + rect.Height() / 2);
    }
    // On a miss, the failure lists every row's name to show what the outline held.
    std::string rows;
    for (int row = 0; row < box->GetCount(); ++row)
        if (CFileElement* element = box->GetItemElement(row))
            rows += std::string(" '") + element->GetNameRef().c_str() + "'";
    ADD_FAILURE() << "no row " << name << " in the folder pane, only" << rows;
    return POINT { -1, -1 };
}

// The hook runs inside the loop the open menu runs; "#32768" is the window class of Windows pop-up
// menus, and this back end keeps the menu handle in the window's user data. Until something is
// chosen, each idle pass rereads each item's enabled state, skipping separators (id 0) and
// submenus (id -1).
bool ScreenExplorer::ChooseFromMenuOpenedBy(const std::function<void()>& opening, UINT command)
{
    bool opened = false;
    bool chosen = false;
    ui::SetIdleHook([&] {
        if (chosen)
            return;
        HWND box = FindWindowA("#32768", nullptr);
        if (box == nullptr || !IsWindowVisible(box))
            return;
        opened = true;
        HMENU menu = reinterpret_cast<HMENU>(GetWindowLongPtrA(box, GWLP_USERDATA));
        m_menuEnabled.clear();
        for (int i = 0; i < GetMenuItemCount(menu); ++i)
            if (const UINT id = GetMenuItemID(menu, i); id != 0 && id != UINT(-1))
                m_menuEnabled[id] = (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED)) == 0;
        if (m_onMenuOpen)
            m_onMenuOpen();
        if (command == kEscapeMenu) {
            chosen = true;
            m_input->Keys("Escape");
            return;
        }
        const std::vector<RECT> items = ui::MenuPopupItemRects(menu);
        // Items are matched by position with the rectangles MenuPopupItemRects gives, which are
        // relative to the menu window, so its top-left corner is added. Command 0 skips every item
        // and ends with EndMenu.
        for (int i = 0; i < GetMenuItemCount(menu) && i < static_cast<int>(items.size()); ++i) {
            if (command == 0 || GetMenuItemID(menu, i) != command)
                continue;
            RECT place;
            GetWindowRect(box, &place);
            const RECT& item = items[static_cast<std::size_t>(i)];
            chosen = true;
            m_input->MovePointer(place.left + (item.left + item.right) / 2, place.top + (item.top + item.bottom) / 2);
            m_input->Click(1);
            return;
        }
        chosen = true; // no such item: the menu is closed unused
        EndMenu();
    });
    opening();
    // Catches a menu that opens only once `opening` has returned; true only when a menu showed and
    // was acted on.
    PumpFor(std::chrono::milliseconds(100));
    ui::SetIdleHook(nullptr);
    return opened && chosen;
}

CDriveView& ScreenExplorer::Drives()
{
    // The panes by their places in the frame's splitters: outer (0, 0) drives, inner (0, 0)
    // folders, inner (0, 1) files, inner (1, 1) clipboard.
    return *dynamic_cast<CDriveView*>(m_frame->OuterSplitter().GetPane(0, 0));
}

CCorridorView& ScreenExplorer::Folders()
{
    return *dynamic_cast<CCorridorView*>(m_frame->InnerSplitter().GetPane(0, 0));
}

CRoomView& ScreenExplorer::Files()
{
    return *dynamic_cast<CRoomView*>(m_frame->InnerSplitter().GetPane(0, 1));
}

CPinboardView& ScreenExplorer::Clipboard()
{
    return *dynamic_cast<CPinboardView*>(m_frame->InnerSplitter().GetPane(1, 1));
}

CExplorerDoc& ScreenExplorer::Document()
{
    return *Drives().GetExplorerDoc();
}

namespace {

// `enabled` stays empty until an update handler calls Enable; setting m_bEnableChanged tells
// DoUpdate that a handler answered.
struct EnableProbe : CCmdUI {
    void Enable(BOOL on) override
    {
        enabled = on != FALSE;
        m_bEnableChanged = TRUE;
    }
    std::optional<bool> enabled;
};

} // namespace

std::optional<bool> ScreenExplorer::Enabled(UINT command)
{
    EnableProbe probe;
    // The id decides which command's update handler the frame's routing reaches.
    probe.m_nID = command;
    probe.DoUpdate(m_frame, TRUE);
    return probe.enabled;
}

} // namespace korrel::test
