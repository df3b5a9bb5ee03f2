// The film strip and the clip camera drawn from the generated artwork over a corridor-like
// backdrop on the program's 640 by 480 16-bit screen, as a person sees them while copying:
// "film-strip.png" in the pictures folder (ZOLT_PICTURES to keep it elsewhere).

#include "FilmFixture.h"

#include "zolt/building/ClipCamera.h"
#include "zolt/building/FilmClip.h"
#include "zolt/building/FilmControl.h"

#include "zolt/shell/Cursor.h"

#include "suite/thumbs/ThumbDatabase.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"
#include "fslib/types/FileAssociation.h"

#include "platform/gdi/Gdi.h"
#include "platform/imaging/Kit.h"

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace zolt::test {
namespace {

constexpr std::uint32_t kWall = 0xC8B48C;
constexpr std::uint32_t kCarpet = 0x6E2832;

// Pure red as the 16-bit strip holds it: the top red and nothing else.
bool IsKeyRed(COLORREF colour)
{
    return GetRValue(colour) >= 0xF8 && GetGValue(colour) == 0 && GetBValue(colour) == 0;
}

using FilmPicture = FilmFixture;

TEST_F(FilmPicture, TheStripShowsItsClipsOverTheViewWithRedLeftOut)
{
    FilmRecorder owner;
    zoltCursor pointer;
    zoltFilmControl film(zoltFilmControl::kArchiveName, m_tree.get());
    ASSERT_TRUE(film.Create(&owner, &pointer, &m_sounds));
    zoltClipCamera camera;
    ASSERT_EQ(camera.Create(&owner, &pointer), 1);
    camera.SetFilm(&film);

    // The holiday picture has a preview in the thumbnail store: sky, sea and a sun.
    const LONG holiday = Make("C:\\Work\\holiday.jpg");
    CFileElement* photo = nullptr;
    ASSERT_TRUE(m_tree->Lookup(holiday, photo));
    BITMAPHANDLE preview {};
    ASSERT_EQ(L_CreateBitmap(&preview, 0, 96, 80, 24, ORDER_BGR, nullptr, 0), IMG_SUCCESS);
    std::vector<std::uint8_t> row(96 * 3);
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 96; ++x) {
            const bool sun = (x - 70) * (x - 70) + (y - 18) * (y - 18) < 100;
            const bool sea = y > 50;
            row[std::size_t(x * 3)] = std::uint8_t(sun ? 40 : sea ? 160
                                                                  : 240 - y);
            row[std::size_t(x * 3 + 1)] = std::uint8_t(sun ? 220 : sea ? 100
                                                                       : 200 - y);
            row[std::size_t(x * 3 + 2)] = std::uint8_t(sun ? 250 : sea ? 20
                                                                       : 120);
        }
        L_PutBitmapRow(&preview, row.data(), y, std::uint32_t(row.size()));
    }
    ASSERT_EQ(TheThumbDatabase().PutThumbnail(nullptr, &preview, photo, nullptr, 0), 0);
    L_FreeBitmap(&preview);

    film.Open(zoltFilmControl::kModeCopy);
    // The picture as its preview was made (made again, it would be a file written since).
    for (const LONG key : { holiday, Make("C:\\Work\\Letters\\"), Make("C:\\Work\\A rather long name.doc") })
        ASSERT_TRUE(film.AddToFilm(key)) << key;
    EXPECT_TRUE(film.CopyClips()[2]->HasThumbnail());
    EXPECT_FALSE(film.CopyClips()[0]->HasThumbnail());
    film.Open(zoltFilmControl::kModePaste);
    camera.Open(0);
    for (int tick = 0; tick < 100; ++tick) {
        film.Tick();
        camera.Tick();
        m_clock.Advance(40);
    }
    ASSERT_EQ(film.x, 0);
    film.CopyClips()[1]->selected = true;
    film.Invalidate();

    m_back->FillRect(kWall, 0, 0, 640, 300);
    m_back->FillRect(kCarpet, 0, 300, 640, 480);
    camera.Draw(m_back.get(), 0, 0);
    film.Draw(m_back.get(), 0, 0);
    EXPECT_TRUE(SavePng(*m_back, PictureFolder() + "/film-strip.png"));

    // Every pure red pixel of the strip lets the view through; everything else covers it.
    rtzyDirectDrawSurface4& strip = *film.StripSurface();
    HDC stripDc = nullptr;
    ASSERT_TRUE(strip.GetDC(&stripDc));
    HDC screenDc = nullptr;
    ASSERT_TRUE(m_back->GetDC(&screenDc));
    int transparent = 0;
    int wrong = 0;
    for (int y = 0; y < film.FrameHeight(); y += 2)
        for (int x = 0; x < 640; x += 2) {
            const COLORREF source = GetPixel(stripDc, x, y);
            const COLORREF shown = GetPixel(screenDc, x, film.y + y);
            if (IsKeyRed(source)) {
                ++transparent;
                wrong += (GetRValue(shown) & 0xF8) != (kCarpet >> 16 & 0xF8);
            } else {
                wrong += shown != source;
            }
        }
    strip.ReleaseDC(stripDc);
    m_back->ReleaseDC(screenDc);
    EXPECT_GT(transparent, 100);
    EXPECT_EQ(wrong, 0);

    // The selected clip's frame is red on the screen, not the view seen through it.
    const std::uint32_t frame = ColourAt(*m_back, film.FrameWidth() + 6, film.y + 40);
    EXPECT_GE(frame >> 16, 0xE0U) << std::hex << frame;
    EXPECT_LT(frame & 0xFFFF, 0x2020U) << std::hex << frame;
    // The preview fills the oldest clip's picture, in the third frame.
    const std::uint32_t sky = ColourAt(*m_back, 2 * film.FrameWidth() + 20, film.y + 20);
    EXPECT_GT(sky & 0xFF, 0x90U) << std::hex << sky;
    // The clips without a preview show their file's icon by type (a page, a folder), not an empty
    // frame.
    for (int frameIndex : { 0, 1 }) {
        std::set<std::uint32_t> colours;
        for (int y = zoltClip::kPictureY; y < zoltClip::kPictureY + zoltClip::kPictureHeight; y += 2)
            for (int x = zoltClip::kPictureX; x < zoltClip::kPictureX + zoltClip::kPictureWidth; x += 2)
                colours.insert(ColourAt(*m_back, frameIndex * film.FrameWidth() + x, film.y + y));
        EXPECT_GE(colours.size(), 3u) << "frame " << frameIndex;
    }
    camera.children.DeleteAll();
    TheThumbDatabase().Close();
}

// A clip without a preview shows its file's icon on the strip; after a restart (the archive read
// again, the icons' cache empty) it shows the same, even when the file or folder has since gone
// from where it was photographed.
TEST_F(FilmPicture, AClipShowsTheSameIconAfterARestartWhereverItsFileWent)
{
    struct Case {
        const char* photographed;
        const char* movedTo;
    };
    const Case cases[] = {
        { "C:\\Work\\plan.txt", nullptr },
        { "C:\\Work\\todo.txt", "C:\\Work\\Renamed\\todo.txt" },
        { "C:\\Work\\Letters\\", "C:\\Work\\Post\\" },
    };
    // The colours of the first clip's picture, the strip open in paste mode over a plain view.
    auto firstClipColours = [this](zoltFilmControl& film) {
        film.Open(zoltFilmControl::kModePaste);
        for (int tick = 0; tick < 100 && (film.slideVelocity != 0 || film.IsScrolling()); ++tick)
            film.Tick();
        film.Invalidate();
        m_back->FillRect(kWall, 0, 0, 640, 480);
        film.Draw(m_back.get(), 0, 0);
        std::set<std::uint32_t> colours;
        for (int y = zoltClip::kPictureY; y < zoltClip::kPictureY + zoltClip::kPictureHeight; y += 2)
            for (int x = zoltClip::kPictureX; x < zoltClip::kPictureX + zoltClip::kPictureWidth; x += 2)
                colours.insert(ColourAt(*m_back, film.x + x, film.y + y));
        return colours;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.photographed);
        std::filesystem::remove(ArchiveFile());
        FilmRecorder owner;
        zoltCursor pointer;
        std::set<std::uint32_t> atTheSnap;
        {
            zoltFilmControl film(zoltFilmControl::kArchiveName, m_tree.get());
            ASSERT_TRUE(film.Create(&owner, &pointer, &m_sounds));
            film.Open(zoltFilmControl::kModeCopy);
            ASSERT_TRUE(film.AddToFilm(Make(c.photographed)));
            atTheSnap = firstClipColours(film);
            ASSERT_GE(atTheSnap.size(), 3u) << "the icon shows right after the snap";
        }
        if (c.movedTo != nullptr) {
            std::string from = c.photographed;
            std::string to = c.movedTo;
            if (from.ends_with('\\')) {
                from.pop_back();
                to.pop_back();
            }
            std::filesystem::create_directories(Host(to).parent_path());
            std::filesystem::rename(Host(from), Host(to));
        }
        // A new run starts with no icon cached.
        TheFileAssociation().RemoveAll();
        zoltFilmControl again(zoltFilmControl::kArchiveName, m_tree.get());
        ASSERT_TRUE(again.Create(&owner, &pointer, &m_sounds));
        ASSERT_EQ(again.CopyClips().size(), 1u);
        EXPECT_EQ(firstClipColours(again), atTheSnap);
    }
}

} // namespace
} // namespace zolt::test
