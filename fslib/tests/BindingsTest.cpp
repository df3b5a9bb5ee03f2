/*
 * Tests the picture kit binding, the quick viewer host and masked-bitmap drawing against real GDI
 * device contexts. Each fixture test maps drive C: onto a fresh temporary folder, so the "C:\..."
 * paths the tests pass reach files they wrote there. TearDown turns the missing-kit and
 * missing-viewer simulations back off, so one test's setting does not reach the next. Canvas gives
 * a memory DC whose pixels the tests read back with GetPixel to check what was painted.
 */
#include "fslib/PlatformTypes.h"

#include "fslib/preview/LeadToolsLib.h"
#include "fslib/drawing/MaskedBitmap.h"
#include "fslib/preview/QuickViewHost.h"

#include "platform/win32/Drives.h"
#include "testkit/Bitmap.h"
#include "testkit/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace {

// Drive C: on a fresh temporary folder.
class Bindings : public ::testing::Test {
protected:
    // Only C: is in the drive table, and it points at the temporary folder, so every "C:\" name
    // below resolves inside it.
    void SetUp() override
    {
        win32::SetDriveTable({ win32::DriveInfo { 'C', m_folder.Path().string(), DRIVE_FIXED, "HARD DISK", 0x1234 } });
    }
    // The switches are set through the classes rather than an instance, so they outlive the test's
    // objects and must be reset here.
    void TearDown() override
    {
        LeadToolsLib::SimulateMissingKit(false);
        QuickViewHost::SimulateMissingViewer(false);
    }
    testkit::TempFolder m_folder { "fslib-bindings" };
};

// A 2x2 24-bit BMP: top row red, blue; bottom row green, white.
std::vector<std::uint8_t> SmallBmp()
{
    // Indexed [y][x]. The painting test scales this 2x2 picture onto a 4x4 canvas, so each canvas
    // corner must show one of these four colours.
    static constexpr std::uint32_t kPixels[2][2] = { { 0xFF0000, 0x0000FF }, { 0x00FF00, 0xFFFFFF } };
    return testkit::Bmp24File(2, 2, [](int x, int y) { return kPixels[y][x]; });
}

// A 32-bit top-down DIB section selected into a memory DC.
struct Canvas {
    // A memory DC compatible with the screen, since nullptr is passed.
    HDC dc { CreateCompatibleDC(nullptr) };
    HBITMAP bitmap { nullptr };
    HGDIOBJ old { nullptr };
    Canvas(int width, int height, COLORREF fill)
    {
        BITMAPINFO info {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        // A negative height makes the DIB top-down, so row 0 of the bits is y = 0 for SetPixel and
        // GetPixel.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        // The bits pointer is not used; the pixels are filled through SetPixel on the DC.
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        // The old object is kept so the destructor can select it back before deleting the bitmap,
        // because GDI will not delete a bitmap that is still selected into a DC.
        old = SelectObject(dc, bitmap);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                SetPixel(dc, x, y, fill);
    }
    ~Canvas()
    {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

// BMP with the "BM" signature but no real body, and a file that does not exist: neither may load
// or leave a store behind.
TEST_F(Bindings, KitLoadsAndPaintsAPictureAndFailsCleanlyOtherwise)
{
    ASSERT_TRUE(m_folder.WriteFile("pic.bmp", SmallBmp()));
    ASSERT_TRUE(m_folder.WriteFile("broken.bmp", std::string_view("BM not really a bitmap")));
    LeadToolsLib kit;
    ASSERT_EQ(kit.available, 1);

    BITMAPHANDLE picture {};
    // The kit's calls answer 1 for success.
    ASSERT_EQ(kit.LoadBitmap("C:\\pic.bmp", &picture, 24, ORDER_BGR), 1);
    FILEINFO info {};
    EXPECT_EQ(kit.FileInfo("C:\\pic.bmp", &info), 1);
    EXPECT_EQ(info.width, 2);
    EXPECT_EQ(info.height, 2);

    Canvas canvas(4, 4, RGB(0, 0, 0));
    RECT destination { 0, 0, 4, 4 };
    // A 4x4 destination doubles each source pixel, so (0,0), (3,0), (0,3) and (3,3) each fall in a
    // different source pixel.
    EXPECT_EQ(kit.PaintDC(canvas.dc, &picture, nullptr, nullptr, &destination, nullptr, SRCCOPY), 1);
    EXPECT_EQ(GetPixel(canvas.dc, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(canvas.dc, 3, 0), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(canvas.dc, 0, 3), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(canvas.dc, 3, 3), RGB(255, 255, 255));
    kit.FreeBitmap(&picture);

    for (const char* name : { "C:\\broken.bmp", "C:\\missing.png" }) {
        BITMAPHANDLE none {};
        EXPECT_NE(kit.LoadBitmap(name, &none, 24, ORDER_BGR), 1) << name;
        EXPECT_EQ(none.store, nullptr) << name;
    }
}

TEST_F(Bindings, WithoutTheKitEveryCallAnswersNothing)
{
    ASSERT_TRUE(m_folder.WriteFile("pic.bmp", SmallBmp()));
    // The switch is set before the kit is made, and the kit made after it reports available as 0.
    LeadToolsLib::SimulateMissingKit(true);
    LeadToolsLib kit;
    EXPECT_EQ(kit.available, 0);
    BITMAPHANDLE picture {};
    EXPECT_EQ(kit.LoadBitmap("C:\\pic.bmp", &picture, 24, ORDER_BGR), 0);
    EXPECT_EQ(kit.CreateBitmap(&picture, 1, 2, 2, 24, 1, nullptr, 0), 0);
    EXPECT_EQ(picture.store, nullptr);
    FILEINFO info {};
    EXPECT_EQ(kit.FileInfo("C:\\pic.bmp", &info), 0);
    EXPECT_TRUE(kit.CanLoad("C:\\pic.bmp")); // the type test does not depend on the kit
}

// View answers 0 when a file is shown and 1 otherwise. notes.txt comes last so it is the document
// held when Path() is checked.
TEST_F(Bindings, ViewerShowsTextRefusesPicturesAndShowBlankReleasesTheFile)
{
    ASSERT_TRUE(m_folder.WriteFile("notes.txt", std::string_view("hello from the notes\n")));
    ASSERT_TRUE(m_folder.WriteFile("photo.jpg", std::string_view("not text")));
    QuickViewHost host;
    ASSERT_TRUE(host.IsReady());
    EXPECT_EQ(host.ShowBlank(), 0); // nothing shown yet

    const std::pair<const char*, int> cases[] = { { "C:\\photo.jpg", 1 }, { "C:\\missing.txt", 1 },
        { "C:\\notes.txt", 0 } };
    for (auto [path, result] : cases)
        EXPECT_EQ(host.View(path, nullptr, 0, 0, 200, 100), result) << path;
    EXPECT_EQ(host.CanView("C:\\photo.jpg"), 0);
    // Both flags are clear after the last View succeeded.
    EXPECT_EQ(host.busy, 0);
    EXPECT_EQ(host.notShown, 0);
    EXPECT_EQ(host.Viewer().Path(), "C:\\notes.txt");

    EXPECT_EQ(host.ShowBlank(), 0);
    EXPECT_FALSE(host.Viewer().HasDocument());
    EXPECT_TRUE(host.Viewer().Path().empty());
    // Gone from the viewer, the file can go from the disk.
    EXPECT_TRUE(std::filesystem::remove(m_folder / "notes.txt"));
}

// With no viewer, View fails with 1, while ShowBlank still answers 0 and leaves no document.
TEST_F(Bindings, ViewerThatCannotBeCreatedShowsNothing)
{
    ASSERT_TRUE(m_folder.WriteFile("notes.txt", std::string_view("text")));
    QuickViewHost::SimulateMissingViewer(true);
    QuickViewHost host;
    EXPECT_FALSE(host.IsReady());
    EXPECT_EQ(host.View("C:\\notes.txt", nullptr, 0, 0, 100, 100), 1);
    EXPECT_EQ(host.ShowBlank(), 0);
    EXPECT_FALSE(host.Viewer().HasDocument());
}

// Pixels in the key colour show the target's background when transparent is 1 and stay the key
// colour when it is 0. Pixels around the 3x2 image drawn at (1,1) are untouched either way.
TEST(MaskedBitmap, TransparentDrawKeepsTheBackgroundWhereTheKeyColourWas)
{
    const COLORREF key = RGB(255, 0, 255), ink = RGB(10, 20, 30), background = RGB(0, 128, 0);
    Canvas image(3, 2, key);
    SetPixel(image.dc, 1, 0, ink);
    SetPixel(image.dc, 2, 1, ink);
    SelectObject(image.dc, image.old); // the bitmap goes to the MaskedBitmap

    MaskedBitmap masked;
    masked.Attach(image.bitmap);
    // Cleared so the Canvas destructor does not delete the bitmap now attached to masked.
    image.bitmap = nullptr;
    EXPECT_EQ(masked.GetWidth(), 3);
    EXPECT_EQ(masked.GetHeight(), 2);

    // Each mode draws on a fresh target, so the second pass cannot see pixels left by the first.
    for (int transparent : { 0, 1 }) {
        Canvas target(5, 4, background);
        masked.SetTransparent(transparent);
        masked.DrawHdc(target.dc, 1, 1);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) {
                bool inked = (x == 1 && y == 0) || (x == 2 && y == 1);
                COLORREF expected = inked ? ink : (transparent ? background : key);
                EXPECT_EQ(GetPixel(target.dc, 1 + x, 1 + y), expected) << transparent << " " << x << "," << y;
            }
        }
        // Two corners outside the image's area at (1,1) to (3,2).
        EXPECT_EQ(GetPixel(target.dc, 0, 0), background);
        EXPECT_EQ(GetPixel(target.dc, 4, 3), background);
    }
    // After the transparent draw the MaskedBitmap holds a mask.
    EXPECT_NE(masked.mask, nullptr);
}

} // namespace
