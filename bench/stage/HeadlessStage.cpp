/*
 * Builds and tears down the headless stage: a per-process temporary folder with the suite's C:
 * layout, a drive table that adds E: for the artwork, and the headless display backend with its
 * DirectDraw object. On request it also adds a back surface, the loaded artwork and the database.
 * MakeBackSurface and LoadArtwork use directDraw, so StartDevice must succeed first.
 */
#include "bench/stage/HeadlessStage.h"

#include "zolt/common/DebugLog.h"
#include "zolt/world/Config.h"
#include "zolt/world/DatabaseManager.h"
#include "zolt/world/Resourcer.h"
#include "zolt/world/WorldResources.h"

#include "rtzy/rtzyDirectDraw4.h"
#include "rtzy/rtzyDirectDrawSurface4.h"
#include "rtzy/rtzyDirectX.h"
#include "rtzy/rtzyLog.h"

#include "platform/display/Display.h"
#include "platform/display/Headless.h"
#include "platform/win32/Files.h"
#include "platform/win32/Paths.h"

#include <cstdint>
#include <string>
#include <unistd.h>

namespace bench {

namespace {
constexpr const char* kProgramFolder = "C:\\Program Files\\Tarvik\\Zolt";
}

HeadlessStage::HeadlessStage(std::string_view name)
    : m_folder(std::filesystem::temp_directory_path() / (std::string(name) + "_" + std::to_string(::getpid())))
{
    win32::MakeSuiteDriveLayout((m_folder / "C").string());
}

HeadlessStage::~HeadlessStage()
{
    TheDatabaseManager().Close();
    TheResourcer().Close();
    // The resourcer's raw pointer is cleared before directDraw is destroyed. The back surface is
    // released before the DirectDraw that made it, and the library goes last.
    TheResourcer().directDraw = nullptr;
    back.reset();
    directDraw.reset();
    library.reset();
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

bool HeadlessStage::StartDevice(const std::vector<win32::DriveInfo>& otherDrives)
{
    // C: comes first, then the drives given, then E: for the artwork.
    std::vector<win32::DriveInfo> drives { win32::DriveInfo { 'C', (m_folder / "C").string(), DRIVE_FIXED, "HARD DISK", 1 } };
    drives.insert(drives.end(), otherDrives.begin(), otherDrives.end());
    drives.push_back(win32::DriveInfo { 'E', ZOLT_ARTWORK_DIR, DRIVE_FIXED, "ART", 3 });
    win32::SetDriveTable(drives);
    zolt::DebugLogFile::Process().SetFolder(m_folder.string());
    rtzyLog::Library().SetFolder(m_folder.string());
    display::Install(std::make_unique<display::HeadlessBackend>());
    library = std::make_unique<rtzyDirectX>();
    if (!library->Initialise())
        return false;
    directDraw = library->CreateDirectDraw(0);
    const HWND window = reinterpret_cast<HWND>(std::uintptr_t(0x1000));
    // The && chain stops at a null directDraw before calling through it.
    return directDraw && directDraw->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN)
        && directDraw->SetDisplayMode(640, 480, 16, 0, 0);
}

bool HeadlessStage::MakeBackSurface()
{
    DDSURFACEDESC2 desc {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = 640;
    desc.dwHeight = 480;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    back = directDraw->CreateSurface(desc);
    return back != nullptr;
}

bool HeadlessStage::LoadArtwork(const std::function<void()>& addResources)
{
    zoltAddWorldResources(ZOLT_ARTWORK_DIR);
    if (addResources)
        addResources();
    TheResourcer().ReadSettings();
    TheResourcer().directDraw = directDraw.get();
    ::SetCurrentDirectory("E:\\");
    const bool loaded = TheResourcer().Load();
    ::SetCurrentDirectory(kProgramFolder);
    return loaded;
}

void HeadlessStage::OpenDatabase()
{
    ::SetCurrentDirectory(kProgramFolder);
    zoltConfig.Reset();
    TheDatabaseManager().Init();
}

} // namespace bench
