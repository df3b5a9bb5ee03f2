/*
 * Tests LoadPortablePixmap against binary P6 files written to a temporary folder that SetUp maps
 * as drive C:. Good files load as 2 by 1 pictures whose rows come back with each pixel's three
 * bytes reversed, with or without a lowercase magic and a comment line. Damaged, oddly sized or
 * missing files return 1 and leave the handle's store null. Short pixel data is padded with zeros,
 * and a kit built while simulated missing makes nothing.
 */
#include "fslib/PlatformTypes.h"

#include "fslib/preview/PortablePixmap.h"

#include "platform/win32/Drives.h"
#include "testkit/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class PortablePixmap : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every test path begins with C:\\, so C: must map to the temporary folder before any file
        // is read.
        win32::SetDriveTable({ win32::DriveInfo { 'C', m_folder.Path().string(), DRIVE_FIXED, "HARD DISK", 0x1234 } });
    }
    testkit::TempFolder m_folder { "fslib-ppm" };
    LeadToolsLib m_kit;
};

// Two by one: red, then a blue-green.
const std::string kPixels = std::string("\xFF\x00\x00\x00\x80\xC0", 6);

TEST_F(PortablePixmap, ReadsPixelsFromTheEndOfTheFileInBlueGreenRedOrder)
{
    const std::pair<const char*, std::string> files[] = {
        { "plain.ppm", "P6\n2 1\n255\n" + kPixels },
        { "comment.ppm", "p6\n# made by hand\n2 1\n255\n" + kPixels },
    };
    for (const auto& [name, bytes] : files) {
        ASSERT_TRUE(m_folder.WriteFile(name, bytes));
        BITMAPHANDLE picture {};
        ASSERT_EQ(LoadPortablePixmap(m_kit, (std::string("C:\\") + name).c_str(), &picture), 0) << name;
        EXPECT_EQ(picture.width, 2);
        EXPECT_EQ(picture.height, 1);
        EXPECT_EQ(picture.order, ORDER_BGR);
        std::uint8_t row[6] = {};
        ASSERT_GT(L_GetBitmapRow(&picture, row, 0, sizeof row), 0);
        // Row 0 of a 2 by 1 picture is 6 bytes: the file's two pixels, each with its bytes in
        // reverse order.
        EXPECT_EQ(std::string(reinterpret_cast<char*>(row), 6), std::string("\x00\x00\xFF\xC0\x80\x00", 6)) << name;
        m_kit.FreeBitmap(&picture);
    }
}

TEST_F(PortablePixmap, RefusesWhatItCannotRead)
{
    const std::pair<const char*, std::string> files[] = {
        { "gray.ppm", "P5\n2 1\n255\n" + kPixels },
        { "nowidth.ppm", "P6\n0 1\n255\n" + kPixels },
        { "wraps.ppm", "P6\n65536 1\n255\n" + kPixels }, // 0 as a 16-bit value
        { "negative.ppm", "P6\n-2 1\n255\n" + kPixels },
        { "huge.ppm", "P6\n65535 65535\n255\n" + kPixels },
        { "header.ppm", "P6\n" },
        { "empty.ppm", "" },
    };
    for (const auto& [name, bytes] : files) {
        ASSERT_TRUE(m_folder.WriteFile(name, bytes));
        BITMAPHANDLE picture {};
        EXPECT_EQ(LoadPortablePixmap(m_kit, (std::string("C:\\") + name).c_str(), &picture), 1) << name;
        EXPECT_EQ(picture.store, nullptr) << name;
    }
    BITMAPHANDLE picture {};
    EXPECT_EQ(LoadPortablePixmap(m_kit, "C:\\missing.ppm", &picture), 1);
}

TEST_F(PortablePixmap, ShortPixelDataLeavesTheRestBlack)
{
    // The header takes 13 of the 16 bytes, so only one pixel of the 1600 is given.
    ASSERT_TRUE(m_folder.WriteFile("short.ppm", std::string("P6\n40 40\n255\n\x01\x02\x03", 16)));
    BITMAPHANDLE picture {};
    ASSERT_EQ(LoadPortablePixmap(m_kit, "C:\\short.ppm", &picture), 0);
    EXPECT_EQ(picture.width, 40);
    std::uint8_t row[120] = {};
    ASSERT_GT(L_GetBitmapRow(&picture, row, 0, sizeof row), 0);
    // The one given pixel comes back reversed; the byte after it is already the zero padding.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(row), 4), std::string("\x03\x02\x01\x00", 4));
    ASSERT_GT(L_GetBitmapRow(&picture, row, 39, sizeof row), 0);
    // A row is 40 pixels of 3 bytes, 120 in all; bytes 117 to 119 are the last pixel of the last
    // row, which the file never reached.
    EXPECT_EQ(row[117] + row[118] + row[119], 0);
    m_kit.FreeBitmap(&picture);
}

TEST_F(PortablePixmap, WithoutTheKitNothingIsMade)
{
    ASSERT_TRUE(m_folder.WriteFile("plain.ppm", "P6\n2 1\n255\n" + kPixels));
    // The flag is set only while missing is constructed, so the fixture's m_kit, built earlier,
    // and later tests see it cleared.
    LeadToolsLib::SimulateMissingKit(true);
    LeadToolsLib missing;
    LeadToolsLib::SimulateMissingKit(false);
    BITMAPHANDLE picture {};
    EXPECT_EQ(LoadPortablePixmap(missing, "C:\\plain.ppm", &picture), 1);
    EXPECT_EQ(picture.store, nullptr);
}

} // namespace
