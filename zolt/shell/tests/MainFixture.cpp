/*
 * Fixture methods that give each main-object test its own machine in a temporary folder: a C:
 * drive with the suite's folders, a D: drive with two small files, a drive table and registry
 * pointing at them, and a database started over that layout. The constructor sets all of this up
 * and the destructor takes it down in the reverse order, closing shared stores before the drive
 * table and current folder go back. The main object is made lazily by Main and then driven by
 * Pass, while BuildView, AddBox and PlacePointer add a screen, scene props and a pointer when a
 * test needs them. KeyOf and LogText read back what the database and the debug log hold.
 */
#include "MainFixture.h"

#include "zolt/common/DebugLog.h"
#include "zolt/world/Config.h"
#include "zolt/world/DatabaseManager.h"
#include "zolt/world/EventSlot.h"

#include "suite/thumbs/ThumbDatabase.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"

#include "zolt/shell/Cursor.h"
#include "zolt/world/Prop.h"
#include "zolt/world/User.h"

#include "rtzy/rtzyDirect3D3.h"
#include "rtzy/rtzyViewport.h"

#include "platform/win32/Drives.h"
#include "platform/win32/Files.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Registry.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace zolt::test {

MainTest::MainTest()
{
    // The process's folder is changed below, so the old one is kept to be restored at teardown.
    m_previousFolder = std::filesystem::current_path();
    m_machine = m_temp.Path() / "machine";
    win32::MakeSuiteDriveLayout((m_machine / "C").string());
    std::filesystem::create_directories(m_machine / "D" / "docs");
    // Files of known contents that tests can find through the D: drive.
    std::ofstream(m_machine / "D" / "docs" / "letter.txt") << "Dear all";
    std::ofstream(m_machine / "D" / "readme.txt") << "read me";
    ::setenv("XDG_DATA_HOME", (m_machine / "data").c_str(), 1);
    // The drive letters map to the temporary folders, with drive type, volume label and serial
    // number given here.
    win32::SetDriveTable({ win32::DriveInfo { 'C', (m_machine / "C").string(), DRIVE_FIXED, "HARD DISK", 0x1234 },
        win32::DriveInfo { 'D', (m_machine / "D").string(), DRIVE_FIXED, "HOME", 0x2345 } });
    win32::ReloadRegistry();
    // This Windows path resolves through the drive table set just above, to the program folder on
    // the temporary C: drive.
    EXPECT_TRUE(::SetCurrentDirectory("C:\\Program Files\\Tarvik\\Zolt"));
    FileSystemRoot::ForgetFirstRoot();
    m_installed = std::make_unique<fslib::ScopedLibraryHost>(m_libraryHost);
    // The config is reset before Init so the database starts from reset values, and again after so
    // each test starts from reset values whatever Init left in it.
    zoltConfig.Reset();
    TheDatabaseManager().SetConfig(&zoltConfig);
    TheDatabaseManager().Init();
    zoltConfig.Reset();
    TheEventSlot().Clear();
}

MainTest::~MainTest()
{
    // The boxes are taken out of the scene frame while the main object that owns that frame still
    // exists.
    RemoveBoxes();
    m_main.reset();
    // Activation opened the program's store: it is closed while this test's drive is current,
    // so that its index is saved there and not over the next test's.
    TheThumbDatabase().Close();
    TheDatabaseManager().Close();
    FileSystemRoot::ForgetFirstRoot();
    m_installed.reset();
    zoltConfig.Reset();
    TheEventSlot().Clear();
    std::filesystem::current_path(m_previousFolder);
    win32::ResetDriveTable();
    win32::ReloadRegistry();
}

zoltMain& MainTest::Main()
{
    // Built only on first use, so tests that never call Main pay nothing for the world.
    if (!m_main) {
        m_main = std::make_unique<zoltMain>(m_places, m_host);
        EXPECT_TRUE(m_main->BuildWorld(false));
        // Both timers start at the fake clock's current time, so the first Tick measures time from
        // here and not from zero.
        m_main->frames.lastTick = m_main->frames.lastMinute = m_clock.Now();
        m_main->walking.movement = true;
    }
    return *m_main;
}

void MainTest::Pass(DWORD milliseconds)
{
    m_clock.Advance(milliseconds);
    Main().Tick();
}

LONG MainTest::KeyOf(const char* path)
{
    CFileElement* element = nullptr;
    FileSystemRoot* root = TheDatabaseManager().GetRoot();
    // Any missing root, failed lookup or null element gives -1.
    if (root == nullptr || root->FindPath(path, element) != 0 || element == nullptr)
        return -1;
    return element->GetKey();
}

bool MainTest::BuildView()
{
    zoltMain& main = Main();
    // Any non-null handle does here; its value is never a real window.
    const HWND window = reinterpret_cast<HWND>(std::uintptr_t(0x1000));
    // Each step depends on the one before; any failure returns false and leaves what was already
    // made in the main object.
    if (!m_directDraw->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN)
        || !m_directDraw->SetDisplayMode(640, 480, 16, 0, 0))
        return false;
    main.devices.direct3D = m_directDraw->CreateDirect3D3();
    if (!main.devices.direct3D)
        return false;
    DDSURFACEDESC2 desc {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    // A primary surface that can flip with one back buffer, which then carries the 3D device.
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE;
    desc.dwBackBufferCount = 1;
    main.devices.primarySurface = m_directDraw->CreateSurface(desc);
    DDSCAPS2 backCaps { DDSCAPS_BACKBUFFER, 0, 0, 0 };
    main.devices.backBuffer = main.devices.primarySurface ? main.devices.primarySurface->GetAttachedSurface(backCaps) : nullptr;
    if (!main.devices.backBuffer)
        return false;
    main.devices.device = main.devices.direct3D->CreateDevice(0, *main.devices.backBuffer);
    main.devices.retainedDevice = main.devices.device ? m_library->CreateDeviceFromD3D(*main.devices.direct3D, *main.devices.device) : nullptr;
    main.view.sceneFrame = m_library->CreateScene();
    if (!main.devices.retainedDevice || !main.view.sceneFrame)
        return false;
    main.user = std::make_unique<zoltUser>();
    // The user is created inside the scene frame before it is positioned.
    if (!main.user->Create(*main.view.sceneFrame, 0.6f, 0.6f, 0.6f, zoltUserSettings {}))
        return false;
    main.user->SetPosition(0.0f, 0.0f, -5.0f);
    TheResourcer().backClip = 60.0f;
    return main.SetViewport(0);
}

zoltProp* MainTest::AddBox(int kind, int pickCode, CObject* owner)
{
    auto box = std::make_unique<zoltProp>();
    // A 2 x 2 x 0.5 box in opaque white; nullptr if it cannot be made.
    if (!box->CreateBox(2.0f, 2.0f, 0.5f, 0xFFFFFFFF))
        return nullptr;
    box->kind = kind;
    box->pickCode = pickCode;
    box->owner = owner;
    box->SetPosition(0.0f, 0.0f, 0.0f);
    Main().view.sceneFrame->AddChild(box.get());
    // m_boxes owns the box; the pointer returned stays valid until RemoveBoxes.
    m_boxes.push_back(std::move(box));
    return m_boxes.back().get();
}

void MainTest::RemoveBoxes()
{
    for (auto& box : m_boxes)
        if (m_main && m_main->view.sceneFrame)
            m_main->view.sceneFrame->DeleteChild(box.get());
    m_boxes.clear();
}

void MainTest::PlacePointer(int x, int y)
{
    // The cursor is made on first use and reused after.
    if (!Main().pointer)
        Main().pointer = std::make_unique<zoltCursor>();
    Main().pointer->SetPosition(x, y);
}

std::string MainTest::LogText() const
{
    // The debug log is read from the temporary folder.
    std::ifstream in(m_temp.Path() / "zolt.log", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}
