/*
 * A gtest fixture that brings the explorer application up with a fixed clock, the program's
 * resources and a temporary suite drive, and gives the tests built on it helpers to drive and
 * measure the frame. SetUp prepares the environment, and Start then creates the app, runs
 * InitInstance, pumps the queued messages and keeps the main frame. Close sends WM_CLOSE and calls
 * ExitInstance; TearDown calls it, so every test ends with the app gone. The helpers read
 * Explorer.ini values, window rectangles and splitter sizes, and move the pointer over the
 * toolbar.
 */
#pragma once

// The explorer started as the program starts it, on a temporary suite drive with its resources,
// on the headless display whose 1024 x 768 desktop it lays itself out on.

#include "HeadlessExplorer.h"
#include "korrel/app/ExplorerApp.h"
#include "korrel/app/ExplorerDoc.h"
#include "korrel/app/ExplorerLayout.h"
#include "korrel/app/MainFrame.h"
#include "korrel/help/OVHelp.h"
#include "korrel/library/ExplorerLibraryHost.h"
#include "korrel/toolbar/ZyToolBar.h"
#include "suite/resources/ResourceScript.h"
#include "platform/core/CFile.h"
#include "platform/display/Display.h"
#include "platform/display/Headless.h"
#include "platform/display/VirtualKeys.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Script.h"
#include "platform/ui/Windows.h"
#include "platform/ui/bars/ToolTip.h"
#include "platform/win32/Drives.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Profile.h"
#include "platform/win32/Time.h"
#include "platform/win32/testing/TempDrive.h"
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

using win32::test::TempDrive;

class ExplorerFrameFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("TARVIK_DISPLAY", "headless", 1);
        auto backend = std::make_unique<display::HeadlessBackend>();
        // The raw pointer is taken before the move, since the unique_ptr is empty once ownership
        // passes to display::Install.
        headless = backend.get();
        display::Install(std::move(backend));
        headless->SetTime(now);
        // The time source reads now on each call, while the display is given its value only once,
        // here.
        SetTimeSource([this] { return now; });
        CFile::SetPathMapper(win32::HostPathForOpen);
        ui::ClearResources();
        std::string error;
        ASSERT_TRUE(suite::AddProgramResources(std::string(KORREL_ART_FOLDER) + "/res", &error)) << error;
        ASSERT_TRUE(win32::MakeSuiteDriveLayout(m_drive.C()));
        // The program's own folder becomes the current folder; TearDown resets it.
        ASSERT_TRUE(SetCurrentDirectory("C:\\Program Files\\Tarvik\\Korrel"));
    }
    void TearDown() override
    {
        // The app is shut down first, while the clock and resources it started with are still
        // installed.
        Close();
        SetTimeSource(nullptr);
        ui::ClearResources();
        win32::ResetCurrentFolder();
    }

    korrel::CMainFrame& Start()
    {
        app = std::make_unique<korrel::ExplorerApp>();
        EXPECT_TRUE(app->InitInstance());
        // Messages posted during InitInstance are dispatched before the main window is looked up.
        Pump();
        korrel::test::TakeTheFullScoresCongratulation();
        frame = dynamic_cast<korrel::CMainFrame*>(app->m_pMainWnd);
        EXPECT_NE(frame, nullptr);
        return *frame;
    }
    void Close()
    {
        // Close can run twice (from a test and then from TearDown): once app is reset it returns
        // at once.
        if (!app)
            return;
        if (app->m_pMainWnd != nullptr)
            app->m_pMainWnd->SendMessage(WM_CLOSE);
        app->ExitInstance();
        app.reset();
        frame = nullptr;
    }
    void Pump()
    {
        MSG msg;
        // Dispatches only what is already queued and returns once the queue is empty; it never
        // waits for a message.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    static void Set(const char* section, const char* key, const char* value)
    {
        WritePrivateProfileString(section, key, value, "Explorer.ini");
    }
    // -12345 is the default, so a test can tell a missing key from one set to 0.
    static int Get(const char* section, const char* key) { return static_cast<int>(GetPrivateProfileInt(section, key, -12345, "Explorer.ini")); }
    static CRect WindowRect(CWnd& window)
    {
        CRect r;
        window.GetWindowRect(&r);
        return r;
    }
    static int Column(CSplitterWnd& splitter, int column)
    {
        int current = 0, minimum = 0;
        // GetColumnInfo also yields the minimum width; only the current width is returned.
        splitter.GetColumnInfo(column, current, minimum);
        return current;
    }
    static int Row(CSplitterWnd& splitter, int row)
    {
        int current = 0, minimum = 0;
        splitter.GetRowInfo(row, current, minimum);
        return current;
    }
    // Puts the pointer at a point of the toolbar's client area and lets the hover timer see it.
    void HoverAt(int x, int y)
    {
        CPoint screen(x, y);
        frame->ToolBar().ClientToScreen(&screen);
        // The pointer moves first and the queue is pumped, so the toolbar has seen the move before
        // ReportHover runs.
        headless->MoveMouse(screen.x, screen.y);
        Pump();
        frame->ToolBar().ReportHover();
    }

    // Host path of a file in the temporary drive's Common Files folder.
    std::string Common(const char* name) const { return m_drive.C() + "/Program Files/Tarvik/Common Files/" + name; }

    TempDrive m_drive;
    display::HeadlessBackend* headless { nullptr };
    DWORD now { 200000 };
    std::unique_ptr<korrel::ExplorerApp> app;
    korrel::CMainFrame* frame { nullptr };
};
