/*
 * Checks the pure decisions behind the preview pane: which drawing step wins from a set of facts,
 * what a file without a preview shows, the imaging kit's format descriptions, and where fixed and
 * cached pictures are placed. Each test walks a table of cases and tags every failure with the
 * case's text, path, format or size. The one test that touches disk writes into a temporary drive
 * and asks the kit for the format it reads there.
 */
#include "korrel/panes/preview/PreviewDecision.h"

#include "platform/imaging/Kit.h"
#include "platform/win32/Drives.h"
#include "platform/win32/testing/TempDrive.h"

#include <gtest/gtest.h>

#include <string>

using win32::test::TempDrive;

namespace {

TEST(PreviewDecision, TheFirstFactThatHoldsDecidesWhatThePaneDraws)
{
    using korrel::PreviewFacts;
    using korrel::PreviewStep;
    struct Case {
        const char* what;
        PreviewFacts facts;
        PreviewStep step;
    };
    // Each case turns on one more fact than the case below it, so the first fact that holds in the
    // struct's order must win: with all five set the result is still the dead-link blank, and with
    // none set it is the ordinary file preview.
    const Case cases[] = {
        { "an ordinary file", {}, PreviewStep::kFilePreview },
        { "a dead link, whatever else", { true, true, true, true, true }, PreviewStep::kBlankDeadLink },
        { "drawn after its own click", { false, true, true, true, true }, PreviewStep::kLabelOnly },
        { "repainted: the cached picture", { false, false, true, true, true }, PreviewStep::kRepaintCachedPicture },
        { "a version-8 document on the old system", { false, false, false, true, true }, PreviewStep::kOldSystemPicture },
        { "a picture without the kit", { false, false, false, false, true }, PreviewStep::kNoKitPicture },
    };
    for (const Case& c : cases)
        EXPECT_EQ(korrel::DecidePreview(c.facts), c.step) << c.what;
}

TEST(PreviewDecision, AFileWithoutPreviewShowsItsIconTheKitsFormatNameOrThePictureAlone)
{
    using korrel::NoPreviewStep;
    struct Case {
        const char* path;
        const char* format;
        NoPreviewStep step;
    };
    // The icon case depends on the file name ending in .exe, matched without regard to case, and
    // it wins even when the kit names a format. An .exe in a folder name does not count. Otherwise
    // a non-empty format name adds the text to the picture.
    const Case cases[] = {
        { "C:\\Tools\\setup.exe", "", NoPreviewStep::kStretchedIcon },
        { "C:\\Tools\\SETUP.EXE", "[6] Windows BMP, with no compression.", NoPreviewStep::kStretchedIcon },
        { "C:\\Tools.exe\\readme", "", NoPreviewStep::kNoViewerPicture },
        { "C:\\Pictures\\broken.png", "[75] Portable Network Graphics.", NoPreviewStep::kNoViewerTextAndPicture },
        { "C:\\Music\\song.ogg", "", NoPreviewStep::kNoViewerPicture },
    };
    for (const Case& c : cases)
        EXPECT_EQ(korrel::DecideNoPreview(c.path, c.format), c.step) << c.path;
}

TEST(PreviewDecision, TheKitsFormatNumbersHaveTheirDescriptionsAndOthersNone)
{
    struct Case {
        int format;
        const char* text;
    };
    // Each known number yields "[n] " followed by its description, compared byte for byte, so the
    // double space in the 77 case is part of the expected text. Numbers without a description,
    // including a named constant and a negative one, give an empty string rather than null.
    const Case cases[] = {
        { FILE_FORMAT_PCX, "[1] ZSoft PCX." },
        { FILE_FORMAT_JPEG_422, "[23] JPEG File Interchange Format with YUV 4:2:2 color space." },
        { FILE_FORMAT_PNG, "[75] Portable Network Graphics." },
        { 77, "[77] IOCA, compressed using CCITT  group 3, 1 dimension, without the MO:DCA wrapper." },
        { 99, "[99] (WIN32 only) Microsoft FAX format." },
        { 7, "" },
        { FILE_FORMAT_PPM, "" },
        { -1, "" },
    };
    for (const Case& c : cases)
        EXPECT_STREQ(korrel::ImagingFormatName(c.format), c.text) << c.format;
}

TEST(PreviewDecision, TheFormatOfAFileIsWhatTheKitReadsInItNotItsName)
{
    // WriteHostFile writes through the host path behind the temporary C: drive, while
    // ImagingFormatNameOfFile is given the drive-letter path for the same file.
    TempDrive drive;
    // A 1 x 1 Windows bitmap named .jpg, and a text named .png.
    std::string bmp = std::string("BM") + std::string("\x3a\0\0\0", 4) + std::string(4, '\0')
        + std::string("\x36\0\0\0", 4) + std::string("\x28\0\0\0", 4) + std::string("\x01\0\0\0", 4)
        + std::string("\x01\0\0\0", 4) + std::string("\x01\0\x18\0", 4) + std::string(24, '\0')
        + std::string("\xff\x80\x00\x00", 4);
    TempDrive::WriteHostFile(drive.C() + "/real.jpg", bmp);
    TempDrive::WriteHostFile(drive.C() + "/fake.png", "no picture in here");
    // The .jpg name does not matter: the kit reads a bitmap. Unreadable content and a missing file
    // both give an empty string.
    EXPECT_STREQ(korrel::ImagingFormatNameOfFile("C:\\real.jpg"), "[6] Windows BMP, with no compression.");
    EXPECT_STREQ(korrel::ImagingFormatNameOfFile("C:\\fake.png"), "");
    EXPECT_STREQ(korrel::ImagingFormatNameOfFile("C:\\missing.png"), "");
}

TEST(PreviewDecision, FixedPicturesAreCentredButNeverAboveTheNameAndTheCachedPictureKeepsItsShape)
{
    // The area is 400 wide and 566 high below its top at 34. A 256 square is centred at x = (400 -
    // 256) / 2 = 72 and y = 34 + 155 = 189.
    const RECT tall { 0, 34, 400, 600 };
    EXPECT_EQ(korrel::CentredPreviewPicture(tall, 256, 256).x, 72);
    EXPECT_EQ(korrel::CentredPreviewPicture(tall, 256, 256).y, 34 + (566 - 256) / 2);
    // Only 166 high, so centring would give 34 + (166 - 256) / 2 = -11. The expected result is the
    // topmost allowed value instead.
    const RECT low { 0, 34, 300, 200 };
    EXPECT_EQ(korrel::CentredPreviewPicture(low, 256, 256).y, korrel::kPreviewTopmostPicture);

    struct Case {
        RECT preview;
        int width, height;
        RECT expected;
    };
    // The cached picture is scaled to fit the area, enlarged or shrunk, keeping its top-left
    // corner. In a 400 x 300 area, 800 x 300 is limited by width (scale 0.5, giving 400 x 150,
    // bottom 184). 100 x 300 is limited by height (scale 1). 3 x 3 is enlarged to 300 x 300.
    const Case cases[] = {
        { { 0, 34, 400, 334 }, 800, 300, { 0, 34, 400, 184 } },
        { { 0, 34, 400, 334 }, 100, 300, { 0, 34, 100, 334 } },
        { { 0, 34, 400, 334 }, 3, 3, { 0, 34, 300, 334 } },
        { { 0, 34, 401, 334 }, 3, 7, { 0, 34, 128, 334 } }, // 3 x 42.857 is cut to 128
    };
    for (const Case& c : cases) {
        const RECT got = korrel::CachedPictureRect(c.preview, c.width, c.height);
        EXPECT_EQ(got.left, c.expected.left);
        EXPECT_EQ(got.top, c.expected.top);
        EXPECT_EQ(got.right, c.expected.right) << c.width << "x" << c.height;
        EXPECT_EQ(got.bottom, c.expected.bottom) << c.width << "x" << c.height;
    }
}

} // namespace
