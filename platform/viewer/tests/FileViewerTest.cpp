// The viewer on a temporary drive: what it shows, what it refuses, that it holds no file, the
// font commands, and the page it paints (saved as PNG for a person to look at).

#include "platform/viewer/FileViewer.h"

#include "platform/win32/Errors.h"
#include "platform/win32/testing/TempDrive.h"
#include "testkit/Png.h"
#include "testkit/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using win32::test::TempDrive;

// The pixels of a 32-bit bitmap as RGBA rows, top to bottom.
testkit::RgbaImage PixelsOf(HBITMAP bitmap)
{
    // GetObject gives the size; the request below asks for a negative height, so rows come
    // top-down and row 0 of the copy is the page's top, the order RgbaImage and At use.
    BITMAP info {};
    GetObject(bitmap, sizeof info, &info);
    testkit::RgbaImage image { info.bmWidth, info.bmHeight, {} };
    BITMAPINFO request {};
    request.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    request.bmiHeader.biWidth = info.bmWidth;
    request.bmiHeader.biHeight = -info.bmHeight;
    request.bmiHeader.biPlanes = 1;
    request.bmiHeader.biBitCount = 32;
    // Four bytes a pixel at 32 bits, and 32-bit rows need no padding, so width times height times
    // 4 holds every row.
    std::vector<std::uint8_t> bgra(static_cast<std::size_t>(info.bmWidth) * info.bmHeight * 4);
    HDC dc = CreateCompatibleDC(nullptr);
    GetDIBits(dc, bitmap, 0, static_cast<UINT>(info.bmHeight), bgra.data(), &request, DIB_RGB_COLORS);
    DeleteDC(dc);
    image.rgba.resize(bgra.size());
    // GDI stores blue, green, red and an unused byte; red and blue swap and alpha is set opaque
    // because that fourth byte carries no alpha.
    for (std::size_t i = 0; i < bgra.size(); i += 4) {
        image.rgba[i] = bgra[i + 2];
        image.rgba[i + 1] = bgra[i + 1];
        image.rgba[i + 2] = bgra[i];
        image.rgba[i + 3] = 255;
    }
    return image;
}

// No bounds check: callers keep x and y inside the image. Returning a COLORREF lets results
// compare straight with the viewer's colour constants.
COLORREF At(const testkit::RgbaImage& image, int x, int y)
{
    const auto* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
    return RGB(p[0], p[1], p[2]);
}

// Counts every pixel in the half-open area that is not page white, so border black and desk grey
// count as ink too; callers keep the area inside the border line.
int InkPixels(const testkit::RgbaImage& image, const RECT& area)
{
    int ink = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            ink += At(image, x, y) != viewer::kPageColour;
    return ink;
}

// Where a page-border search down the middle column and across the middle row finds black.
POINT FirstBlack(const testkit::RgbaImage& image)
{
    // Both coordinates start at -1 so each loop stops at its first hit, and -1 left over means
    // that line has no black; for a 300-wide image the column searched is x = 150.
    POINT found { -1, -1 };
    for (int y = 0; y < image.height && found.y < 0; ++y)
        if (At(image, image.width / 2, y) == RGB(0, 0, 0))
            found.y = y;
    for (int x = 0; x < image.width && found.x < 0; ++x)
        if (At(image, x, image.height / 2) == RGB(0, 0, 0))
            found.x = x;
    return found;
}

// Lists this process's open descriptors under /proc/self/fd and compares each link target with the
// host path; the error_code form keeps an unreadable link from throwing, and its empty path never
// matches.
bool HoldsOpen(const std::string& hostPath)
{
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (std::filesystem::read_symlink(entry.path(), error) == hostPath)
            return true;
    }
    return false;
}

// CRLF line ends, a tab, lines long enough to wrap, and symbols such as < > & that must show as
// text.
constexpr const char* kLetter = "Dear reader,\r\n\r\nThis is a plain text document shown by the file viewer. Long lines wrap at "
                                "word boundaries so that a paragraph fits the width of the page, and the page keeps its border "
                                "whatever size the window gives it.\r\n\r\n\tIndented with a tab.\r\n\r\n"
                                "Numbers: 1234567890\r\nSymbols: ( ) [ ] { } < > & % $ #\r\n\r\nYours,\r\nThe viewer\r\n";

TEST(FileViewer, ShowsATextPageWithABorderAndSavesIt)
{
    TempDrive drive;
    TempDrive::WriteHostFile(drive.C() + "/letter.txt", kLetter);
    viewer::FileViewer view;
    // A .txt file is plain text, and the default font that gives is Courier New at 10 points.
    ASSERT_EQ(view.View("C:\\letter.txt", RECT { 0, 0, 300, 283 }), 0);
    EXPECT_EQ(view.CurrentFont(), (viewer::PageFont { "Courier New", 10 }));

    HBITMAP page = view.RenderPage();
    ASSERT_NE(page, nullptr);
    const auto image = PixelsOf(page);
    // The bitmap is the caller's to delete; the copied image no longer needs it.
    DeleteObject(page);
    ASSERT_EQ(image.width, 300);
    ASSERT_EQ(image.height, 283);

    testkit::TempFolder out("viewer");
    // When the variable names a folder, the PNG is kept there for a person to look at; otherwise
    // it goes into the test's temporary folder.
    const char* keep = std::getenv("TARVIK_KEEP_PNG");
    const auto png = keep ? std::filesystem::path(keep) / "viewer_letter.png" : out / "viewer_letter.png";
    EXPECT_TRUE(testkit::WritePng(png, image.rgba, image.width, image.height));

    // The same function the viewer uses gives the border; right and bottom are exclusive, so the
    // right and bottom lines lie at right - 1 and bottom - 1.
    const RECT border = viewer::PageRectFor(300, 283);
    EXPECT_EQ(At(image, 0, 0), viewer::kDeskColour);
    EXPECT_EQ(At(image, border.left, 150), RGB(0, 0, 0));
    EXPECT_EQ(At(image, border.right - 1, 150), RGB(0, 0, 0));
    EXPECT_EQ(At(image, 150, border.top), RGB(0, 0, 0));
    EXPECT_EQ(At(image, 150, border.bottom - 1), RGB(0, 0, 0));
    EXPECT_EQ(At(image, border.left + 2, border.top + 2), viewer::kPageColour);
    // The border is what a search from the top and the left finds first, symmetric in the page.
    const POINT black = FirstBlack(image);
    // Black found first from the top and from the left is the border, and width minus that left
    // offset equal to border.right means the right margin matches the left one.
    EXPECT_EQ(black.x, border.left);
    EXPECT_EQ(black.y, border.top);
    EXPECT_EQ(image.width - black.x, border.right);
    EXPECT_EQ(image.height - black.y, border.bottom);
    // Text shows inside the page.
    EXPECT_GT(InkPixels(image, RECT { border.left + 1, border.top + 1, border.right - 1, border.top + 40 }), 50);
}

TEST(FileViewer, PageFollowsItsRectangleInAContext)
{
    TempDrive drive;
    TempDrive::WriteHostFile(drive.C() + "/a.htm", "<p>Hello <b>world</b></p>");
    viewer::FileViewer view;
    ASSERT_EQ(view.View("C:\\a.htm", RECT { 10, 20, 110, 120 }), 0);
    EXPECT_EQ(view.Text(), "Hello world");

    // A top-down 200 by 200 32-bit DIB section, filled green first so any pixel painted outside
    // the viewer's rectangle would show.
    const BITMAPINFOHEADER header { sizeof(BITMAPINFOHEADER), 200, -200, 1, 32, BI_RGB, 0, 0, 0, 0, 0 };
    void* bits = nullptr;
    HBITMAP target = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, target);
    RECT all { 0, 0, 200, 200 };
    HBRUSH green = CreateSolidBrush(RGB(0, 200, 0));
    FillRect(dc, &all, green);
    DeleteObject(green);
    EXPECT_TRUE(view.Paint(dc));
    // The rectangle {10, 20, 110, 120} covers x 10 to 109: x 9 and x 110 stay green, and its
    // corner (10, 20) is desk grey.
    EXPECT_EQ(GetPixel(dc, 9, 50), RGB(0, 200, 0)); // outside the rectangle: untouched
    EXPECT_EQ(GetPixel(dc, 10, 20), viewer::kDeskColour);
    EXPECT_EQ(GetPixel(dc, 110, 50), RGB(0, 200, 0));

    // After Move the same Paint uses the new rectangle, so (50, 50), now outside it, keeps the
    // white fill.
    view.Move(RECT { 100, 100, 200, 200 });
    FillRect(dc, &all, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_TRUE(view.Paint(dc));
    EXPECT_EQ(GetPixel(dc, 50, 50), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 100, 100), viewer::kDeskColour);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(target);
}

TEST(FileViewer, CannotViewLeavesWhatWasShown)
{
    TempDrive drive;
    TempDrive::WriteHostFile(drive.C() + "/shown.txt", "kept");
    TempDrive::WriteHostFile(drive.C() + "/letter.doc", "binary");
    TempDrive::WriteHostFile(drive.C() + "/photo.jpg", "\xFF\xD8");
    // A folder and a FIFO named .txt pass the extension check and test refusing what is not a
    // regular file; the FIFO also shows View does not block opening it.
    mkdir((drive.C() + "/folder.txt").c_str(), 0700);
    mkfifo((drive.C() + "/pipe.txt").c_str(), 0600);
    viewer::FileViewer view;
    ASSERT_EQ(view.View("C:\\shown.txt", RECT { 0, 0, 50, 50 }), 0);
    struct Case {
        const char* path;
        DWORD error;
    };
    // A zero error leaves the last error unchecked, as for the drive letter Q: that the temporary
    // drive does not map.
    const Case cases[] {
        { "C:\\letter.doc", ERROR_NOT_SUPPORTED },
        { "C:\\photo.jpg", ERROR_NOT_SUPPORTED },
        { "C:\\missing.txt", ERROR_FILE_NOT_FOUND },
        { "C:\\folder.txt", ERROR_FILE_NOT_FOUND },
        { "C:\\pipe.txt", ERROR_FILE_NOT_FOUND },
        { "Q:\\nodrive.txt", 0 },
        { "C:\\noextension", ERROR_NOT_SUPPORTED },
    };
    for (const auto& c : cases) {
        // Cleared so each check sees only the error this call set.
        SetLastError(0);
        EXPECT_EQ(view.View(c.path, RECT { 0, 0, 10, 10 }), 1) << c.path;
        if (c.error) {
            EXPECT_EQ(GetLastError(), c.error) << c.path;
        }
        // After each refusal the earlier path, text and rectangle all remain; even the failing
        // call's rectangle is not taken.
        EXPECT_EQ(view.Path(), "C:\\shown.txt");
        EXPECT_EQ(view.Text(), "kept");
        EXPECT_EQ(view.Rect().right, 50);
    }
}

TEST(FileViewer, HoldsNoFileAndBlanksToAnEmptyPage)
{
    TempDrive drive;
    const std::string host = drive.C() + "/report.rtf";
    TempDrive::WriteHostFile(host, "{\\rtf1 Quarterly report\\par figures}");
    TempDrive::WriteHostFile(drive.C() + "/View.txt", "");
    viewer::FileViewer view;
    ASSERT_EQ(view.View("C:\\report.rtf", RECT { 0, 0, 120, 120 }), 0);
    EXPECT_EQ(view.Text(), "Quarterly report\nfigures");
    // View has already closed the file, so the host file can be removed while its text is still
    // shown.
    EXPECT_FALSE(HoldsOpen(host));
    ASSERT_EQ(std::remove(host.c_str()), 0); // the file can go while it is shown

    // An empty file of a viewable kind is shown (0) with empty text, and its zero-size rectangle
    // gives no bitmap.
    ASSERT_EQ(view.View("C:\\View.txt", RECT { 0, 0, 0, 0 }), 0);
    EXPECT_EQ(view.Text(), "");
    EXPECT_EQ(view.RenderPage(), nullptr); // an empty rectangle has no page
    view.Move(RECT { 0, 0, 120, 120 });
    HBITMAP blank = view.RenderPage();
    const auto image = PixelsOf(blank);
    DeleteObject(blank);
    const RECT page = viewer::PageRectFor(120, 120);
    // Inset one pixel to leave the border line out; a blank page then has no ink at all.
    EXPECT_EQ(InkPixels(image, RECT { page.left + 1, page.top + 1, page.right - 1, page.bottom - 1 }), 0);

    view.Clear();
    EXPECT_FALSE(view.HasDocument());
    EXPECT_EQ(view.Path(), "");
}

TEST(FileViewer, FontCommands)
{
    TempDrive drive;
    TempDrive::WriteHostFile(drive.C() + "/a.txt", "text");
    viewer::FileViewer view;
    ASSERT_EQ(view.View("C:\\a.txt", RECT { 0, 0, 100, 100 }), 0);
    // One grow from the default 10 gives 11; forty more stop at 48, forty shrinks stop at 6, and
    // an unknown id such as 213 gives FALSE.
    EXPECT_TRUE(view.Command(viewer::kCommandGrowFont));
    EXPECT_EQ(view.CurrentFont().points, 11);
    for (int i = 0; i < 40; ++i)
        view.Command(viewer::kCommandGrowFont);
    EXPECT_EQ(view.CurrentFont().points, 48);
    for (int i = 0; i < 40; ++i)
        view.Command(viewer::kCommandShrinkFont);
    EXPECT_EQ(view.CurrentFont().points, 6);
    EXPECT_FALSE(view.Command(213));

    // Without a chooser the face steps round the three faces.
    EXPECT_EQ(view.CurrentFont().face, "Courier New");
    // Without a chooser the face steps round Arial, Times New Roman and Courier New; from Courier
    // New the next is Arial.
    view.Command(viewer::kCommandChooseFont);
    EXPECT_EQ(view.CurrentFont().face, "Arial");
    view.Command(viewer::kCommandChooseFont);
    EXPECT_EQ(view.CurrentFont().face, "Times New Roman");

    // A chooser picks the font; cancelling keeps it; sizes snap to the viewer's steps.
    viewer::PageFont asked;
    // The chooser gets the font in use, Times New Roman at the 6 points the shrinks left; 13 is
    // not one of the viewer's sizes and comes out as 12.
    view.SetFontChooser([&](const viewer::PageFont& current) -> std::optional<viewer::PageFont> {
        asked = current;
        return viewer::PageFont { "Courier New", 13 };
    });
    view.Command(viewer::kCommandChooseFont);
    EXPECT_EQ(asked, (viewer::PageFont { "Times New Roman", 6 }));
    EXPECT_EQ(view.CurrentFont(), (viewer::PageFont { "Courier New", 12 }));
    view.SetFontChooser([](const viewer::PageFont&) { return std::optional<viewer::PageFont>(); });
    // A chooser giving no font is a cancel: the command is still handled (TRUE) and the font
    // stays.
    EXPECT_TRUE(view.Command(viewer::kCommandChooseFont));
    EXPECT_EQ(view.CurrentFont(), (viewer::PageFont { "Courier New", 12 }));

    // A bigger font puts more ink on the page.
    view.SetFontChooser({});
    // The four grows below change only the size, so the larger render must cover more pixels of
    // the same text.
    HBITMAP small = view.RenderPage();
    for (int i = 0; i < 4; ++i)
        view.Command(viewer::kCommandGrowFont);
    HBITMAP large = view.RenderPage();
    const RECT all { 0, 0, 100, 100 };
    EXPECT_GT(InkPixels(PixelsOf(large), all), InkPixels(PixelsOf(small), all));
    DeleteObject(small);
    DeleteObject(large);
}

} // namespace
