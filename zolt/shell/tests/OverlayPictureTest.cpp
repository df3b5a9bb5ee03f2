// The progress overlay, the properties box, the inclusion dialog, a poster's credits with a name
// label and the first run's name dialog, drawn from the generated artwork over a 640 by 480 16-bit
// screen as a person sees them. SHELL_PICTURES=<folder> keeps the pictures.

#include "ShellFixture.h"
#include "TemporaryDrive.h"

#include "zolt/shell/Dialog.h"
#include "zolt/shell/DialogKinds.h"
#include "zolt/shell/InclusionDialog.h"
#include "zolt/shell/NameLabel.h"
#include "zolt/shell/NoticeLines.h"
#include "zolt/shell/PosterInfo.h"
#include "zolt/shell/ProgressDialog.h"
#include "zolt/shell/PropertiesDialog.h"

#include "zolt/world/ResourceNames.h"

#include "fslib/tree/FileElement.h"

#include "rtzy/ZyDataStore.h"
#include "rtzy/testing/OffscreenSurface.h"

#include <filesystem>
#include <set>

namespace zolt::test {
namespace {

#ifdef ARTGEN_OUTPUT
const std::filesystem::path kOverlayArt = ARTGEN_OUTPUT;
#else
const std::filesystem::path kOverlayArt;
#endif

constexpr int kWidth = 640;
constexpr int kHeight = 480;

class OverlayPicture : public ShellTest {
protected:
    void SetUp() override
    {
        // The tests skip rather than fail when the generated artwork's folder is unset or its
        // Artwork store was never built.
        if (kOverlayArt.empty() || !std::filesystem::exists(kOverlayArt / "Zolt" / "Artwork.zybf"))
            GTEST_SKIP() << "the generated artwork is not built";
        ASSERT_TRUE(MakeScreen());
        ASSERT_TRUE(LoadArt());
        // The resourcer draws onto the primary surface while a test runs, and TearDown clears this
        // pointer before either surface is freed.
        TheResourcer().frontSurface = m_primary.get();
    }

    void TearDown() override
    {
        // Sprites and pictures are freed first, then the surfaces, and the display mode is
        // restored last.
        m_sprites.DeleteAll();
        m_dibs.DeleteAll();
        TheResourcer().frontSurface = nullptr;
        m_back.reset();
        m_primary.reset();
        if (m_directDraw)
            m_directDraw->RestoreDisplayMode();
    }

    // The program's screen: 640 by 480 in 16 bits, a primary surface with one back buffer.
    bool MakeScreen()
    {
        rtzy::test::FlipScreen screen;
        if (!rtzy::test::MakeFlipScreen(*m_directDraw, kWidth, kHeight, screen))
            return false;
        m_primary = std::move(screen.primary);
        m_back = std::move(screen.back);
        return true;
    }

    // The overlays' sheets and the check box picture, as the resources load them.
    bool LoadArt()
    {
        // Only these sheets are made into sprites; any other sheet either store lists is passed
        // over at the check below.
        static const std::set<std::string> kNeeded { "DialogButtons.bmp", "DialogGenericBack.bmp", "DialogProgressBack.bmp",
            "DialogProgressFilm.bmp", "DialogInclusionBack.bmp", "DialogInclusionType.bmp",
            "DialogInclusionDescription.bmp", "backgnd_tvk.bmp", "bckgnd_orvane.bmp", "prop_texture.bmp",
            "2dsign_c.bmp", "2dsign_l.bmp", "2dsign_r.bmp", "Wrk_2.bmp", "DialogSkillMode.bmp",
            "DialogSkillModeTypeIn.bmp", "DialogNewBmp.bmp", "DialogNewFiles.bmp", "DialogNewFolders.bmp",
            "DialogNewWri.bmp", "DialogNewBmpTypeIn.bmp", "DialogNewFilesTypeIn.bmp", "DialogNewFoldersTypeIn.bmp",
            "DialogNewWriTypeIn.bmp" };
        // Both stores are opened in turn, and any store that fails to open, or any needed sheet
        // that fails to load, fails the whole setup.
        for (const auto& [storeName, sheets] :
            { std::pair { "Artwork", ArtworkSprites() }, std::pair { "Artwork1", Artwork1Sprites() } }) {
            ZyDataStore store;
            if (store.Open((kOverlayArt / "Zolt" / storeName).string(), true) != 1)
                return false;
            for (const SpriteSheetName& sheet : sheets) {
                if (!kNeeded.contains(sheet.name))
                    continue;
                auto sprite = std::make_unique<rtzySprite>();
                if (!sprite->CreateFromBMP(*m_directDraw, store, sheet.name, sheet.frames, sheet.colourKey, false))
                    return false;
                m_sprites.AddTail(sprite.release());
            }
            // The const char* name is turned into a string so that == compares text, not
            // addresses; the inclusion dialog's check box picture is read from the Artwork store
            // only.
            if (std::string(storeName) == "Artwork") {
                auto check = std::make_unique<zoltDIB>();
                if (!check->LoadFromDataStore(store, "DialogInclusionCheck.bmp"))
                    return false;
                m_dibs.AddTail(check.release());
            }
            store.Close();
        }
        return true;
    }

    // A corridor's wall over its carpet, a doorway in between.
    static void Backdrop(rtzyDirectDrawSurface4& screen)
    {
        screen.FillRect(0xC8B48C, 0, 0, kWidth, 300);
        screen.FillRect(0x6E2832, 0, 300, kWidth, kHeight);
        screen.FillRect(0x5A3A1E, 60, 90, 160, 300);
    }

    void Keep(rtzyDirectDrawSurface4& screen, const char* name)
    {
        const std::string path = PictureFolder() + "/" + name;
        EXPECT_TRUE(SavePng(screen, path)) << path;
    }

    // How many pixels of a rectangle differ from the backdrop's colour there.
    static int Covered(rtzyDirectDrawSurface4& screen, int left, int top, int right, int bottom, std::uint32_t ground)
    {
        int covered = 0;
        // Masking drops the low bits of each channel, so a colour read back from the 16-bit screen
        // still matches the colour it was filled with.
        for (int y = top; y < bottom; y += 3)
            for (int x = left; x < right; x += 3)
                covered += (ColourAt(screen, x, y) & 0xF8FCF8) != (ground & 0xF8FCF8);
        return covered;
    }

    std::unique_ptr<rtzyDirectDrawSurface4> m_primary;
    std::unique_ptr<rtzyDirectDrawSurface4> m_back;
    // The drive is rooted in the fixture's temporary path, so files the tests make vanish with it.
    TemporaryDrive m_drive { m_temp.Path() };
    RecordingTarget m_owner;
};

// Covered samples every third pixel, so this 150 by 130 rectangle gives 50 columns by 44 rows,
// 2200 samples, and more than 1000 of them must differ from the wall colour.
TEST_F(OverlayPicture, ProgressOverWhatTheScreenShowed)
{
    Backdrop(*m_primary);
    zoltProgressDialog progress;
    ASSERT_TRUE(progress.Create());
    progress.SetPicture(zoltProgressDialog::kPictureCounting);
    progress.SetText("Counting Corridors");
    progress.SetPercent(60);
    progress.Update();
    Keep(*m_primary, "overlay-progress.png");
    EXPECT_GT(Covered(*m_primary, progress.X(), progress.Y(), progress.X() + 150, progress.Y() + 130, 0xC8B48C), 1000);
}

TEST_F(OverlayPicture, TheFirstRunNameDialog)
{
    zoltDialog dialog;
    // Create returns 1 when the dialog is made.
    ASSERT_EQ(dialog.Create(&m_owner, 22, DIALOG_SKILLMODE, -1, -1), 1);
    dialog.SetText("Ada Lovelace");
    Backdrop(*m_back);
    dialog.Draw(m_back.get(), 0, 0);
    Keep(*m_back, "overlay-skill-mode.png");
}

// The kinds whose words are part of their picture: none of them lies where the program puts the
// type-in line, which would hide it.
TEST_F(OverlayPicture, NoPictureHidesItsWordsUnderItsTypeInLine)
{
    // Only these five kinds are checked, each needing both its background and its type-in picture
    // among the loaded sprites.
    for (int kind : { DIALOG_SKILLMODE, DIALOG_NEWBMP, DIALOG_NEWFILE, DIALOG_NEWFOLDER, DIALOG_NEWWRI }) {
        const zoltDialogKindInfo* info = FindDialogKind(kind);
        ASSERT_NE(info, nullptr);
        rtzySprite* background = m_sprites.Find(info->background);
        rtzySprite* field = m_sprites.Find(info->fieldPicture);
        ASSERT_TRUE(background && field) << kind;
        // Clearing to black first leaves nothing from the previous kind under the next background.
        m_back->FillRect(0, 0, 0, kWidth, kHeight);
        background->m_currentFrame = 0;
        background->SetPosition(0, 0);
        background->Draw(*m_back, false);
        // The picture under the line (and a pixel around it) is of the card's one colour.
        const int left = info->fieldX - 1;
        const int top = info->fieldY - 1;
        const int right = info->fieldX + field->GetFrameWidth() + 1;
        const int bottom = info->fieldY + field->GetFrameHeight() + 1;
        // The card's colour is taken at the rectangle's top-left corner, and every other pixel
        // inside must match it exactly.
        const std::uint32_t card = ColourAt(*m_back, left, top);
        int marked = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                marked += ColourAt(*m_back, x, y) != card;
        EXPECT_EQ(marked, 0) << info->background;
    }
}

// The notice of a new file no room shows, in its own font on its picture: each line, the folder
// as this computer names it among them, ends inside the picture.
TEST_F(OverlayPicture, TheNoticeOfAFileNoRoomShowsFitsItsPicture)
{
    // Lines are measured with the same tiny font the notice is drawn in, so the widths are real
    // pixel widths on this computer.
    HDC measure = CreateCompatibleDC(nullptr);
    SelectObject(measure, Services().fontTiny);
    const zoltNoticeTextWidth width = [measure](std::string_view text) {
        SIZE size {};
        GetTextExtentPoint32A(measure, text.data(), int(text.size()), &size);
        return int(size.cx);
    };
    struct Case {
        const char* file;
        const char* picture;
    };
    const Case cases[] = {
        { "QUIB Users\\Anna\\sketch.zzz", "overlay-notice-not-shown.png" },
        { "Work\\Quarterly reports of the board\\Nineteen ninety-eight\\Final drafts\\An uncommonly long name for "
          "a file of notes.zzz",
            "overlay-notice-not-shown-long.png" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The file is made on the temporary drive before its notice is built, so the folder in the
        // notice exists.
        m_drive.MakeFile(c.file);
        // The drive is named C:, and the file's path is given from it.
        const auto lines = RoomNotShownLines(std::string("C:\\") + c.file, width);
        zoltDialog notice;
        ASSERT_EQ(notice.Create(&m_owner, 0, DIALOG_GENERIC, -1, -1, lines[0].c_str(), lines[1].c_str(), lines[2].c_str(),
                      lines[3].c_str()),
            1);
        Backdrop(*m_back);
        notice.Draw(m_back.get(), 0, 0);
        Keep(*m_back, c.picture);
        // A line starts 60 pixels into the notice, so its right end may reach no further than the
        // generic background picture's right edge.
        const int textRight = notice.X() + m_sprites.Find("DialogGenericBack.bmp")->GetFrameWidth();
        for (const std::string& line : lines)
            EXPECT_LE(notice.X() + 60 + width(line), textRight) << line;
    }
    DeleteDC(measure);
}

TEST_F(OverlayPicture, PropertiesOfAFile)
{
    // The file is given a size of 23456 so the properties box has a size to show.
    m_drive.MakeFile("My Documents\\Holiday letter.txt", 23456);
    CFileElement* file = m_drive.Find("C:\\My Documents\\Holiday letter.txt");
    ASSERT_NE(file, nullptr);
    zoltPropertiesDialog box;
    ASSERT_TRUE(box.Create(&m_owner, file));
    Backdrop(*m_back);
    box.Draw(m_back.get(), 0, 0);
    Keep(*m_back, "overlay-properties.png");
    // This 150 by 60 strip yields 50 by 20, 1000 samples, and at least half must be covered by the
    // box.
    EXPECT_GT(Covered(*m_back, box.X(), box.Y(), box.X() + 150, box.Y() + 60, 0xC8B48C), 500);
}

TEST_F(OverlayPicture, InclusionDialogAsThePanelOpensIt)
{
    // Building the drive's root gives the inclusion dialog a tree to list.
    m_drive.Root();
    zoltInclusionDialog dialog;
    ASSERT_EQ(dialog.Create(&m_owner, 32, 120), 1);
    // Scrolled part of a row, so the cut rows show.
    for (int i = 0; i < 5; ++i)
        dialog.LButtonDown(32 + 290, 120 + 140, 0, 0);
    Backdrop(*m_back);
    dialog.Draw(m_back.get(), 0, 0);
    Keep(*m_back, "overlay-inclusion.png");
    // The dialog's 290 by 300 area gives 97 by 100, 9700 samples, of which more than 3000 must be
    // covered.
    EXPECT_GT(Covered(*m_back, 32, 120, 32 + 290, 120 + 300, 0xC8B48C), 3000);
}

TEST_F(OverlayPicture, PosterCreditsAndANameLabel)
{
    m_drive.MakeFile("My Documents\\Holiday letter.txt");
    CFileElement* file = m_drive.Find("C:\\My Documents\\Holiday letter.txt");
    ASSERT_NE(file, nullptr);
    Backdrop(*m_back);
    zoltPosterInfo plain;
    ASSERT_TRUE(plain.Create(&m_owner, "pic_l7.bmp"));
    plain.Draw(m_back.get(), 0, 0);
    zoltNameLabel label;
    // The label is given the file's key and placed at (420, 60), the corner of the strip checked
    // below.
    ASSERT_TRUE(label.Create(&m_owner, file->GetKey(), 420, 60));
    label.Draw(m_back.get(), 0, 0);
    Keep(*m_back, "overlay-poster.png");
    // A 60 by 10 strip gives 20 by 4, 80 samples, and the label must cover more than 10 of them.
    EXPECT_GT(Covered(*m_back, 420, 60, 480, 70, 0xC8B48C), 10);

    // The backdrop is redrawn so the second poster's picture holds nothing of the first one or the
    // label.
    Backdrop(*m_back);
    zoltPosterInfo special;
    ASSERT_TRUE(special.Create(&m_owner, "pic_p5.bmp"));
    special.Draw(m_back.get(), 0, 0);
    Keep(*m_back, "overlay-poster-special.png");
}

}
}
