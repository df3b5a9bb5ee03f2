/*
 * Tests for the progress overlay and the properties box on a headless screen. The ProgressOverlay
 * fixture adds a backing, a five-frame film and a keyed worker sheet, and makes a 640×480 front
 * surface that the overlay draws onto. Its tests set percents, advance the fake clock, call
 * Update, and check draw counts, worker positions and pixels. The property tests first check the
 * text FormatLines builds. They then build a PropertiesBox for a file on a temporary drive and
 * check its layout, click handling, delayed OK message, log line and drawing.
 */
#include "ShellFixture.h"
#include "TemporaryDrive.h"

#include "zolt/shell/ProgressDialog.h"
#include "zolt/shell/PropertiesDialog.h"

#include "suite/host/ProgramLibraryHost.h"

#include "zolt/world/LibraryServices.h"
#include "zolt/world/SpriteButton.h"

#include "fslib/tree/FileElement.h"

#include <fstream>
#include <sstream>

namespace zolt::test {
namespace {

// The backing is centred on the 640×480 screen, so X is 320-90=230 and Y is 240-75=165. Its width
// is also the worker's full walk at 100%.
constexpr int kBackWidth = 180;
constexpr int kBackHeight = 150;
// The film's five pictures, told apart by colour.
constexpr std::uint32_t kFilmColours[] = { 0x101010, 0x204080, 0x40A040, 0xA04040, 0x8040A0 };
// This is the colour of the worker's column, RGB(0,0xC0,0xC0).
constexpr std::uint32_t kWorkerColour = 0x00C0C0;

class ProgressOverlay : public ShellTest {
protected:
    ProgressOverlay()
    {
        AddSprite("DialogProgressBack.bmp", kBackWidth, kBackHeight, 1, 0x706050);
        AddSprite("DialogProgressFilm.bmp", 60, 24, 5, 0, [](HDC dc, int frame, const RECT& area) {
            // Each frame is filled whole. The shifts unpack 0xRRGGBB into RGB().
            const std::uint32_t c = kFilmColours[frame];
            HBRUSH brush = CreateSolidBrush(RGB(c >> 16, (c >> 8) & 0xFF, c & 0xFF));
            FillRect(dc, &area, brush);
            DeleteObject(brush);
        });
        // A worker 20 wide: keyed red around a 4-pixel column in its middle.
        AddSprite(
            "Wrk_2.bmp", 20, 30, 6, 0xFF0000,
            [](HDC dc, int, const RECT& area) {
                // Columns 8 to 11 of the 20-wide frame are painted. The rest keeps the red fill,
                // which is also the colour key, so it is not drawn.
                const RECT column { area.left + 8, area.top, area.left + 12, area.bottom };
                HBRUSH brush = CreateSolidBrush(RGB(0, 0xC0, 0xC0));
                FillRect(dc, &column, brush);
                DeleteObject(brush);
            },
            0xFF0000);
        m_front = MakeSurface(640, 480);
        // The overlay draws onto this surface. The base fixture's destructor clears the pointer
        // again.
        TheResourcer().frontSurface = m_front.get();
    }

    std::unique_ptr<rtzyDirectDrawSurface4> m_front;
};

TEST_F(ProgressOverlay, WorkerWalksOnePixelPerDrawingAndUpdatesWaitFortyMilliseconds)
{
    zoltProgressDialog progress;
    ASSERT_TRUE(progress.Create());
    EXPECT_EQ(progress.X(), 320 - kBackWidth / 2);
    EXPECT_EQ(progress.Y(), 240 - kBackHeight / 2);

    struct Step {
        const char* what;
        int percent;
        std::uint32_t advance; // ms before the update
        int draws; // pictures copied to the screen by the update
        int worker;
    };
    // Worker x is percent of 180: 10%→18, 50%→90, 25%→45, -10%→-18. An update draws the backing
    // once plus once per pixel walked forward. From 0 to 18 that is 1+18, and from 90 to 180 it is
    // 1+90. A backward move is a single drawing. Percent() keeps -10 and caps 150 at 100.
    const Step steps[] = {
        { "first update draws at once", 10, 0, 1 + 18, 18 },
        { "within 40 ms nothing is drawn", 50, 39, 0, 18 },
        { "at 40 ms the worker walks to 50%", 50, 1, 1 + 72, 90 },
        { "150 acts as 100: the right edge", 150, 40, 1 + 90, kBackWidth },
        { "a lower percent jumps back in one drawing", 25, 40, 1, 45 },
        { "a negative percent is kept and jumps back", -10, 40, 1, -18 },
        { "0 puts the worker at the left edge", 0, 40, 1, 0 },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        progress.SetPercent(step.percent);
        // The clock moves before Update. After 39 ms the 40 ms gap since the last drawing is not
        // yet reached, and the next 1 ms reaches it.
        m_clock.Advance(step.advance);
        const int before = progress.DrawCount();
        progress.Update();
        EXPECT_EQ(progress.DrawCount() - before, step.draws);
        EXPECT_EQ(progress.WorkerX(), step.worker);
        EXPECT_EQ(progress.Percent(), std::min(step.percent, 100));
    }
}

TEST_F(ProgressOverlay, DrawsFilmWorkerAndCaptionOntoTheFrontSurface)
{
    zoltProgressDialog progress;
    ASSERT_TRUE(progress.Create());
    progress.SetPicture(zoltProgressDialog::kPictureCounting);
    progress.SetText("Counting Corridors");
    progress.SetPercent(50);
    progress.Update();
    const int x = progress.X();
    const int y = progress.Y();
    // The corner shows the backing, and (7,22) shows the film frame chosen by SetPicture.
    EXPECT_EQ(ColourAt(*m_front, x + 1, y + 1), 0x706050u);
    EXPECT_EQ(ColourAt(*m_front, x + 7, y + 22), kFilmColours[3]);
    // The worker's column centred on 90, its keyed sides showing the background.
    EXPECT_EQ(ColourAt(*m_front, x + 90, y + 60), kWorkerColour);
    // Worker x 90 puts the 20-wide frame at 80..99. That places x+83 in its keyed red part, where
    // the backing shows through.
    EXPECT_EQ(ColourAt(*m_front, x + 83, y + 60), 0x706050u);
    int yellow = 0;
    // The last 12 rows of the 150-high backing are where the caption goes.
    for (int px = x; px < x + 200; ++px)
        for (int py = y + 138; py < y + 150; ++py)
            yellow += ColourAt(*m_front, px, py) == 0xFFFF00u;
    EXPECT_GT(yellow, 10) << "the caption in yellow on its row";
}

TEST_F(ProgressOverlay, TheLibrarysLongJobDrivesIt)
{
    // The job's overlay comes from the factory, and its cancel check always answers false.
    CProgressDlg job([] { return std::make_unique<zoltProgressDialog>(); }, [] { return false; });
    ASSERT_EQ(job.Create(nullptr), 1);
    job.SetWindowText("Counting folders");
    job.SetRange(0, 200);
    // 100 of the range 0..200 is 50%. That gives worker 90 and 1+90 drawings on the first update.
    job.SetPos(100);
    EXPECT_EQ(job.IsCancelled(), 0);
    const auto& progress = static_cast<const zoltProgressDialog&>(*job.Overlay());
    EXPECT_EQ(progress.Percent(), 50);
    EXPECT_EQ(progress.WorkerX(), kBackWidth / 2);
    EXPECT_EQ(progress.DrawCount(), 1 + kBackWidth / 2);
    EXPECT_EQ(ColourAt(*m_front, progress.X() + 7, progress.Y() + 22), kFilmColours[zoltProgressDialog::kPictureCounting]);
}

TEST_F(ProgressOverlay, MissingPictureFailsAndDrawsNothing)
{
    // Without the worker sheet Create fails. Later Update and Draw calls then draw nothing, and
    // the screen keeps the 0 fill MakeSurface gave it.
    rtzySprite* worker = m_sprites.Find("Wrk_2.bmp");
    m_sprites.Remove(worker);
    delete worker;
    zoltProgressDialog progress;
    EXPECT_FALSE(progress.Create());
    progress.SetPercent(60);
    progress.Update();
    progress.Draw();
    EXPECT_EQ(progress.DrawCount(), 0);
    EXPECT_EQ(ColourAt(*m_front, 320, 240), 0u);
}

TEST(PropertyLines, NamesLocationsSizesAndDate)
{
    struct Case {
        const char* name;
        ULONGLONG size;
        const char* path;
        std::array<const char*, 3> lines;
    };
    // Names longer than 10 characters and paths longer than 14 are cut and get "...". Sizes below
    // 1000 are shown in bytes. Larger sizes use kb of 1024 (999999→976.6kb) with one decimal, and
    // from 1000000 Mb of 1048576 (→1.0Mb). The time's last 8 characters are dropped, leaving the
    // date and a space.
    const Case cases[] = {
        { "abcdefghij", 999, "C:\\Work\\ab.txt",
            { "File abcdefghij - (999 bytes)", "Location : C:\\Work\\ab.txt", "Date : Tue, Mar 07, 2000 " } },
        { "abcdefghijk", 1000, "C:\\Work\\abc.txt",
            { "File abcdefghij... - (1.0kb)", "Location : C:\\Work\\abc.tx...", "Date : Tue, Mar 07, 2000 " } },
        { "a", 1000000, "C:\\",
            { "File a - (1.0Mb)", "Location : C:\\", "Date : Tue, Mar 07, 2000 " } },
        { "b", 999999, "C:\\", { "File b - (976.6kb)", "Location : C:\\", "Date : Tue, Mar 07, 2000 " } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto lines = zoltPropertiesDialog::FormatLines(c.name, c.size, c.path, "Tue, Mar 07, 2000 09:05:00");
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(lines[i], c.lines[i]);
    }
}

class PropertiesBox : public ShellTest {
protected:
    PropertiesBox()
    {
        // The 220×100 texture centres the box at (210,190).
        AddDialogArt();
        AddSprite("prop_texture.bmp", 220, 100, 1, 0xE8DEC4);
    }

    TemporaryDrive m_drive { m_temp.Path() };
    RecordingTarget m_owner;
};

TEST_F(PropertiesBox, ShowsARealFileAndAnswersOk)
{
    m_drive.MakeFile("Work\\Letter.txt", 1000);
    CFileElement* file = m_drive.Find("C:\\Work\\Letter.txt");
    ASSERT_NE(file, nullptr);
    zoltPropertiesDialog box;
    ASSERT_TRUE(box.Create(&m_owner, file));
    EXPECT_EQ(box.X(), 320 - 110);
    EXPECT_EQ(box.Y(), 240 - 50);
    EXPECT_EQ(box.Line(0), "File Letter.txt - (1.0kb)");
    EXPECT_EQ(box.Line(1), "Location : C:\\Work\\Letter...");
    const std::string created = file->GetCreationTimeText().c_str();
    EXPECT_EQ(box.Line(2), "Date : " + created.substr(0, created.size() - 8));

    // A click on the picture beside the button falls through; OK answers a quarter second later.
    EXPECT_FALSE(box.OnLButtonDown(0, box.X() + 5, box.Y() + 5, 0, 0));
    EXPECT_TRUE(box.HitTest(box.X() + 5, box.Y() + 5, 0, 0));
    ASSERT_TRUE(box.OnLButtonDown(0, box.X() + 75, box.Y() + 75, 0, 0));
    box.Tick();
    EXPECT_TRUE(m_owner.received.empty());
    m_clock.Advance(zoltSpriteButton::kDelay);
    box.Tick();
    ASSERT_EQ(m_owner.received.size(), 1u);
    EXPECT_EQ(m_owner.received[0], (Received { CMDMSG_DLG_PROPERTIES, CMDDATA_OK, MsgObject(&box) }));

    // The log is read in binary so its \r\n line ends survive for the search.
    std::ifstream log(m_temp.Path() / "zolt.log", std::ios::binary);
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_NE(text.str().find("\r\nzoltPropertiesDialog::Create --- doing properties for Letter.txt"),
        std::string::npos);

    auto screen = MakeSurface(640, 480);
    box.Draw(screen.get(), 0, 0);
    EXPECT_EQ(ColourAt(*screen, box.X() + 2, box.Y() + 2), 0xE8DEC4u);
    int dark = 0;
    // Row 30 between x+54 and x+150 is where the first line is drawn.
    for (int px = box.X() + 54; px < box.X() + 150; ++px)
        dark += ColourAt(*screen, px, box.Y() + 30) < 0x404040u;
    EXPECT_GT(dark, 3) << "the first line in black";
}

TEST_F(PropertiesBox, ShowsTheFilesIconByType)
{
    // The suite's host services give the library the shell's icons by type.
    suite::ProgramLibraryHost host;
    // The host stays installed only for this test's scope.
    fslib::ScopedLibraryHost installed(host);
    m_drive.MakeFile("Work\\Letter.txt", 1000);
    CFileElement* file = m_drive.Find("C:\\Work\\Letter.txt");
    ASSERT_NE(file, nullptr);
    zoltPropertiesDialog box;
    ASSERT_TRUE(box.Create(&m_owner, file));
    auto screen = MakeSurface(640, 480);
    box.Draw(screen.get(), 0, 0);
    // The small icon stands 36 pixels in from the box's right edge (220 wide), 8 down.
    int drawn = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            drawn += ColourAt(*screen, box.X() + 220 - 36 + x, box.Y() + 8 + y) != 0xE8DEC4u;
    EXPECT_GT(drawn, 40);
}

TEST_F(PropertiesBox, UnbuiltBoxTakesNoClickAndAnswersAtItsFirstTick)
{
    rtzySprite* picture = m_sprites.Find("prop_texture.bmp");
    m_sprites.Remove(picture);
    delete picture;
    m_drive.MakeFile("Work\\a.txt");
    zoltPropertiesDialog box;
    EXPECT_FALSE(box.Create(&m_owner, m_drive.Find("C:\\Work\\a.txt")));
    // A box whose Create failed neither hits nor takes clicks.
    EXPECT_FALSE(box.HitTest(320, 240, 0, 0));
    EXPECT_FALSE(box.OnLButtonDown(0, 320, 240, 0, 0));
    // Two ticks but one message: the failed box sends OK at its first tick and only once.
    box.Tick();
    box.Tick();
    EXPECT_EQ(m_owner.received, (std::vector<Received> { { CMDMSG_DLG_PROPERTIES, CMDDATA_OK, MsgObject(&box) } }));
}

}
}
