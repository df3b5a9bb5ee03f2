#include "fslib/PlatformTypes.h"

#include "zolt/world/testing/WorldFixture.h"

#include "zolt/world/Resourcer.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Text.h"

#include <fstream>

namespace {

using zolt::test::WorldFixture;

class ResourcerSettingsTest : public WorldFixture {
protected:
    void WriteProfile(const char* text) { std::ofstream(Host("C:\\Windows\\zolt.ini"), std::ios::binary) << text; }
};

// The decimals of the default file the settings program writes.
void ExpectFreshFileDecimals(const zoltResourcer& r)
{
    EXPECT_FLOAT_EQ(r.userAltitude, 0.3f);
    EXPECT_FLOAT_EQ(r.cameraAltitude, 1.2f);
    EXPECT_EQ(r.backClip, 60.0f);
    const double speeds[5] = { 3.129272, 4.470389, 5.364467, 6.258544, 8.940778 };
    const double accels[5] = { 18.775632, 26.822334, 32.186802, 37.551264, 53.644668 };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(r.speed[i], speeds[i]);
        EXPECT_EQ(r.accel[i], accels[i]);
    }
    EXPECT_EQ(r.moveTo, 5.0);
    EXPECT_EQ(r.friction, 1.0);
}

TEST_F(ResourcerSettingsTest, MissingFileGivesEveryDefault)
{
    zoltResourcer r;
    r.brightness = 7;
    r.speed[2] = 5;
    ASSERT_TRUE(r.ReadSettings());
    EXPECT_EQ(r.brightness, 255);
    EXPECT_EQ(r.filmControlScrollSpeed, 20);
    EXPECT_EQ(r.clipCameraScrollSpeed, 10);
    EXPECT_EQ(r.clipCameraOffset, 100);
    EXPECT_EQ(r.travellingPreviewRes, 64);
    EXPECT_EQ(r.pickerScrollRate, 4);
    EXPECT_EQ(r.directDrawDevice, 1);
    EXPECT_EQ(r.direct3DDevice, 2);
    EXPECT_EQ(r.displayWidth, 640);
    EXPECT_EQ(r.displayHeight, 480);
    EXPECT_EQ(r.displayBitDepth, 16);
    EXPECT_EQ(r.shading, 1);
    EXPECT_EQ(r.bilinearFiltering, 1);
    EXPECT_EQ(r.dithering, 1);
    EXPECT_EQ(r.sound, 1);
    // The decimals read as a fresh file has them: with 0 the building would stand unseen beyond
    // the back plane, or the user could not walk.
    ExpectFreshFileDecimals(r);
    EXPECT_EQ(r.fieldOfView, 80.0f);
    EXPECT_EQ(r.textures.GetStoreName(), "Artwork");
}

// One profile per row; each row checks the fields it is about.
TEST_F(ResourcerSettingsTest, ProfileTable)
{
    struct Row {
        const char* profile;
        void (*check)(const zoltResourcer&);
    };
    const Row rows[] = {
        // Sections and keys without regard to case; the integer read takes the leading number.
        { "[debug]\r\nbrightness=255;\r\nTRAVELLINGPREVIEWRES = 96 px\r\n[RENDER]\r\ndisplaywidth=800\r\n",
            [](const zoltResourcer& r) {
                EXPECT_EQ(r.brightness, 255);
                EXPECT_EQ(r.travellingPreviewRes, 96);
                EXPECT_EQ(r.displayWidth, 800);
                EXPECT_EQ(r.displayHeight, 480);
            } },
        // Brightness above 255 is cut; negatives are kept, as are negative offsets.
        { "[Debug]\nBrightness=300\nClipCameraOffset=-40\n",
            [](const zoltResourcer& r) {
                EXPECT_EQ(r.brightness, 255);
                EXPECT_EQ(r.clipCameraOffset, -40);
            } },
        { "[Debug]\nBrightness=-5\n", [](const zoltResourcer& r) { EXPECT_EQ(r.brightness, -5); } },
        // Present but not a number: the default, as when missing.
        { "[Render]\nDisplayBitDepth=deep\nDisplayWidth=\n",
            [](const zoltResourcer& r) {
                EXPECT_EQ(r.displayBitDepth, 16);
                EXPECT_EQ(r.displayWidth, 640);
            } },
        // Speeds and accelerations are kept where the user can still walk: at most 12 and 70, at
        // least 0.1 and 1.
        { "[Browser]\nSpeed1=1.5\nSpeed3=20\nAccel3=100\nAccel4=70\nSpeed5=-2\nMoveTo=0.25\nFriction= 3e-1\n",
            [](const zoltResourcer& r) {
                EXPECT_EQ(r.speed[0], 1.5);
                EXPECT_EQ(r.speed[2], 12.0);
                EXPECT_EQ(r.accel[2], 70.0);
                EXPECT_EQ(r.accel[3], 70.0);
                EXPECT_EQ(r.speed[4], 0.1);
                EXPECT_EQ(r.moveTo, 0.25);
                EXPECT_DOUBLE_EQ(r.friction, 0.3);
            } },
        // Values that would leave the user stuck come back into their working range: no view from
        // far below the floor, a picker, film and camera that still slide, a friction of at most 1.
        { "[Debug]\nUserAltitude=-1e9\nCameraAltitude=40\nPickerScrollRate=0\nFilmControlScrollSpeed=0\n"
          "ClipCameraScrollSpeed=-3\nTravellingPreviewRes=100000\n[Render]\nBackClip=0\n[Browser]\nMoveTo=0\n"
          "Friction=7\nAccel1=-5\n",
            [](const zoltResourcer& r) {
                EXPECT_FLOAT_EQ(r.userAltitude, -1.0f);
                EXPECT_FLOAT_EQ(r.cameraAltitude, 2.5f);
                EXPECT_EQ(r.pickerScrollRate, 1);
                EXPECT_EQ(r.filmControlScrollSpeed, 1);
                EXPECT_EQ(r.clipCameraScrollSpeed, 1);
                EXPECT_EQ(r.travellingPreviewRes, 256);
                EXPECT_EQ(r.backClip, 5.0f);
                EXPECT_EQ(r.moveTo, 0.1);
                EXPECT_EQ(r.friction, 1.0);
                EXPECT_EQ(r.accel[0], 1.0);
            } },
        // Decimals: the leading number; unreadable or non-finite text reads as a fresh file has it.
        { "[Debug]\nUserAltitude=0.5m\nCameraAltitude=high\n[Render]\nBackClip=nan\n[Browser]\nSpeed2=inf\nAccel2=0\n",
            [](const zoltResourcer& r) {
                EXPECT_FLOAT_EQ(r.userAltitude, 0.5f);
                EXPECT_FLOAT_EQ(r.cameraAltitude, 1.2f);
                EXPECT_EQ(r.backClip, 60.0f);
                EXPECT_EQ(r.speed[1], 4.470389);
                EXPECT_EQ(r.accel[1], 1.0);
            } },
        // No [Browser] section: every speed and acceleration, MoveTo and Friction as a fresh file.
        { "[Debug]\nBrightness=128\n[Render]\nBackClip=150.5\n",
            [](const zoltResourcer& r) {
                EXPECT_EQ(r.brightness, 128);
                EXPECT_EQ(r.backClip, 150.5f);
                EXPECT_EQ(r.speed[0], 3.129272);
                EXPECT_EQ(r.accel[4], 53.644668);
                EXPECT_EQ(r.moveTo, 5.0);
                EXPECT_EQ(r.friction, 1.0);
            } },
        // Neither [Render] nor a readable [Debug] header: every key the damage lost keeps its default.
        { "[Debug\nBrightness=12\nUserAltitude=0.7\n[Browser]\nMoveTo=2\n",
            [](const zoltResourcer& r) {
                EXPECT_EQ(r.directDrawDevice, 1);
                EXPECT_EQ(r.direct3DDevice, 2);
                EXPECT_EQ(r.displayWidth, 640);
                EXPECT_EQ(r.backClip, 60.0f);
                EXPECT_EQ(r.moveTo, 2.0);
                EXPECT_FLOAT_EQ(r.cameraAltitude, 1.2f);
            } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.profile);
        WriteProfile(row.profile);
        zoltResourcer r;
        ASSERT_TRUE(r.ReadSettings());
        row.check(r);
    }
}

TEST_F(ResourcerSettingsTest, FontsAreArialAtTheirSizes)
{
    zoltResourcer r;
    ASSERT_TRUE(r.ReadSettings());
    struct Row {
        HFONT font;
        int height;
        LONG weight;
    };
    // Point fonts at 96 dpi: 28 pt is 37 px, 12 pt 16 px, 8 pt 11 px, 7 pt 9 px (rounded).
    const Row rows[] = {
        { r.fontSmall, 12, FW_NORMAL },
        { r.fontBold, 14, FW_BOLD },
        { r.fontNormal, 14, FW_NORMAL },
        { HFONT(r.fontHuge), 37, FW_NORMAL },
        { HFONT(r.fontMedium), 16, FW_NORMAL },
        { HFONT(r.fontTiny), 11, FW_NORMAL },
        { HFONT(r.fontMini), 9, FW_NORMAL },
    };
    for (const Row& row : rows) {
        ASSERT_NE(row.font, nullptr);
        LOGFONTA logFont {};
        ASSERT_NE(GetObject(row.font, sizeof logFont, &logFont), 0);
        EXPECT_STREQ(logFont.lfFaceName, "Arial");
        EXPECT_EQ(std::abs(logFont.lfHeight), row.height);
        EXPECT_EQ(logFont.lfWeight, row.weight);
    }
    // Reading again replaces the fonts rather than leaking them.
    ASSERT_TRUE(r.ReadSettings());
    EXPECT_NE(r.fontSmall, nullptr);
}

} // namespace
