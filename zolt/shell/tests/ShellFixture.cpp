/*
 * Base fixture for the shell tests. The constructor installs a headless display, resets the
 * platform, and points time at the fixture clock. It sends both logs to the temporary folder,
 * starts the rtzy library and a DirectDraw object, and publishes three fonts in Services and the
 * DirectDraw object in TheResourcer. The code under test finds art by name in m_sprites and
 * m_dibs, which AddSprite, AddDib and AddDialogArt fill with painted surfaces. ColourAt and
 * SavePng read pixels back. The destructor clears the globals before freeing what they pointed to.
 */
#include "ShellFixture.h"

#include "zolt/shell/DialogKinds.h"

#include "zolt/common/DebugLog.h"

#include "rtzy/rtzyLog.h"
#include "rtzy/rtzyPlatform.h"
#include "rtzy/testing/OffscreenSurface.h"

#include "platform/display/Display.h"
#include "platform/display/Headless.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/PixelFormat.h"
#include "platform/gdi/Text.h"
#include "platform/win32/Memory.h"
#include "platform/win32/Time.h"

#include "testkit/Png.h"

#include <cstdlib>
#include <cstring>

namespace zolt::test {

ShellTest::ShellTest()
{
    display::Install(std::make_unique<display::HeadlessBackend>());
    RtzyResetPlatform();
    // From here, time moves only when a test advances m_clock.
    SetTimeSource(m_clock.Source());
    zolt::DebugLogFile::Process().SetFolder(m_temp.Path().string());
    rtzyLog::Library().SetFolder(m_temp.Path().string());
    m_library = std::make_unique<rtzyDirectX>();
    EXPECT_TRUE(m_library->Initialise());
    m_directDraw = m_library->CreateDirectDraw(0);
    EXPECT_TRUE(m_directDraw);
    // The fonts are 12-pixel normal, 14-pixel bold, and an 8-point font (CreatePointFont takes
    // tenths of a point).
    m_fontSmall = CreateFontA(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
        PROOF_QUALITY, VARIABLE_PITCH, "Arial");
    m_fontBold = CreateFontA(14, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
        PROOF_QUALITY, VARIABLE_PITCH, "Arial");
    m_fontTiny.CreatePointFont(80, "Arial");

    auto& services = zolt::Services();
    // Services are reset to defaults first, so nothing set by an earlier test survives.
    services = ShellServices {};
    services.fontSmall = m_fontSmall;
    services.fontBold = m_fontBold;
    services.fontTiny = static_cast<HFONT>(m_fontTiny.GetSafeHandle());
    TheResourcer().directDraw = m_directDraw.get();
}

ShellTest::~ShellTest()
{
    // Services and resourcer pointers are cleared before the fonts, sprites and DirectDraw object
    // below are freed. Sprites and DIBs go before the DirectDraw object and the library that made
    // their surfaces.
    zolt::Services() = ShellServices {};
    TheResourcer().directDraw = nullptr;
    TheResourcer().frontSurface = nullptr;
    m_sprites.DeleteAll();
    m_dibs.DeleteAll();
    DeleteObject(m_fontSmall);
    DeleteObject(m_fontBold);
    m_directDraw.reset();
    m_library.reset();
    RtzyResetPlatform();
    SetTimeSource(nullptr);
    rtzyLog::Library().SetLogOn(false);
    rtzyLog::Library().SetFolder(m_temp.Path().string()); // closes the file before the folder goes
    zolt::DebugLogFile::Process().SetFolder({});
}

std::unique_ptr<rtzyDirectDrawSurface4> ShellTest::MakeSurface(int width, int height)
{
    auto surface = rtzy::test::MakeOffscreenSurface(*m_directDraw, width, height, gdi::PixelFormat::Xrgb8888());
    // Filling with 0 makes unpainted pixels read as 0 through ColourAt. A failed surface is
    // returned as null.
    if (surface)
        surface->Fill(0, nullptr);
    return surface;
}

rtzySprite* ShellTest::AddSprite(const std::string& name, int width, int frameHeight, int frames, std::uint32_t fill,
    const FramePainter& painter, std::uint32_t key)
{
    // All frames are stacked vertically on one surface, with frame f in rows f*h..(f+1)*h.
    // Buttons.bmp (32×12, 18 frames) becomes 32×216.
    auto sheet = MakeSurface(width, frameHeight * frames);
    if (!sheet)
        return nullptr;
    sheet->Fill(fill, nullptr);
    if (painter) {
        HDC dc = nullptr;
        // If the DC cannot be had, the frames stay plain fill.
        if (sheet->GetDC(&dc)) {
            for (int frame = 0; frame < frames; ++frame)
                painter(dc, frame, RECT { 0, frame * frameHeight, width, (frame + 1) * frameHeight });
            sheet->ReleaseDC(dc);
        }
    }
    DDCOLORKEY colourKey {};
    // The key is matched to the surface's pixel format. Pixels of exactly that colour are skipped
    // by source-keyed blits, as the worker sprite's red sides are.
    colourKey.dwColorSpaceLowValue = colourKey.dwColorSpaceHighValue = sheet->MatchColor(key);
    sheet->SetColorKey(DDCKEY_SRCBLT, &colourKey);
    auto* sprite = new rtzySprite;
    sprite->m_surface = std::move(sheet);
    sprite->m_frameCount = frames;
    sprite->m_width = width;
    sprite->m_frameHeight = frameHeight;
    sprite->m_name = name;
    // m_sprites owns the sprite and DeleteAll frees it in the destructor. Tests that remove one
    // delete it themselves.
    m_sprites.AddTail(sprite);
    return sprite;
}

zoltDIB* ShellTest::AddDib(const std::string& name, int width, int height, std::uint32_t fill,
    const FramePainter& painter)
{
    // Painted on a surface first, then copied bottom-up into the packed block.
    auto canvas = MakeSurface(width, height);
    canvas->Fill(fill, nullptr);
    if (painter) {
        HDC dc = nullptr;
        if (canvas->GetDC(&dc)) {
            painter(dc, 0, RECT { 0, 0, width, height });
            canvas->ReleaseDC(dc);
        }
    }
    // The block is a header plus 4 bytes per pixel with no palette. 32-bit rows need no padding.
    const std::size_t bytes = sizeof(BITMAPINFOHEADER) + std::size_t(width) * std::size_t(height) * 4;
    // GHND allocates moveable, zeroed memory. It stays locked, and the header pointer is kept in
    // the DIB.
    HGLOBAL memory = GlobalAlloc(GHND, bytes);
    auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(memory));
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = width;
    header->biHeight = height;
    header->biPlanes = 1;
    header->biBitCount = 32;
    header->biCompression = BI_RGB;
    auto* pixels = reinterpret_cast<std::uint32_t*>(header + 1);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[std::size_t(height - 1 - y) * std::size_t(width) + std::size_t(x)] = ColourAt(*canvas, x, y);
    auto* dib = new zoltDIB;
    dib->memory = memory;
    dib->header = header;
    dib->name = name.c_str();
    m_dibs.AddTail(dib);
    return dib;
}

namespace {

void Label(HDC dc, const RECT& area, const char* text, COLORREF colour, int height = 14)
{
    HFONT font = CreateFontA(height, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
        PROOF_QUALITY, VARIABLE_PITCH, "Arial");
    // The old font is selected back before the new one is deleted, because GDI does not delete an
    // object still selected into a DC.
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    RECT box = area;
    DrawTextA(dc, text, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, old);
    DeleteObject(font);
}

void Lines(HDC dc, const RECT& area, std::initializer_list<const char*> lines)
{
    HFONT font = CreateFontA(15, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
        PROOF_QUALITY, VARIABLE_PITCH, "Arial");
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(20, 20, 40));
    // The first line starts 14 rows down. Each line is 18 rows high and centred between 10-pixel
    // margins.
    int y = area.top + 14;
    for (const char* line : lines) {
        RECT row { area.left + 10, y, area.right - 10, y + 18 };
        DrawTextA(dc, line, -1, &row, DT_CENTER | DT_SINGLELINE);
        y += 18;
    }
    SelectObject(dc, old);
    DeleteObject(font);
}

void Panel(HDC dc, const RECT& area, COLORREF face, COLORREF edge)
{
    HBRUSH fill = CreateSolidBrush(face);
    HBRUSH frame = CreateSolidBrush(edge);
    FillRect(dc, &area, fill);
    RECT inner = area;
    // Three nested 1-pixel frames, each 1 pixel further in, make a 3-pixel border.
    for (int i = 0; i < 3; ++i) {
        FrameRect(dc, &inner, frame);
        InflateRect(&inner, -1, -1);
    }
    DeleteObject(fill);
    DeleteObject(frame);
}

// The message each kind's picture carries when the kind draws no text of its own.
const char* MessageOf(int kind)
{
    // Kinds not listed get the empty string, and their painter then draws no text.
    switch (kind) {
    case DIALOG_NOSNAP:
        return "Nothing was photographed.";
    case DIALOG_SKILLMODE:
        return "Type your name and choose your level.";
    case DIALOG_B_STOP:
        return "STOP! This folder is protected.";
    case DIALOG_E_STOP:
        return "STOP! This folder is protected. Go on?";
    case DIALOG_DELVIRTUAL:
        return "Delete this virtual drive?";
    case DIALOG_CAMFULL:
        return "The film is full.";
    case DIALOG_NEWBMP:
        return "Name the new picture:";
    case DIALOG_NEWFILE:
        return "Name the new file:";
    case DIALOG_NEWFOLDER:
        return "Name the new folder:";
    case DIALOG_NEWWRI:
        return "Name the new document:";
    case DIALOG_LOBBY2E_NO:
    case DIALOG_LOBBY2F_NO:
        return "Not enough texture memory.";
    case DIALOG_LOBBY2E_OK:
        return "Economy mode is on.";
    case DIALOG_RESET:
        return "Reset everything?";
    case DIALOG_DBUPDATE:
    case DIALOG_DBUPDATE1:
        return "Updating the database...";
    case DIALOG_PARENT_IN_CHILD:
        return "A folder cannot go into its own child.";
    case DIALOG_EXIT:
        return "Leave Quib Zolt?";
    case DIALOG_SORRYDELP:
        return "Personal files cannot be deleted here.";
    default:
        return "";
    }
}

}

void ShellTest::AddDialogArt()
{
    // Frames 2n and 2n+1 share label n, and odd frames are lit. So 18 frames cover the 9 labels,
    // and frame 17 is lit "Power user".
    static const char* kLabels[] = { "OK", "Cancel", "Yes", "No", "", "Reload", "Save", "Beginner", "Power user" };
    AddSprite(
        "DialogButtons.bmp", 72, 22, 18, 0x0000FF,
        [](HDC dc, int frame, const RECT& area) {
            const bool lit = frame % 2 == 1;
            RECT face { area.left + 2, area.top + 1, area.right - 2, area.bottom - 1 };
            Panel(dc, face, lit ? RGB(250, 220, 90) : RGB(200, 160, 60), RGB(90, 60, 20));
            Label(dc, face, kLabels[frame / 2], lit ? RGB(120, 0, 0) : RGB(40, 20, 0), 13);
        },
        0x0000FF);
    // Big enough for every kind's buttons and type-in line.
    for (const auto& info : DialogKinds()) {
        // The size starts at 220×100, and each button with nonzero data widens it to x+82 and
        // deepens it to y+30. A button at x=150, y=80 gives 232×110.
        int width = 220, height = 100;
        for (const auto& button : info.buttons)
            if (button.data != 0) {
                width = std::max(width, button.x + 82);
                height = std::max(height, button.y + 30);
            }
        // A type-in field is 110 wide, others 200. A field extends the height to fieldY+52 and the
        // width to fieldX+fieldWidth+10.
        const int fieldWidth = info.kind == DIALOG_TYPEIN ? 110 : 200;
        if (info.fieldPicture != nullptr) {
            height = std::max(height, info.fieldY + 52);
            width = std::max(width, info.fieldX + fieldWidth + 10);
        }
        const int kind = info.kind;
        auto painter = [kind](HDC dc, int, const RECT& area) {
            Panel(dc, area, RGB(232, 222, 196), RGB(110, 80, 40));
            if (*MessageOf(kind) != '\0')
                Lines(dc, area, { MessageOf(kind) });
        };
        // Picture kinds get a DIB and the rest a sprite. The Find checks make a background that
        // several kinds share only once, sized by the first kind that names it.
        if (info.picture) {
            if (m_dibs.Find(info.background) == nullptr)
                AddDib(info.background, width, height, 0xE8DEC4, painter);
        } else if (m_sprites.Find(info.background) == nullptr) {
            AddSprite(info.background, width, height, 1, 0xE8DEC4, painter, 0x0000FF);
        }
        // A field picture shared by several kinds is likewise made once.
        if (info.fieldPicture != nullptr && m_sprites.Find(info.fieldPicture) == nullptr)
            AddSprite(info.fieldPicture, fieldWidth, 20, 1, 0x000000,
                [](HDC dc, int, const RECT& area) { Panel(dc, area, RGB(0, 0, 0), RGB(150, 150, 150)); });
    }
}

std::uint32_t ShellTest::ColourAt(rtzyDirectDrawSurface4& surface, int x, int y)
{
    HDC dc = nullptr;
    // 0xFFFFFFFF cannot equal any 0xRRGGBB colour, so a failed read never matches an expected
    // colour.
    if (!surface.GetDC(&dc))
        return 0xFFFFFFFF;
    const COLORREF colour = GetPixel(dc, x, y);
    surface.ReleaseDC(dc);
    // COLORREF holds 0x00BBGGRR. Repacking it as 0xRRGGBB lets tests compare against the same
    // constants they fill with.
    return (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
}

bool ShellTest::SavePng(rtzyDirectDrawSurface4& surface, const std::string& path)
{
    const int width = surface.GetWidth();
    const int height = surface.GetHeight();
    std::vector<std::uint8_t> rgba(std::size_t(width) * std::size_t(height) * 4);
    HDC dc = nullptr;
    // If no DC is available, nothing is written and false is returned.
    if (!surface.GetDC(&dc))
        return false;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const COLORREF c = GetPixel(dc, x, y);
            std::uint8_t* p = &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
            p[0] = GetRValue(c);
            p[1] = GetGValue(c);
            p[2] = GetBValue(c);
            // Rows go top-down as opaque RGBA.
            p[3] = 255;
        }
    surface.ReleaseDC(dc);
    return testkit::WritePng(path, rgba, width, height);
}

std::string ShellTest::PictureFolder() const
{
    const char* folder = std::getenv("SHELL_PICTURES");
    // SHELL_PICTURES is used when it is set and not empty. Otherwise pictures go to the test's
    // temporary folder.
    return folder && *folder ? folder : m_temp.Path().string();
}

}
