#pragma once

// The explorer in this process on a virtual X server of its own, through the real window back
// end: the pointer and keys reach it as a person's devices send them (XTEST), and its message
// loop runs while the test waits for what the input should bring about.

#include "korrel/app/ExplorerApp.h"
#include "korrel/app/ExplorerDoc.h"
#include "korrel/app/MainFrame.h"

#include "testkit/VirtualScreen.h"
#include "testkit/XInput.h"

#include "platform/ui/Script.h"
#include "platform/win32/testing/TempDrive.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace korrel {
class CCorridorView;
class CDisplayPaneView;
class CDriveView;
class CRoomView;
class CPinboardView;
} // namespace korrel

namespace korrel::test {

struct ScreenSize {
    int width { 1024 };
    int height { 768 };
    bool windowManager { false };
};

inline void PrintTo(const ScreenSize& size, std::ostream* out)
{
    *out << size.width << "x" << size.height << (size.windowManager ? " with openbox" : " bare");
}

class ScreenExplorer : public ::testing::TestWithParam<ScreenSize> {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the explorer as the program does and waits until its main window is shown.
    void Start();
    // Ends it as a user's Exit does, and the program's exit after it, so that it can be started
    // again; true when the main window went.
    bool Close();

    // Runs the explorer's loop until `done` holds, at most `limit`; false on time out.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5));
    // Runs the loop for a while, for input whose effect the test then reads.
    void PumpFor(std::chrono::milliseconds span);

    // A click of the button (1 left, 3 right) at a point of the screen, then the loop until the
    // input has been handled.
    void ClickAt(POINT screen, int button = 1);
    // Keys, as XInput names them ("alt+F4", "Delete").
    void Press(std::string_view chord);

    // Points on the screen of the things a user clicks.
    POINT DriveAt(const char* name);
    POINT FolderRowAt(const char* name);
    POINT FileAt(const char* name);
    // An entry of the clipboard the pane shows, by the last part of its path.
    POINT ClipboardEntryAt(const char* name);
    // The point of the pane nearest `near` on the screen where it shows nothing to pick (the
    // floor, the sky, the board).
    POINT EmptySpotIn(CDisplayPaneView& pane, POINT near);
    // Whether the file pane shows a file of this name, and the name of the one picked there ("" when
    // none): what a click brought about, which the loop shows only once it has handled the click.
    bool FilesShow(const char* name);
    std::string PickedFile();
    std::string PickedClipboardEntry();
    // Presses the left button at one point, moves to the other in steps and lets go there; with
    // `picked`, the steps begin once it holds (the press has picked what the drag takes); with
    // `beforeRelease`, the button stays down at the end until it holds (at most five seconds).
    void DragWithLeftButton(POINT from, POINT to, const std::function<bool()>& picked = {},
        const std::function<bool()>& beforeRelease = {});

    // Chooses the item of the open pop-up menu that sends this command by clicking it, from the
    // loop the menu runs; false when no menu opens or it has no such item.
    // With command 0 the menu is closed unused, with kEscapeMenu by the Escape key. Each item's
    // enabled state as the menu showed it is kept in m_menuEnabled; m_onMenuOpen, when set, runs
    // once the menu shows, before anything is chosen.
    static constexpr UINT kEscapeMenu = 0xFFFFFFFF;
    bool ChooseFromMenuOpenedBy(const std::function<void()>& opening, UINT command);
    std::map<UINT, bool> m_menuEnabled;
    std::function<void()> m_onMenuOpen;

    CDriveView& Drives();
    CCorridorView& Folders();
    CRoomView& Files();
    CPinboardView& Clipboard();
    CExplorerDoc& Document();
    // Whether the command's update handler, routed from the frame as menus and the toolbar
    // ask, enables it (nothing when no handler answers).
    std::optional<bool> Enabled(UINT command);

    // Host paths of the temporary E: drive.
    std::string HostE(const std::string& relative) const { return m_drive.E() + "/" + relative; }

    win32::test::TempDrive m_drive;
    std::unique_ptr<testkit::VirtualServer> m_server;
    std::unique_ptr<testkit::XInput> m_input;
    std::unique_ptr<ExplorerApp> m_app;
    CMainFrame* m_frame { nullptr };

private:
    std::string m_oldDisplay;
};

} // namespace korrel::test
