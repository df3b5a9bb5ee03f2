// File icons by type (drawn, with masks; a sheet of them saved as PNG to look at), icon extraction
// for files on a drive, shortcuts with the arrow, and the shell's file information.

#include "platform/shell/FileIcons.h"
#include "platform/shell/testing/LinkBuilder.h"

#include "platform/win32/Files.h"
#include "platform/win32/testing/TempDrive.h"
#include "testkit/Png.h"
#include "testkit/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using shell::IconKind;
using win32::test::TempDrive;

// Seven kinds in this order, one per column of the sheet drawn below.
const IconKind kAllKinds[] { IconKind::Document, IconKind::Text, IconKind::Picture, IconKind::WebPage,
    IconKind::Program, IconKind::Folder, IconKind::Drive };

// Counts the black pixels in the icon's AND mask, where black marks an opaque pixel, and returns
// -1 if the icon gives no information. A 32-pixel icon yields a count from 0 to 1024.
int Opaque(HICON icon)
{
    ICONINFO info {};
    if (!GetIconInfo(icon, &info))
        return -1;
    BITMAP mask {};
    GetObject(info.hbmMask, sizeof mask, &mask);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, info.hbmMask);
    int opaque = 0;
    for (int y = 0; y < mask.bmHeight; ++y)
        for (int x = 0; x < mask.bmWidth; ++x)
            opaque += GetPixel(dc, x, y) == RGB(0, 0, 0);
    SelectObject(dc, old);
    DeleteDC(dc);
    // GetIconInfo hands the caller new copies of both bitmaps, so both must be deleted here.
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    return opaque;
}

TEST(FileIcons, KindsByTypeAndAttributes)
{
    struct Case {
        const char* path;
        DWORD attributes;
        IconKind kind;
    };
    // The directory attribute outranks the extension, so "docs.txt" is a folder. Extensions match
    // regardless of case. An extension on a parent folder does not count, so "dir.bmp\noext" falls
    // back to Document, as unknown types do.
    const Case cases[] {
        { "C:\\", FILE_ATTRIBUTE_DIRECTORY, IconKind::Drive },
        { "d:", 0, IconKind::Drive },
        { "C:\\docs", FILE_ATTRIBUTE_DIRECTORY, IconKind::Folder },
        { "C:\\docs.txt", FILE_ATTRIBUTE_DIRECTORY, IconKind::Folder },
        { "C:\\a\\Zolt.EXE", 0, IconKind::Program },
        { "readme.TXT", 0, IconKind::Text },
        { "x.jpeg", 0, IconKind::Picture },
        { "page.htm", 0, IconKind::WebPage },
        { "site.url", 0, IconKind::WebPage },
        { "sheet.xls", 0, IconKind::Document },
        { "C:\\dir.bmp\\noext", 0, IconKind::Document },
    };
    for (const auto& c : cases)
        EXPECT_EQ(shell::IconKindOf(c.path, c.attributes), c.kind) << c.path;
}

TEST(FileIcons, EachKindHasAShapeAndATransparentCornerAndSavesAsASheet)
{
    constexpr int kCell = 40;
    const int width = kCell * 7;
    // Seven 40-pixel cells across and three rows down. Row 0 holds 32-pixel icons, row 1 holds
    // 16-pixel icons, and row 2 holds 32-pixel icons drawn with the third argument set.
    const int height = kCell * 3;
    // A negative height makes the bitmap top-down, so its memory rows run in the same order as the
    // PNG rows written later.
    const BITMAPINFOHEADER header { sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0 };
    void* bits = nullptr;
    HBITMAP sheet = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, sheet);
    RECT all { 0, 0, width, height };
    HBRUSH teal = CreateSolidBrush(RGB(0, 128, 128));
    FillRect(dc, &all, teal);
    DeleteObject(teal);
    for (int i = 0; i < 7; ++i) {
        for (int row = 0; row < 3; ++row) {
            const int size = row == 1 ? 16 : 32;
            HICON icon = shell::CreateFileIcon(kAllKinds[i], size, row == 2);
            ASSERT_NE(icon, nullptr);
            const int opaque = Opaque(icon);
            // For a 32-pixel icon the opaque count must lie strictly between 204 and 1024: a real
            // shape, but not a filled square.
            EXPECT_GT(opaque, size * size / 5) << i << " " << size;
            EXPECT_LT(opaque, size * size) << i << " " << size;
            const int x = i * kCell + 4;
            const int y = row * kCell + 4;
            EXPECT_TRUE(DrawIconEx(dc, x, y, icon, size, size, 0, nullptr, DI_NORMAL));
            // Drawn onto the teal fill, a transparent corner pixel leaves the teal visible.
            EXPECT_EQ(GetPixel(dc, x + size - 1, y), RGB(0, 128, 128)) << "top-right corner shows through";
            DestroyIcon(icon);
        }
    }
    // The bitmap stores each pixel as blue, green, red and an unused byte, so bytes 0 and 2 are
    // swapped and alpha is forced to 255 for the PNG.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    const auto* pixels = static_cast<const std::uint8_t*>(bits);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = pixels[i + 2];
        rgba[i + 1] = pixels[i + 1];
        rgba[i + 2] = pixels[i];
        rgba[i + 3] = 255;
    }
    testkit::TempFolder out("icons");
    // When TARVIK_KEEP_PNG names a folder, the sheet is saved there so it outlives the test.
    // Otherwise it goes to the temporary folder.
    const char* keep = std::getenv("TARVIK_KEEP_PNG");
    EXPECT_TRUE(testkit::WritePng(keep ? std::filesystem::path(keep) / "file_icons.png" : out / "file_icons.png", rgba,
        width, height));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(sheet);
    // A 4-pixel size is refused and gives no icon.
    EXPECT_EQ(shell::CreateFileIcon(IconKind::Text, 4, false), nullptr);
}

TEST(FileIcons, ExtractionForFilesOnADrive)
{
    TempDrive drive;
    std::filesystem::create_directories(drive.C() + "/docs");
    TempDrive::WriteHostFile(drive.C() + "/docs/a.txt", "a");
    shell::test::LinkBuilder builder;
    builder.linkInfo = shell::test::LocalLinkInfo("C:\\docs\\a.txt");
    const auto link = builder.Build();
    std::ofstream(drive.C() + "/docs/a.lnk", std::ios::binary)
        .write(reinterpret_cast<const char*>(link.data()), static_cast<std::streamsize>(link.size()));

    // Index -1 with no output arrays asks for the number of icons in the file, which is one.
    EXPECT_EQ(ExtractIconEx("C:\\docs\\a.txt", -1, nullptr, nullptr, 0), 1u);
    HICON large = nullptr;
    HICON small = nullptr;
    EXPECT_EQ(ExtractIconEx("C:\\docs\\a.txt", 0, &large, &small, 1), 1u);
    ICONINFO info {};
    ASSERT_TRUE(GetIconInfo(small, &info));
    BITMAP bitmap {};
    GetObject(info.hbmColor, sizeof bitmap, &bitmap);
    EXPECT_EQ(bitmap.bmWidth, 16);
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    DestroyIcon(large);
    DestroyIcon(small);
    EXPECT_EQ(ExtractIconEx("C:\\docs\\missing.txt", 0, &large, &small, 1), 0u);
    EXPECT_EQ(large, nullptr);
    // Index 1 is past the only icon, so nothing is extracted.
    EXPECT_EQ(ExtractIconEx("C:\\docs\\a.txt", 1, &large, nullptr, 1), 0u);

    char path[MAX_PATH] = "C:\\docs\\a.txt";
    // The index is preset to 7 so the test can see it rewritten to 0.
    WORD index = 7;
    HICON plain = ExtractAssociatedIcon(nullptr, path, &index);
    EXPECT_EQ(index, 0);
    char linkPath[MAX_PATH] = "C:\\docs\\a.lnk";
    HICON shortcut = ExtractAssociatedIcon(nullptr, linkPath, &index);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(shortcut, nullptr);
    // The shortcut's link carries only link information that points to a.txt, and its icon gains
    // the arrow overlay.
    EXPECT_GT(Opaque(shortcut), Opaque(plain)); // the arrow's box covers the page's corner
    DestroyIcon(plain);
    DestroyIcon(shortcut);
    char missing[MAX_PATH] = "C:\\nothing.txt";
    EXPECT_EQ(ExtractAssociatedIcon(nullptr, missing, &index), nullptr);
}

TEST(FileInfo, NamesTypesAndAttributes)
{
    TempDrive drive;
    std::filesystem::create_directories(drive.C() + "/docs");
    TempDrive::WriteHostFile(drive.C() + "/docs/notes.zzq", "x");
    SHFILEINFOA info {};
    const UINT all = SHGFI_DISPLAYNAME | SHGFI_TYPENAME | SHGFI_ATTRIBUTES;
    ASSERT_NE(SHGetFileInfo("C:\\docs\\notes.zzq", 0, &info, sizeof info, all), 0u);
    EXPECT_STREQ(info.szDisplayName, "notes.zzq");
    // An unknown extension is named by its upper-cased text followed by " File".
    EXPECT_STREQ(info.szTypeName, "ZZQ File");
    EXPECT_EQ(info.dwAttributes & (SFGAO_FOLDER | SFGAO_FILESYSTEM), SFGAO_FILESYSTEM);

    ASSERT_NE(SHGetFileInfo("C:\\docs\\", 0, &info, sizeof info, all), 0u);
    EXPECT_STREQ(info.szDisplayName, "docs");
    EXPECT_STREQ(info.szTypeName, "File Folder");
    EXPECT_TRUE(info.dwAttributes & SFGAO_FOLDER);

    ASSERT_NE(SHGetFileInfo("C:\\", 0, &info, sizeof info, SHGFI_DISPLAYNAME), 0u);
    EXPECT_STREQ(info.szDisplayName, "System (C:)");
    // A drive named with the caller's attributes is not asked: the table's label names it, even
    // where its folder cannot be reached.
    std::filesystem::rename(drive.C(), drive.C() + ".away");
    ASSERT_NE(SHGetFileInfo("C:\\", FILE_ATTRIBUTE_DIRECTORY, &info, sizeof info, SHGFI_DISPLAYNAME | SHGFI_USEFILEATTRIBUTES), 0u);
    EXPECT_STREQ(info.szDisplayName, "System (C:)");
    std::filesystem::rename(drive.C() + ".away", drive.C());

    // With the caller's attributes the file need not exist.
    EXPECT_EQ(SHGetFileInfo("C:\\absent\\x.zzq", 0, &info, sizeof info, all), 0u);
    ASSERT_NE(SHGetFileInfo("C:\\absent\\x.zzq", 0, &info, sizeof info, all | SHGFI_USEFILEATTRIBUTES), 0u);
    EXPECT_STREQ(info.szTypeName, "ZZQ File");
    ASSERT_NE(SHGetFileInfo("README", 0, &info, sizeof info, SHGFI_TYPENAME | SHGFI_USEFILEATTRIBUTES), 0u);
    EXPECT_STREQ(info.szTypeName, "File");
    ASSERT_NE(SHGetFileInfo("a.lnk", 0, &info, sizeof info, SHGFI_ATTRIBUTES | SHGFI_USEFILEATTRIBUTES), 0u);
    EXPECT_TRUE(info.dwAttributes & SFGAO_LINK);
    // The returned icon belongs to the caller and is destroyed below.
    ASSERT_NE(SHGetFileInfo("a.txt", 0, &info, sizeof info, SHGFI_ICON | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES), 0u);
    EXPECT_NE(info.hIcon, nullptr);
    DestroyIcon(info.hIcon);
    // A size of 4 is smaller than the structure, so the call fails.
    EXPECT_EQ(SHGetFileInfo("a.txt", 0, &info, 4, SHGFI_TYPENAME), 0u);
}

} // namespace
