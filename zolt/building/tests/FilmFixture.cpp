/*
 * Builds the film strip tests' ground on top of SceneKitFixture and takes it down again. SetUp
 * copies the generated artwork store into the program folder, installs the fake clock and opens a
 * 640 by 480 flip screen. It then fills the shared resourcer with display settings, the wanted
 * sprite sheets and the dialog pictures, and builds the file tree last; TearDown releases these
 * roughly in reverse. Make creates host files or folders and refreshes the tree so they get keys,
 * and the static helpers read a surface's pixels through a GDI device context.
 */
#include "FilmFixture.h"

#include "zolt/shell/DialogKinds.h"

#include "zolt/world/Dib.h"
#include "zolt/world/ResourceNames.h"
#include "zolt/world/Resourcer.h"

#include "fslib/tree/FileElement.h"

#include "rtzy/ZyDataStore.h"
#include "rtzy/rtzyDirectDraw4.h"
#include "rtzy/rtzyDirectX.h"
#include "rtzy/rtzySprite.h"
#include "rtzy/testing/OffscreenSurface.h"

#include "platform/gdi/Gdi.h"
#include "platform/win32/Time.h"

#include "testkit/Png.h"

#include <cstdlib>
#include <fstream>
#include <set>

namespace zolt::test {

void FilmFixture::SetUp()
{
    SceneKitFixture::SetUp();
    if (HasFatalFailure())
        return;
#ifndef ZOLT_ARTWORK_DIR
    // GTEST_SKIP leaves SetUp at once, so every test of the fixture is skipped; TearDown still
    // runs, which is why it checks m_directDraw before use.
    GTEST_SKIP() << "built without the artwork generator";
#else
    const std::filesystem::path art = ZOLT_ARTWORK_DIR;
    ASSERT_TRUE(std::filesystem::exists(art / "Artwork.zybf")) << art;
    // overwrite_existing lets a copy left in the program folder by an earlier test be replaced
    // instead of making copy_file fail.
    for (const char* file : { "Artwork.zybf", "Artwork.idx" })
        std::filesystem::copy_file(art / file, ProgramFolder() / file, std::filesystem::copy_options::overwrite_existing);
    // Installed before any control is built, so every time read comes from m_clock; TearDown puts
    // nullptr back before the clock dies with the fixture.
    SetTimeSource(m_clock.Source());

    m_directDraw = m_library->CreateDirectDraw(0);
    ASSERT_TRUE(m_directDraw);
    rtzy::test::FlipScreen screen;
    ASSERT_TRUE(rtzy::test::MakeFlipScreen(*m_directDraw, 640, 480, screen));
    m_primary = std::move(screen.primary);
    m_back = std::move(screen.back);

    zoltResourcer& resources = TheResourcer();
    resources.directDraw = m_directDraw.get();
    resources.displayWidth = 640;
    resources.displayHeight = 480;
    resources.filmControlScrollSpeed = 20;
    resources.clipCameraScrollSpeed = 10;
    resources.clipCameraOffset = 100;
    if (resources.fontTiny.GetSafeHandle() == nullptr)
        resources.fontTiny.CreatePointFont(80, "Arial");

    // The sheets of the strip and the camera, and the pictures of every dialog they open.
    std::set<std::string> sheets { "CameraFilm.bmp", "ClipStatusButtons.bmp", "ClipRemoveButtons.bmp",
        "ScrollControls.bmp", "CameraOffButtons.bmp", "Camera.bmp", "CameraShutters.bmp", "CameraClipNumbers.bmp",
        "CameraButtons.bmp", "DialogButtons.bmp" };
    std::set<std::string> pictures;
    // A kind whose info has picture set gives a DIB to load; any other background joins the sprite
    // sheets. An unknown kind stops SetUp.
    for (int kind : { DIALOG_GENERIC, DIALOG_YESNO, DIALOG_NOSNAP, DIALOG_B_STOP, DIALOG_E_STOP, DIALOG_CAMFULL }) {
        const zoltDialogKindInfo* info = FindDialogKind(kind);
        ASSERT_NE(info, nullptr);
        (info->picture ? pictures : sheets).insert(info->background);
    }
    ZyDataStore store;
    ASSERT_EQ(store.Open("Artwork", true), 1);
    // Only sheets named in the set are loaded; a name in the set that ArtworkSprites does not list
    // is silently never loaded.
    for (const SpriteSheetName& sheet : ArtworkSprites()) {
        if (!sheets.contains(sheet.name))
            continue;
        auto sprite = std::make_unique<rtzySprite>();
        ASSERT_TRUE(sprite->CreateFromBMP(*m_directDraw, store, sheet.name, sheet.frames, sheet.colourKey, false))
            << sheet.name;
        // Ownership passes to the resourcer's list only after a successful load; on a failed
        // assertion the unique_ptr frees the sprite, and TearDown's DeleteAll frees the rest.
        resources.sprites.AddTail(sprite.release());
    }
    for (const std::string& name : pictures) {
        auto dib = std::make_unique<zoltDIB>();
        ASSERT_TRUE(dib->LoadFromDataStore(store, name.c_str())) << name;
        resources.dibs.AddTail(dib.release());
    }
    store.Close();
    m_tree = std::make_unique<FileSystemRoot>(kListDrives, "FileSystem");
#endif
}

void FilmFixture::TearDown()
{
    m_tree.reset();
    zoltResourcer& resources = TheResourcer();
    resources.sprites.DeleteAll();
    resources.dibs.DeleteAll();
    resources.directDraw = nullptr;
    m_back.reset();
    m_primary.reset();
    if (m_directDraw)
        m_directDraw->RestoreDisplayMode();
    SetTimeSource(nullptr);
    SceneKitFixture::TearDown();
}

LONG FilmFixture::Make(const std::string& windowsPath)
{
    const bool folder = windowsPath.ends_with('\\');
    const std::filesystem::path host = Host(folder ? windowsPath.substr(0, windowsPath.size() - 1) : windowsPath);
    if (folder) {
        std::filesystem::create_directories(host);
    } else {
        std::filesystem::create_directories(host.parent_path());
        std::ofstream(host) << "clip";
    }
    // Every folder on the way is read again, so the tree knows the new item.
    const std::string trimmed = folder ? windowsPath.substr(0, windowsPath.size() - 1) : windowsPath;
    // Each prefix up to and including a backslash is looked up and refreshed top down, so a parent
    // is reread before its child is sought; for "C:\Work\a.txt" these are "C:\" and "C:\Work\". A
    // prefix the tree cannot find is skipped.
    for (std::size_t cut = trimmed.find('\\'); cut != std::string::npos; cut = trimmed.find('\\', cut + 1)) {
        CFileElement* step = nullptr;
        if (m_tree->FindPath(trimmed.substr(0, cut + 1).c_str(), step) == 0 && step != nullptr)
            step->Refresh();
    }
    CFileElement* element = nullptr;
    return m_tree->FindPath(trimmed.c_str(), element) == 0 && element != nullptr ? element->GetKey() : -1;
}

std::filesystem::path FilmFixture::ArchiveFile() const
{
    return Host("C:\\Program Files\\Tarvik\\Common Files\\FilmClips.zydb");
}

std::string FilmFixture::PictureFolder()
{
    if (const char* folder = std::getenv("ZOLT_PICTURES"))
        return folder;
#ifdef ZOLT_PICTURES_DIR
    std::filesystem::create_directories(ZOLT_PICTURES_DIR);
    return ZOLT_PICTURES_DIR;
#else
    return ".";
#endif
}

std::uint32_t FilmFixture::ColourAt(rtzyDirectDrawSurface4& surface, int x, int y)
{
    HDC dc = nullptr;
    // 0xFFFFFFFF comes back when no DC is obtained; no 0xRRGGBB result has its top byte set, so it
    // cannot pass for a colour.
    if (!surface.GetDC(&dc))
        return 0xFFFFFFFF;
    const COLORREF colour = GetPixel(dc, x, y);
    surface.ReleaseDC(dc);
    // COLORREF keeps red in its low byte; this repacks it as 0xRRGGBB, e.g. red 0xC8, green 0xB4
    // and blue 0x8C give 0xC8B48C.
    return (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
}

bool FilmFixture::SavePng(rtzyDirectDrawSurface4& surface, const std::string& path)
{
    const int width = surface.GetWidth();
    const int height = surface.GetHeight();
    std::vector<std::uint8_t> rgba(std::size_t(width) * std::size_t(height) * 4);
    HDC dc = nullptr;
    if (!surface.GetDC(&dc))
        return false;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const COLORREF c = GetPixel(dc, x, y);
            // Pixels are stored row by row, four bytes each: x 2, y 1 on a 640-wide surface start
            // at (640 + 2) * 4 = 2568.
            std::uint8_t* p = &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
            p[0] = GetRValue(c);
            p[1] = GetGValue(c);
            p[2] = GetBValue(c);
            p[3] = 255;
        }
    surface.ReleaseDC(dc);
    return testkit::WritePng(path, rgba, width, height);
}

} // namespace zolt::test
