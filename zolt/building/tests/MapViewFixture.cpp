/*
 * Provides the drawing surface the map tests draw into, and the map fixture's helpers for making
 * drives, folders and files and for finding elements. A DrawSurface is a DIB section kept selected
 * into its own memory context. Each pixel read goes through that context and is repacked as
 * 0xRRGGBB, so Fill, Has and SavePng all use the same colour form. The fixture enters the map
 * artwork when it is there, resets the resourcer and config after the world fixture's setup, and
 * closes the database manager before the world fixture's teardown. Element walks the database
 * manager's tree one name at a time.
 */
#include "fslib/PlatformTypes.h"

#include "MapViewFixture.h"

#include "zolt/building/MapResources.h"

#include "zolt/world/Config.h"
#include "zolt/world/DatabaseManager.h"
#include "zolt/world/Resourcer.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"
#include "fslib/tree/FileElementList.h"

#include "testkit/Png.h"

#include <fstream>
#include <vector>

namespace zolt::test {

DrawSurface::DrawSurface(int width, int height, int bitCount)
    : m_width(width)
    , m_height(height)
{
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes the section top-down, so its first row of bits in memory is the top
    // row of the picture.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = WORD(bitCount);
    info.bmiHeader.biCompression = BI_RGB;
    m_dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    // The bits pointer is not kept: every pixel is read and written through the context.
    m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // The context's previous bitmap is kept so the destructor can put it back; a bitmap still
    // selected into a context cannot be deleted.
    m_old = SelectObject(m_dc, m_bitmap);
}

DrawSurface::~DrawSurface()
{
    SelectObject(m_dc, m_old);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
}

std::uint32_t DrawSurface::At(int x, int y) const
{
    const COLORREF c = GetPixel(m_dc, x, y);
    // COLORREF holds 0x00BBGGRR, so the bytes are swapped round: pure red, 0x0000FF as a COLORREF,
    // comes back as 0xFF0000.
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

void DrawSurface::Fill(std::uint32_t rgb)
{
    // Unpacks 0xRRGGBB for the RGB macro: 0x336699 becomes RGB(0x33, 0x66, 0x99).
    HBRUSH brush = CreateSolidBrush(RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
    const RECT all { 0, 0, m_width, m_height };
    FillRect(m_dc, &all, brush);
    DeleteObject(brush);
}

bool DrawSurface::Has(const RECT& rect, std::uint32_t rgb) const
{
    // The rectangle is clamped to the surface, so it may reach past the edges: left -10 and right
    // 5 scan only x 0 to 4. A rectangle with no overlap scans nothing and gives false.
    for (int y = std::max<int>(rect.top, 0); y < std::min<int>(rect.bottom, m_height); ++y)
        for (int x = std::max<int>(rect.left, 0); x < std::min<int>(rect.right, m_width); ++x)
            if (At(x, y) == rgb)
                return true;
    return false;
}

bool DrawSurface::SavePng(const std::filesystem::path& path) const
{
    std::vector<std::uint8_t> rgba;
    // The width is widened to size_t before the multiplication, and four bytes are reserved per
    // pixel.
    rgba.reserve(std::size_t(m_width) * m_height * 4);
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            const std::uint32_t c = At(x, y);
            // Pixels are stored R, G, B, A, with every pixel fully opaque.
            rgba.insert(rgba.end(), { std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c), 255 });
        }
    std::filesystem::create_directories(path.parent_path());
    return testkit::WritePng(path, rgba, m_width, m_height);
}

MapViewFixture::MapViewFixture()
{
#ifdef ZOLT_ARTWORK_DIR
    const std::filesystem::path art = ZOLT_ARTWORK_DIR;
    // The artwork is entered only when ZOLT_ARTWORK_DIR is defined and has a res folder; tests
    // check m_haveArt and skip otherwise.
    if (std::filesystem::exists(art / "res")) {
        zoltAddMapResources(art.string());
        m_haveArt = true;
    }
#endif
}

void MapViewFixture::SetUp()
{
    WorldFixture::SetUp();
    TheResourcer().ReadSettings();
    zoltConfig.Reset();
}

void MapViewFixture::TearDown()
{
    TheDatabaseManager().Close();
    WorldFixture::TearDown();
}

void MapViewFixture::StartDrives(std::string_view letters)
{
    UseDrives(letters);
    // A fatal assertion here returns only from this helper; the calling test goes on.
    ASSERT_TRUE(TheDatabaseManager().Init());
}

void MapViewFixture::MakeFolder(std::string_view windowsPath)
{
    std::filesystem::create_directories(Host(windowsPath));
}

void MapViewFixture::MakeFile(std::string_view windowsPath)
{
    std::filesystem::create_directories(Host(windowsPath).parent_path());
    // The file holds the single character "x".
    std::ofstream(Host(windowsPath)) << "x";
}

CFileElement* MapViewFixture::Element(std::string_view windowsPath)
{
    FileSystemRoot* root = TheDatabaseManager().GetRoot();
    if (root == nullptr)
        return nullptr;
    std::string path(windowsPath);
    // A drive element is looked up first by its bare letter, as in "H", then by its first three
    // characters, as in "H:\".
    CFileElement* element = root->FindChildByName(CString(path.substr(0, 1).c_str()));
    if (element == nullptr)
        element = root->FindChildByName(CString(path.substr(0, 3).c_str()));
    // Path names begin after the three-character drive prefix.
    std::size_t start = 3;
    while (element != nullptr && start < path.size()) {
        std::size_t end = path.find('\\', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string name = path.substr(start, end - start);
        // GetChildren is called at each step, so each folder on the way gets its child list.
        FileElementList* children = element->GetChildren();
        element = children ? children->FindChildByName(CString(name.c_str())) : nullptr;
        // Stepping past the separator ends the walk: "H:\sub" yields "sub" with end 6, then start
        // 7, which is past the path's length of 6.
        start = end + 1;
    }
    return element;
}

std::filesystem::path MapViewFixture::PicturesFolder()
{
#ifdef ZOLT_PICTURES_DIR
    return ZOLT_PICTURES_DIR;
#else
    return std::filesystem::temp_directory_path() / "zolt-pictures";
#endif
}

} // namespace zolt::test
