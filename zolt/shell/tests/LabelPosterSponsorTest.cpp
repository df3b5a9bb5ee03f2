/*
 * Tests three short-lived overlays: a name label over a file element, a credits card for a wall
 * picture, and a sponsor picture read from an artwork store. The fixture adds the label's three
 * sign pictures and the two poster cards, and gives the resourcer a 640x480 front surface that the
 * overlays are expected to centre on. TickAt sets the fake clock to kStart plus an offset and
 * moves the pointer with SetCursorPos before each Tick, so timing is checked in milliseconds from
 * creation and pointer position. Each overlay reports closing to the RecordingTarget owner.
 */
#include "ShellFixture.h"
#include "TemporaryDrive.h"

#include "zolt/shell/NameLabel.h"
#include "zolt/shell/PosterInfo.h"
#include "zolt/shell/SponsorPicture.h"

#include "zolt/world/WallPicture.h"

#include "fslib/tree/FileElement.h"

#include "platform/display/Input.h"
#include "platform/gdi/Text.h"

#include <filesystem>
#include <map>
#include <strings.h>

namespace zolt::test {
namespace {

#ifdef ARTGEN_OUTPUT
// Set by the build when artwork is generated; left empty, the sponsor test skips the part that
// needs the store.
const std::filesystem::path kSponsorArt = ARTGEN_OUTPUT;
#else
const std::filesystem::path kSponsorArt;
#endif

// Three distinct colours let the label test find where the left, centre and right sign pieces
// start and end.
constexpr std::uint32_t kLeftColour = 0x2040C0;
constexpr std::uint32_t kCentreColour = 0xF0E0B0;
constexpr std::uint32_t kRightColour = 0x40C020;

class Overlays : public ShellTest {
protected:
    Overlays()
    {
        AddSprite("2dsign_l.bmp", 6, 16, 1, kLeftColour, {}, 0xFF0000);
        AddSprite("2dsign_c.bmp", 1, 16, 1, kCentreColour, {}, 0x000000);
        AddSprite("2dsign_r.bmp", 6, 16, 1, kRightColour, {}, 0xFF0000);
        AddSprite(zoltPosterInfo::kCard, 260, 280, 1, 0xE8DEC4, {}, 0x000000);
        AddSprite(zoltPosterInfo::kSpecialCard, 260, 280, 1, 0x1A3A4A, {}, 0x000000);
        m_front = MakeSurface(640, 480);
        // With this surface, a 260x280 poster card is expected at (320 - 130, 240 - 140) = (190,
        // 100).
        TheResourcer().frontSurface = m_front.get();
        SetCursorPos(0, 0);
    }

    // Ticks once at that many ms after the start, with the pointer at (x, y).
    void TickAt(zoltControl& overlay, std::uint32_t ms, int x = 0, int y = 0)
    {
        m_clock.Set(kStart + ms);
        SetCursorPos(x, y);
        overlay.Tick();
    }

    // The tests' notion of start time; each TickAt offset is added to it.
    static constexpr std::uint32_t kStart = 100000;
    std::unique_ptr<rtzyDirectDrawSurface4> m_front;
    TemporaryDrive m_drive { m_temp.Path() };
    RecordingTarget m_owner;
};

// Measures the text with the given font in a memory DC; the label test expects the centre count to
// be this width plus 2.
int TextWidth(HFONT font, const char* text)
{
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, font);
    SIZE extent {};
    GetTextExtentPoint32A(dc, text, int(std::strlen(text)), &extent);
    DeleteDC(dc);
    return extent.cx;
}

TEST_F(Overlays, LabelNamesTheElementAndStretchesOverIt)
{
    m_drive.MakeFile("Work\\Holiday letters.txt");
    CFileElement* file = m_drive.Find("C:\\Work\\Holiday letters.txt");
    ASSERT_NE(file, nullptr);
    zoltNameLabel label;
    ASSERT_TRUE(label.Create(&m_owner, file->GetKey(), 100, 200));
    EXPECT_EQ(label.Name(), "Holiday letters.txt");
    const int width = TextWidth(Services().fontTiny, "Holiday letters.txt");
    EXPECT_EQ(label.CentreCount(), width + 2);

    auto screen = MakeSurface(640, 480);
    label.Draw(screen.get(), 0, 0);
    // The left piece is 6 wide, so the centre begins at x 106; row 214 lies inside the 16-high
    // sign placed at y 200.
    const int start = 100 + 6;
    EXPECT_EQ(ColourAt(*screen, 101, 214), kLeftColour);
    EXPECT_EQ(ColourAt(*screen, start, 214), kCentreColour);
    EXPECT_EQ(ColourAt(*screen, start + label.CentreCount() - 1, 214), kCentreColour);
    EXPECT_EQ(ColourAt(*screen, start + label.CentreCount(), 214), kRightColour);
    // Six pixels past the right piece's start, the surface is still its untouched black.
    EXPECT_EQ(ColourAt(*screen, start + label.CentreCount() + 6, 214), 0u);
    // Counts black pixels where the name is drawn; more than 10 is taken as the name being there.
    int ink = 0;
    for (int x = 102; x < 102 + width; ++x)
        for (int y = 202; y < 214; ++y)
            ink += ColourAt(*screen, x, y) == 0u;
    EXPECT_GT(ink, 10) << "the name in black";

    // A key with no element still lets Create succeed, and the label then shows "INTERNAL ERROR".
    zoltNameLabel unknown;
    ASSERT_TRUE(unknown.Create(&m_owner, 987654, 0, 0));
    EXPECT_EQ(unknown.Name(), "INTERNAL ERROR");
}

// The label sends no message before 5000 ms, then sends one close on each tick; it never takes a
// hit or a click.
TEST_F(Overlays, LabelAsksToGoAfterFiveSecondsOnEveryTickAndTakesNoClick)
{
    m_clock.Set(kStart);
    zoltNameLabel label;
    ASSERT_TRUE(label.Create(&m_owner, -1, 100, 100));
    TickAt(label, 4999, 110, 105);
    EXPECT_TRUE(m_owner.received.empty());
    EXPECT_FALSE(label.HitTest(110, 105, 0, 0));
    EXPECT_FALSE(label.OnLButtonDown(0, 110, 105, 0, 0));
    TickAt(label, 5000);
    TickAt(label, 5016);
    const Received close { CMDMSG_CLOSE_LABEL, CMDDATA_LABEL_DONE, &label };
    EXPECT_EQ(m_owner.received, (std::vector<Received> { close, close }));

    // Without its pictures it draws nothing and asks to go at once.
    rtzySprite* centre = m_sprites.Find("2dsign_c.bmp");
    m_sprites.Remove(centre);
    delete centre;
    zoltNameLabel broken;
    // Without the centre sprite Create fails, and the first tick already asks to close.
    EXPECT_FALSE(broken.Create(&m_owner, -1, 100, 100));
    m_owner.received.clear();
    TickAt(broken, 5100);
    EXPECT_EQ(m_owner.received, (std::vector<Received> { { CMDMSG_CLOSE_LABEL, CMDDATA_LABEL_DONE, &broken } }));
}

// Every row's four texts are non-empty and the three lower ones fit 260 - 26 = 234 pixels. Each
// wall picture name has exactly one row, and the table has no extra rows.
TEST_F(Overlays, PosterTableCoversEveryWallPictureOnce)
{
    std::map<std::string, int> rows;
    for (const zoltPosterCredits& row : PosterTable()) {
        std::string name = row.picture;
        // Names are lowercased before counting so two spellings cannot become two keys; the lookup
        // then uses TextureName as it stands.
        for (char& c : name)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        ++rows[name];
        for (const char* text : { row.publisher, row.catalogue, row.title, row.credit })
            EXPECT_NE(*text, '\0') << name;
        // Every line fits the card (260 wide, the lower lines 13 in from its left edge).
        for (const char* text : { row.catalogue, row.title, row.credit })
            EXPECT_LE(TextWidth(Services().fontTiny, text), 260 - 2 * 13) << text;
    }
    std::size_t pictures = 0;
    for (bool portrait : { false, true }) {
        const int count = portrait ? zoltWallPicture::kPortraitCount : zoltWallPicture::kLandscapeCount;
        for (int n = 0; n < count; ++n, ++pictures)
            EXPECT_EQ(rows[zoltWallPicture::TextureName(portrait, n)], 1) << zoltWallPicture::TextureName(portrait, n);
    }
    EXPECT_EQ(PosterTable().size(), pictures);
    EXPECT_EQ(rows.size(), pictures);
}

TEST_F(Overlays, PosterFindsItsRowIgnoringCaseWithThePublishersLayout)
{
    struct Case {
        const char* request;
        bool special;
        std::array<int, 3> offsets;
        std::uint32_t cardColour;
    };
    // Each case checks whether the row has the special publisher, the card colour chosen from
    // that, and the three line offsets.
    const Case cases[] = {
        { "PIC_P18.BMP", true, { 158, 184, 224 }, 0x1A3A4A },
        { "pic_L1.bmp", false, { 224, 243, 261 }, 0xE8DEC4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        zoltPosterInfo poster;
        ASSERT_TRUE(poster.Create(&m_owner, c.request));
        ASSERT_NE(poster.Row(), nullptr);
        EXPECT_EQ(strcasecmp(poster.Row()->picture, c.request), 0);
        EXPECT_EQ(strcasecmp(poster.Row()->publisher, kSpecialPublisher) == 0, c.special);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(poster.LineOffset(i), c.offsets[std::size_t(i)]);
        EXPECT_EQ(poster.X(), 320 - 130);
        EXPECT_EQ(poster.Y(), 240 - 140);
        auto screen = MakeSurface(640, 480);
        poster.Draw(screen.get(), 0, 0);
        EXPECT_EQ(ColourAt(*screen, poster.X() + 2, poster.Y() + 2), c.cardColour);
    }
    zoltPosterInfo none;
    // A picture with no row makes Create fail; the overlay then takes no hit and closes on its
    // first tick.
    EXPECT_FALSE(none.Create(&m_owner, "pic_l13.bmp"));
    EXPECT_FALSE(none.HitTest(320, 240, 0, 0));
    none.Tick();
    EXPECT_EQ(m_owner.received, (std::vector<Received> { { CMDMSG_CLOSE_POSTERINFO, CMDDATA_POSTERINFO_DONE, &none } }));
}

TEST_F(Overlays, PosterStaysWhilePointedAtAndGoesAtAClick)
{
    m_clock.Set(kStart);
    zoltPosterInfo poster;
    ASSERT_TRUE(poster.Create(&m_owner, "pic_l5.bmp"));
    const int onX = poster.X() + 100;
    const int onY = poster.Y() + 100;
    const Received close { CMDMSG_CLOSE_POSTERINFO, CMDDATA_POSTERINFO_DONE, &poster };

    // Traced times: 2999 no close; pointer on the card at 3000 and 4000; pointer off at 5999 and
    // still no close; closes at 6000 and again on the next tick.
    TickAt(poster, 2999);
    EXPECT_TRUE(m_owner.received.empty());
    TickAt(poster, 3000, onX, onY); // resting on it when its time comes
    TickAt(poster, 4000, onX, onY); // still there at 4000
    TickAt(poster, 5999); // gone from it since
    EXPECT_TRUE(m_owner.received.empty());
    TickAt(poster, 6000);
    TickAt(poster, 6020);
    EXPECT_EQ(m_owner.received, (std::vector<Received> { close, close }));

    m_owner.received.clear();
    zoltPosterInfo clicked;
    ASSERT_TRUE(clicked.Create(&m_owner, "pic_l5.bmp"));
    // One pixel left of the card is not taken and sends nothing.
    EXPECT_FALSE(clicked.OnLButtonDown(0, clicked.X() - 1, clicked.Y(), 0, 0));
    EXPECT_TRUE(m_owner.received.empty());
    // The card's far corner at X + 260, Y + 280 still counts as a hit, and the click closes the
    // card.
    EXPECT_TRUE(clicked.OnLButtonDown(0, clicked.X() + 260, clicked.Y() + 280, 0, 0)); // far corner, included
    EXPECT_EQ(m_owner.received,
        (std::vector<Received> { { CMDMSG_CLOSE_POSTERINFO, CMDDATA_POSTERINFO_DONE, &clicked } }));
}

TEST_F(Overlays, SponsorPictureIsReadFromTheStoreOnceAndClosesLikeThePoster)
{
    // Indices -1 and 5 are refused before any store is read.
    for (int index : { -1, 5 }) {
        zoltSponsorPicture outside;
        EXPECT_FALSE(outside.Create(&m_owner, index)) << index;
    }
    zoltSponsorPicture noStore;
    EXPECT_FALSE(noStore.Create(&m_owner, 0)) << "no store in the program's folder";

    if (kSponsorArt.empty() || !std::filesystem::exists(kSponsorArt / "Zolt" / "Artwork.zybf"))
        GTEST_SKIP() << "the generated artwork is not built";
    // The store files are copied into the program folder on the temporary drive, where Create
    // looks for them.
    const std::filesystem::path folder = m_temp.Path() / "C" / "Program Files" / "Tarvik" / "Zolt";
    for (const char* file : { "Artwork.zybf", "Artwork.idx" })
        std::filesystem::copy_file(kSponsorArt / "Zolt" / file, folder / file);

    m_clock.Set(kStart);
    zoltSponsorPicture first;
    ASSERT_TRUE(first.Create(&m_owner, 2));
    // Index 2 is expected to load the sprite named "sponsor3.bmp" into the sprite list.
    rtzySprite* loaded = m_sprites.Find("sponsor3.bmp");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(first.X(), 320 - loaded->GetFrameWidth() / 2);
    EXPECT_EQ(first.Y(), 240 - loaded->GetFrameHeight() / 2);

    // The second one finds it in the sprite list: the store is not needed any more.
    for (const char* file : { "Artwork.zybf", "Artwork.idx" })
        std::filesystem::remove(folder / file);
    zoltSponsorPicture second;
    ASSERT_TRUE(second.Create(&m_owner, 2));
    int copies = 0;
    // Walks the whole sprite list to confirm the second Create reused the sprite rather than
    // adding a copy.
    for (POSITION pos = m_sprites.GetHeadPosition(); pos != nullptr;)
        copies += static_cast<rtzySprite*>(m_sprites.GetNext(pos))->GetName() == "sponsor3.bmp";
    EXPECT_EQ(copies, 1);
    zoltSponsorPicture other;
    // Index 3 was never loaded, so with the store removed its Create fails.
    EXPECT_FALSE(other.Create(&m_owner, 3)) << "not loaded before, and the store is gone";

    const Received close { CMDMSG_CLOSE_SPONSOR, CMDDATA_SPONSOR_DONE, &first };
    // Pointer on the picture at 4999, then off; no close at 6998, one close at 6999, which is 2000
    // ms after the last tick with the pointer on it.
    TickAt(first, 4999);
    TickAt(first, 4999, first.X() + 10, first.Y() + 10);
    TickAt(first, 6998);
    EXPECT_TRUE(m_owner.received.empty());
    TickAt(first, 6999);
    EXPECT_EQ(m_owner.received, (std::vector<Received> { close }));
    // A click inside the second picture is taken and closes it at once.
    EXPECT_TRUE(second.OnLButtonDown(0, second.X() + 5, second.Y() + 5, 0, 0));
    EXPECT_EQ(m_owner.received.back(), (Received { CMDMSG_CLOSE_SPONSOR, CMDDATA_SPONSOR_DONE, &second }));
}

}
}
