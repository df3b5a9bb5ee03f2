// The generated art against what the programs look up: every sheet, picture and sound by the
// name, frame count, colour key, size and format the programs use.
#include "tools/artgen/Art2d.h"
#include "tools/artgen/DialogWords.h"

#include "rtzy/ZyDataStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

std::filesystem::path const kArt = ARTGEN_OUTPUT;

using Rgb = std::uint32_t;
constexpr Rgb kRed = 0xFF0000, kBlue = 0x0000FF, kBlack = 0, kGrey = 0xB7BBB7, kDarkGrey = 0x636363, kWhite = 0xFFFFFF;

struct Picture {
    int width { 0 };
    int height { 0 };
    std::vector<Rgb> pixels; // top row first
    Rgb At(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

std::uint32_t Le32(std::uint8_t const* p)
{
    return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t Le16(std::uint8_t const* p)
{
    return std::uint16_t(p[0] | p[1] << 8);
}

// A 24-bit bottom-up packed DIB (the generator writes no other kind).
std::optional<Picture> DecodeDib(std::vector<std::uint8_t> const& dib)
{
    if (dib.size() < 40 || Le32(dib.data()) != 40 || Le16(dib.data() + 14) != 24)
        return std::nullopt;
    Picture p;
    p.width = int(Le32(dib.data() + 4));
    p.height = int(Le32(dib.data() + 8));
    std::size_t const stride = (std::size_t(p.width) * 3 + 3) & ~std::size_t(3);
    if (p.width <= 0 || p.height <= 0 || dib.size() < 40 + stride * std::size_t(p.height))
        return std::nullopt;
    p.pixels.resize(std::size_t(p.width) * std::size_t(p.height));
    for (int y = 0; y < p.height; ++y) {
        std::uint8_t const* row = dib.data() + 40 + stride * std::size_t(p.height - 1 - y);
        for (int x = 0; x < p.width; ++x)
            p.pixels[std::size_t(y) * std::size_t(p.width) + std::size_t(x)] = Rgb(row[3 * x + 2]) << 16 | Rgb(row[3 * x + 1]) << 8 | row[3 * x];
    }
    return p;
}

std::uint32_t As565(Rgb c)
{
    return (c >> 19 & 31) << 11 | (c >> 10 & 63) << 5 | (c >> 3 & 31);
}

class Stores {
public:
    Stores()
    {
        for (char const* name : { "Artwork", "Artwork1", "Sounds" })
            m_open[name] = m_stores[name].Open((kArt / "Zolt" / name).string(), true) == 1;
    }
    ~Stores()
    {
        for (auto& [name, store] : m_stores)
            if (m_open[name])
                store.Close();
    }
    bool IsOpen(std::string const& store) { return m_open[store]; }
    // The record a program reads for a name (cut at its first "." and lower-cased).
    std::optional<std::vector<std::uint8_t>> Record(std::string const& store, std::string name)
    {
        name = name.substr(0, name.find('.'));
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        std::uint8_t* data = nullptr;
        std::size_t size = 0;
        if (!m_open[store] || m_stores[store].Get(name, data, size) != 0)
            return std::nullopt;
        std::vector<std::uint8_t> bytes(data, data + size);
        m_stores[store].Free(data);
        return bytes;
    }
    std::optional<Picture> Sheet(std::string const& store, std::string const& name)
    {
        auto const bytes = Record(store, name);
        return bytes ? DecodeDib(*bytes) : std::nullopt;
    }

private:
    std::map<std::string, ZyDataStore> m_stores;
    std::map<std::string, bool> m_open;
};

struct SheetCase {
    char const* store;
    char const* name;
    int frames;
    std::optional<Rgb> key; // the key the programs load the sheet with
};

// Every sprite sheet of the 3D browser, with the frame counts and keys it loads them with.
std::vector<SheetCase> const kSheets = {
    { "Artwork", "lcd_slide.bmp", 8, kRed },
    { "Artwork", "panel_interior_cover.bmp", 8, kRed },
    { "Artwork", "flip-up.bmp", 8, kRed },
    { "Artwork", "panel_exterior_cover.bmp", 8, kRed },
    { "Artwork", "Panels.bmp", 2, kRed },
    { "Artwork", "Carousel.bmp", 8, kRed },
    { "Artwork", "labels_menu.bmp", 10, kBlack },
    { "Artwork", "Buttons.bmp", 18, kBlue },
    { "Artwork", "labels_button.bmp", 46, kBlack },
    { "Artwork", "Hov_0.bmp", 4, kRed },
    { "Artwork", "Hov_1.bmp", 8, kRed },
    { "Artwork", "Hov_2.bmp", 2, kRed },
    { "Artwork", "Hov_3.bmp", 2, kRed },
    { "Artwork", "Hov_4a.bmp", 4, kRed },
    { "Artwork", "Hov_4b.bmp", 14, kRed },
    { "Artwork", "Hov_5a.bmp", 4, kRed },
    { "Artwork", "Hov_5b.bmp", 14, kRed },
    { "Artwork", "Pnt_1.bmp", 8, kRed },
    { "Artwork", "Prs_1.bmp", 16, kGrey },
    { "Artwork", "Prs_2.bmp", 7, kGrey },
    { "Artwork", "Wrk_sh.bmp", 6, kGrey },
    { "Artwork", "Tarp1.bmp", 2, kRed },
    { "Artwork", "Tarp2.bmp", 1, kRed },
    { "Artwork", "Target.bmp", 1, kRed },
    { "Artwork", "Expl_lo_8bit.bmp", 31, kDarkGrey },
    { "Artwork", "Expl_screen.bmp", 1, kBlack },
    { "Artwork", "Del_pointer.bmp", 1, kRed },
    { "Artwork", "Snap_paste.bmp", 1, kRed },
    { "Artwork", "DialogButtons.bmp", 18, kBlue },
    { "Artwork", "DialogGenericBack.bmp", 1, kBlue },
    { "Artwork", "DialogProgressBack.bmp", 1, kBlack },
    { "Artwork", "DialogProgressFilm.bmp", 5, kBlack },
    { "Artwork", "DialogInclusionBack.bmp", 1, kBlack },
    { "Artwork", "DialogInclusionType.bmp", 2, kBlack },
    { "Artwork", "DialogInclusionDescription.bmp", 2, kBlack },
    { "Artwork", "DialogTypeIn.bmp", 1, kBlack },
    { "Artwork", "DialogNoSnapBack.bmp", 1, kBlack },
    { "Artwork", "b_stop_texture.bmp", 1, kBlack },
    { "Artwork", "e_stop_texture.bmp", 1, kBlack },
    { "Artwork", "DialogSorry.bmp", 1, kBlack },
    { "Artwork", "DialogSkillMode.bmp", 1, kBlack },
    { "Artwork", "DialogSkillModeTypeIn.bmp", 1, kBlack },
    { "Artwork", "DialogCamFull.bmp", 1, kBlack },
    { "Artwork", "DialogNewBmp.bmp", 1, kBlack },
    { "Artwork", "DialogNewBmpTypeIn.bmp", 1, kBlack },
    { "Artwork", "DialogNewFiles.bmp", 1, kBlack },
    { "Artwork", "DialogNewFilesTypeIn.bmp", 1, kBlack },
    { "Artwork", "DialogNewFolders.bmp", 1, kBlack },
    { "Artwork", "DialogNewFoldersTypeIn.bmp", 1, kBlack },
    { "Artwork", "DialogNewWri.bmp", 1, kBlack },
    { "Artwork", "DialogNewWriTypeIn.bmp", 1, kBlack },
    { "Artwork", "CarpetSwatches.bmp", 5, kBlack },
    { "Artwork", "WallSwatches.bmp", 5, kBlack },
    { "Artwork", "PosterLSwatches.bmp", 12, kBlack },
    { "Artwork", "PosterPSwatches.bmp", 18, kBlack },
    { "Artwork", "TutorialSwatches.bmp", 18, kBlack },
    { "Artwork", "Camera.bmp", 1, kRed },
    { "Artwork", "CameraShutters.bmp", 2, kRed },
    { "Artwork", "CameraClipNumbers.bmp", 10, kRed },
    { "Artwork", "ClipStatusButtons.bmp", 9, kBlack },
    { "Artwork", "CameraOffButtons.bmp", 2, kBlack },
    { "Artwork", "CameraButtons.bmp", 2, kRed },
    { "Artwork", "ScrollControls.bmp", 10, kRed },
    { "Artwork", "ClipRemoveButtons.bmp", 2, kBlack },
    { "Artwork", "CameraFilm.bmp", 1, kRed },
    { "Artwork", "panpick.bmp", 1, kBlack },
    { "Artwork", "backgnd_tvk.bmp", 1, kBlack },
    { "Artwork", "bckgnd_orvane.bmp", 1, kBlack },
    { "Artwork", "prop_texture.bmp", 1, kBlack },
    { "Artwork", "2dsign_c.bmp", 1, kBlack },
    { "Artwork", "2dsign_l.bmp", 1, kRed },
    { "Artwork", "2dsign_r.bmp", 1, kRed },
    { "Artwork", "calendar_bkgnd_16bit.bmp", 1, kBlack },
    { "Artwork", "TutorialButtons.bmp", 6, kBlack },
    { "Artwork", "walk_lcd.bmp", 1, kBlack },
    { "Artwork", "walk_buttons.bmp", 6, kRed },
    { "Artwork", "softmode.bmp", 1, kBlack },
    { "Artwork", "labels_menu_inv.bmp", 10, kBlack },
    { "Artwork", "stack.bmp", 11, kWhite },
    { "Artwork", "Tooltip.bmp", 1, kBlue },
    { "Artwork", "Tooltiptext.bmp", 12, kBlue },
    { "Artwork1", "DialogExit.bmp", 1, kBlue },
    { "Artwork1", "DialogSorryDelp.bmp", 1, kBlue },
    { "Artwork1", "KRNotFound.bmp", 1, kBlue },
    { "Artwork1", "DialogDiskLow.bmp", 1, kBlue },
    { "Artwork1", "Baz_1.bmp", 6, kRed },
    { "Artwork1", "Baz_2.bmp", 31, kRed },
    { "Artwork1", "Baz_3.bmp", 17, kRed },
    { "Artwork1", "Bazquib2.bmp", 1, kRed },
    { "Artwork1", "Fly_1.bmp", 14, kRed },
    { "Artwork1", "Fly_2.bmp", 3, kRed },
    { "Artwork1", "Pnt_2.bmp", 8, kRed },
    { "Artwork1", "Tip1.bmp", 1, kRed },
    { "Artwork1", "Wrk_1.bmp", 6, kRed },
    { "Artwork1", "Wrk_2.bmp", 6, kRed },
    { "Artwork1", "Wrk_3.bmp", 54, kRed },
    { "Artwork1", "Wrk_4.bmp", 18, kRed },
    { "Artwork1", "DialogDelVirtual.bmp", 1, kBlack },
    { "Artwork1", "Pilot1.bmp", 1, kRed },
    { "Artwork1", "splash.bmp", 1, kBlack },
    { "Artwork", "sponsor1.bmp", 1, kBlack },
    { "Artwork", "sponsor2.bmp", 1, kBlack },
    { "Artwork", "sponsor3.bmp", 1, kBlack },
    { "Artwork", "sponsor4.bmp", 1, kBlack },
    { "Artwork", "sponsor5.bmp", 1, kBlack },
};

// Pictures read as DIBs (blue is see-through on the tutorial pages).
std::vector<SheetCase> const kPictures = {
    { "Artwork", "DialogInclusionCheck.bmp", 2, std::nullopt },
    { "Artwork", "Foyvid_0.bmp", 1, std::nullopt },
    { "Artwork", "Foyvid_1.bmp", 1, std::nullopt },
    { "Artwork", "Foyvid_2.bmp", 1, std::nullopt },
    { "Artwork", "Foyvid_3.bmp", 1, std::nullopt },
    { "Artwork", "Foyvid_4.bmp", 1, std::nullopt },
    { "Artwork", "Foyvid_5.bmp", 1, std::nullopt },
    { "Artwork", "mouse_bkgnd.png", 1, std::nullopt },
    { "Artwork", "getbusy_p1.png", 1, std::nullopt },
    { "Artwork", "lobby2e_no.png", 1, std::nullopt },
    { "Artwork", "lobby2e_ok.png", 1, std::nullopt },
    { "Artwork", "lobby2f_no.png", 1, std::nullopt },
    { "Artwork", "DialogReset.png", 1, std::nullopt },
    { "Artwork", "DialogDBUpdate.png", 1, std::nullopt },
    { "Artwork", "DialogDBUpdate1.png", 1, std::nullopt },
    { "Artwork", "parent_in_child.png", 1, std::nullopt },
};

std::vector<std::string> TutorialPages()
{
    std::vector<std::string> pages = { "mouse_p1_plain.png", "dialog_p1_plain.png", "foyer_p1_plain.png",
        "keys_p1_plain.png", "tutorial_p1_plain.png", "elev_ant_p1_plain.png", "vdrive_p1.png", "new_p1_plain.png" };
    auto series = [&](char const* stem, int count) {
        for (int i = 1; i <= count; ++i)
            pages.push_back(std::string(stem) + "_p" + std::to_string(i) + "_plain.png");
    };
    series("cpanl", 5);
    series("lobby", 4);
    series("int_design", 3);
    series("corridor", 2);
    series("branch", 2);
    series("snapshot", 6);
    series("delete", 4);
    series("filter", 2);
    series("map", 7);
    series("elev", 3);
    return pages;
}

class ArtgenTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (char const* store : { "Artwork", "Artwork1", "Sounds" })
            ASSERT_TRUE(stores.IsOpen(store)) << "store " << store << " not generated under " << kArt;
    }
    Picture Get(std::string const& store, std::string const& name)
    {
        auto p = stores.Sheet(store, name);
        EXPECT_TRUE(p.has_value()) << store << ": " << name;
        return p.value_or(Picture {});
    }
    int FrameHeight(std::string const& store, std::string const& name, int frames)
    {
        return Get(store, name).height / frames;
    }
    Stores stores;
};

TEST_F(ArtgenTest, EverySheetHasItsFramesAndACleanKey)
{
    for (auto const& sheet : kSheets) {
        SCOPED_TRACE(sheet.name);
        auto const p = stores.Sheet(sheet.store, sheet.name);
        ASSERT_TRUE(p.has_value()) << "missing or not a 24-bit DIB";
        EXPECT_EQ(p->height % sheet.frames, 0) << p->height << " rows for " << sheet.frames << " frames";
        EXPECT_GE(p->height / sheet.frames, 1);
        // No colour other than the key may turn into the key on a 16-bit surface, or a hole
        // would appear where none was drawn.
        std::uint32_t const key565 = As565(*sheet.key);
        int strays = 0;
        for (Rgb c : p->pixels)
            strays += c != *sheet.key && As565(c) == key565;
        EXPECT_EQ(strays, 0) << "pixels the key would swallow";
    }
    for (auto const& picture : kPictures) {
        SCOPED_TRACE(picture.name);
        auto const p = stores.Sheet(picture.store, picture.name);
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(p->height % picture.frames, 0);
    }
    for (auto const& page : TutorialPages())
        EXPECT_TRUE(stores.Sheet("Artwork", page).has_value()) << page;
    EXPECT_EQ(TutorialPages().size(), 46u);
}

// Sheets drawn with their key, and the frames that must show something: each has clear pixels
// and no frame is wholly clear.
TEST_F(ArtgenTest, KeyedSheetsHaveClearPixelsAndEveryFrameShows)
{
    struct Case {
        char const* store;
        char const* name;
        int frames;
        Rgb key;
    };
    for (auto const& c : std::vector<Case> { { "Artwork", "Hov_1.bmp", 8, kRed }, { "Artwork", "Prs_1.bmp", 16, kGrey },
             { "Artwork", "Expl_lo_8bit.bmp", 31, kDarkGrey }, { "Artwork1", "Wrk_3.bmp", 54, kRed },
             { "Artwork", "Buttons.bmp", 18, kBlue }, { "Artwork", "DialogButtons.bmp", 18, kBlue },
             { "Artwork", "Carousel.bmp", 8, kRed }, { "Artwork", "Target.bmp", 1, kRed },
             { "Artwork", "walk_buttons.bmp", 6, kRed }, { "Artwork", "stack.bmp", 11, kWhite } }) {
        SCOPED_TRACE(c.name);
        auto const p = Get(c.store, c.name);
        int const fh = p.height / c.frames;
        bool anyClear = false;
        for (int f = 0; f < c.frames; ++f) {
            int drawn = 0;
            for (int y = f * fh; y < (f + 1) * fh; ++y)
                for (int x = 0; x < p.width; ++x) {
                    drawn += p.At(x, y) != c.key;
                    anyClear |= p.At(x, y) == c.key;
                }
            EXPECT_GT(drawn, 0) << "frame " << f << " is empty";
        }
        EXPECT_TRUE(anyClear);
    }
}

// Sizes that follow from where the programs draw into or onto the pictures.
TEST_F(ArtgenTest, PicturesHoldWhatIsPlacedOnThem)
{
    auto const buttons = Get("Artwork", "DialogButtons.bmp");
    int const bw = buttons.width, bh = buttons.height / 18;
    struct Dialog {
        char const* store;
        char const* name;
        std::vector<std::pair<int, int>> buttons; // top-left corners
    };
    std::vector<Dialog> const dialogs = {
        { "Artwork", "DialogGenericBack.bmp", { { 71, 67 }, { 22, 69 }, { 121, 69 } } },
        { "Artwork", "DialogNoSnapBack.bmp", { { 71, 67 } } },
        { "Artwork", "DialogSorry.bmp", { { 220, 38 } } },
        { "Artwork", "DialogSkillMode.bmp", { { 16, 209 }, { 165, 209 } } },
        { "Artwork", "b_stop_texture.bmp", { { 96, 244 } } },
        { "Artwork", "e_stop_texture.bmp", { { 46, 179 }, { 145, 179 } } },
        { "Artwork1", "DialogDelVirtual.bmp", { { 20, 184 }, { 193, 184 } } },
        { "Artwork", "DialogCamFull.bmp", { { 165, 70 } } },
        { "Artwork", "DialogNewBmp.bmp", { { 13, 265 }, { 257, 265 } } },
        { "Artwork", "DialogNewFiles.bmp", { { 13, 279 }, { 280, 279 } } },
        { "Artwork", "DialogNewFolders.bmp", { { 14, 262 }, { 136, 262 } } },
        { "Artwork", "DialogNewWri.bmp", { { 13, 265 }, { 257, 265 } } },
        { "Artwork", "lobby2e_no.png", { { 113, 89 } } },
        { "Artwork", "lobby2e_ok.png", { { 122, 89 } } },
        { "Artwork", "lobby2f_no.png", { { 113, 89 } } },
        { "Artwork", "DialogReset.png", { { 56, 89 }, { 187, 89 } } },
        { "Artwork", "parent_in_child.png", { { 56, 199 } } },
        { "Artwork1", "DialogExit.bmp", { { 205, 118 }, { 280, 118 } } },
        { "Artwork1", "DialogSorryDelp.bmp", { { 207, 87 } } },
        { "Artwork1", "KRNotFound.bmp", { { 115, 366 } } },
        { "Artwork1", "DialogDiskLow.bmp", { { 71, 184 } } },
        { "Artwork", "DialogInclusionBack.bmp", { { 9, 289 }, { 81, 289 }, { 152, 289 }, { 225, 289 } } },
        { "Artwork", "prop_texture.bmp", { { 71, 70 } } },
    };
    for (auto const& d : dialogs) {
        SCOPED_TRACE(d.name);
        auto const p = Get(d.store, d.name);
        for (auto [x, y] : d.buttons) {
            EXPECT_LE(x + bw, p.width) << "button at " << x;
            EXPECT_LE(y + bh, p.height) << "button at " << y;
            // A button hides what lies under it (and a pixel around): there the picture is plain,
            // so no word of its message is covered.
            int marked = 0;
            Rgb const plain = p.At(x - 1, y - 1);
            for (int yy = y - 1; yy <= std::min(y + bh, p.height - 1); ++yy)
                for (int xx = x - 1; xx <= std::min(x + bw, p.width - 1); ++xx)
                    marked += p.At(xx, yy) != plain;
            EXPECT_EQ(marked, 0) << "under the button at " << x << "," << y;
        }
    }
    // Type-in fields inside their dialogs.
    struct Field {
        char const* dialog;
        char const* field;
        int x, y;
    };
    for (auto const& f : std::vector<Field> { { "DialogGenericBack.bmp", "DialogTypeIn.bmp", 58, 37 },
             { "DialogSkillMode.bmp", "DialogSkillModeTypeIn.bmp", 57, 52 },
             { "DialogNewBmp.bmp", "DialogNewBmpTypeIn.bmp", 13, 241 },
             { "DialogNewFiles.bmp", "DialogNewFilesTypeIn.bmp", 13, 255 },
             { "DialogNewFolders.bmp", "DialogNewFoldersTypeIn.bmp", 14, 234 },
             { "DialogNewWri.bmp", "DialogNewWriTypeIn.bmp", 13, 241 } }) {
        SCOPED_TRACE(f.field);
        auto const dialog = Get("Artwork", f.dialog), field = Get("Artwork", f.field);
        EXPECT_LE(f.x + field.width, dialog.width);
        EXPECT_GE(field.height, 16) << "the text is clipped 16 rows below the field's top";
        EXPECT_GT(field.width, 8 + 40);
    }

    // The panel: a 4 by 4 grid of buttons with labels 12 rows below, the title strip's widest
    // face (57), the picker's arrows, the swatch inside the lcd slide.
    auto const body = Get("Artwork", "Panels.bmp");
    auto const button = Get("Artwork", "Buttons.bmp");
    auto const label = Get("Artwork", "labels_button.bmp");
    EXPECT_LE(17 + 36 * 3 + button.width, body.width);
    EXPECT_LE(button.width, 36);
    EXPECT_LE(7 + 19 * 3 + 12 + label.height / 46, body.height / 2);
    EXPECT_GE(Get("Artwork", "labels_menu.bmp").width, 57);
    EXPECT_GE(Get("Artwork", "panpick.bmp").width, 63);
    EXPECT_GE(Get("Artwork", "panpick.bmp").height, 32);
    auto const slide = Get("Artwork", "lcd_slide.bmp");
    auto const swatch = Get("Artwork", "CarpetSwatches.bmp");
    EXPECT_LE(5 + swatch.width, slide.width);
    EXPECT_LE(9 + swatch.height / 5, slide.height / 8);
    for (char const* s : { "WallSwatches.bmp", "PosterLSwatches.bmp", "PosterPSwatches.bmp", "TutorialSwatches.bmp" })
        EXPECT_EQ(Get("Artwork", s).width, swatch.width) << s;

    // Camera: buttons, lamp and counter on the body; the clip drawn inside one film exposure.
    auto const camera = Get("Artwork", "Camera.bmp");
    auto const status = Get("Artwork", "ClipStatusButtons.bmp");
    auto const numbers = Get("Artwork", "CameraClipNumbers.bmp");
    EXPECT_LE(197 + status.width, camera.width);
    EXPECT_LE(108 + status.height / 9, camera.height);
    EXPECT_LE(232 + numbers.width, camera.width);
    EXPECT_LE(132 + numbers.height / 10, camera.height);
    EXPECT_LE(14 + Get("Artwork", "CameraOffButtons.bmp").width, camera.width);
    EXPECT_LE(69 + Get("Artwork", "CameraShutters.bmp").width, camera.width);
    auto const film = Get("Artwork", "CameraFilm.bmp");
    EXPECT_GE(film.width, 84);
    EXPECT_GE(film.height, 105);
    // The maps' scroll cross: arrows 17 apart, the centre button at (21, 21) between them.
    auto const scroll = Get("Artwork", "ScrollControls.bmp");
    EXPECT_LE(scroll.width, 17);
    EXPECT_LE(scroll.height / 10, 17);
    // The strip's buttons sit below the film, inside the 180 rows above the screen's bottom.
    EXPECT_LE(film.height + 24 + Get("Artwork", "CameraOffButtons.bmp").height / 2, 180);

    // Help boxes and their hot areas; the tutorial background under its buttons.
    auto const tooltip = Get("Artwork", "Tooltip.bmp");
    EXPECT_GE(tooltip.width, 233);
    EXPECT_GE(tooltip.height, 308);
    auto const walk = Get("Artwork", "walk_lcd.bmp");
    auto const walkButton = Get("Artwork", "walk_buttons.bmp");
    EXPECT_LE(163 + walkButton.width, walk.width);
    EXPECT_LE(125 + walkButton.height / 6, walk.height);
    EXPECT_GE(walk.height, 8 + 159);
    auto const back = Get("Artwork", "mouse_bkgnd.png");
    auto const tutorialButton = Get("Artwork", "TutorialButtons.bmp");
    EXPECT_LE(422 + tutorialButton.width, back.width);
    EXPECT_LE(309 + tutorialButton.height / 6, back.height);
    for (auto const& page : TutorialPages()) {
        auto const p = Get("Artwork", page);
        EXPECT_LE(p.width, back.width) << page;
        EXPECT_LE(p.height, back.height) << page;
    }
    EXPECT_GE(Get("Artwork", "DialogProgressBack.bmp").width, 180);
    EXPECT_GE(Get("Artwork", "DialogProgressBack.bmp").height, 150);
    EXPECT_GE(Get("Artwork", "backgnd_tvk.bmp").height, 275);
    EXPECT_EQ(Get("Artwork", "2dsign_c.bmp").width, 1);
    EXPECT_EQ(Get("Artwork", "2dsign_l.bmp").height, Get("Artwork", "2dsign_c.bmp").height);
    EXPECT_EQ(Get("Artwork", "Tarp1.bmp").width, Get("Artwork", "Tarp2.bmp").width);
    EXPECT_EQ(Get("Artwork", "Tarp1.bmp").height / 2, Get("Artwork", "Tarp2.bmp").height);
    auto const check = Get("Artwork", "DialogInclusionCheck.bmp");
    EXPECT_EQ(check.height % 2, 0);
    for (int page = 1; page <= 5; ++page) {
        auto const info = Get("Artwork", "Foyvid_" + std::to_string(page) + ".bmp");
        EXPECT_EQ(info.width, 256);
        EXPECT_EQ(info.height, 128);
    }
    // The pointer's hot spots lie inside their frames.
    EXPECT_GE(Get("Artwork", "Target.bmp").width, 27);
    EXPECT_GE(FrameHeight("Artwork", "Hov_1.bmp", 8), 24);
}

// Each page of a lesson about the control panel shows what its words are about: the picture boxes
// (170 by 170 at (30, 64) on the page) of no two pages are alike.
TEST_F(ArtgenTest, EachControlPanelPageHasAPictureOfItsOwn)
{
    std::vector<Picture> pages;
    for (int n = 1; n <= 5; ++n)
        pages.push_back(Get("Artwork", "cpanl_p" + std::to_string(n) + "_plain.png"));
    for (Picture const& page : pages)
        ASSERT_TRUE(page.width >= 200 && page.height >= 234);
    for (std::size_t a = 0; a < pages.size(); ++a)
        for (std::size_t b = a + 1; b < pages.size(); ++b) {
            int differing = 0;
            for (int y = 64; y < 234; ++y)
                for (int x = 30; x < 200; ++x)
                    differing += pages[a].At(x, y) != pages[b].At(x, y);
            // Far more than a label or two: a picture of its own.
            EXPECT_GT(differing, 170 * 170 / 10) << "pages " << a + 1 << " and " << b + 1;
        }
}

// The keys page's labels stay on their key caps: the cream edge just inside each cap's outline
// (the A key at (40, 78), Z at (150, 78), 40 by 36, on the page) holds no lettering.
TEST_F(ArtgenTest, KeyLabelsStayOnTheirCaps)
{
    auto const page = Get("Artwork", "keys_p1_plain.png");
    ASSERT_GE(page.width, 200);
    ASSERT_GE(page.height, 120);
    for (int kx : { 40, 150 }) {
        int const ky = 78;
        Rgb const cream = page.At(kx + 20, ky + 4);
        for (int y = ky + 6; y < ky + 29; ++y) {
            for (int x : { kx + 2, kx + 3, kx + 36, kx + 37 })
                EXPECT_EQ(page.At(x, y), cream) << "(" << x << ", " << y << ")";
        }
    }
}

// The answering lesson's question box asks something: between its title band (the card at (45, 109)
// on the page, 140 by 80) and its two buttons stand words in ink.
TEST_F(ArtgenTest, TheLessonsQuestionBoxHoldsAQuestion)
{
    auto const page = Get("Artwork", "dialog_p1_plain.png");
    ASSERT_GE(page.width, 190);
    ASSERT_GE(page.height, 190);
    Rgb const cream = page.At(52, 140);
    int ink = 0;
    for (int y = 134; y < 162; ++y)
        for (int x = 50; x < 180; ++x)
            ink += page.At(x, y) != cream && (page.At(x, y) >> 16 & 0xFF) < 0x60;
    EXPECT_GT(ink, 40);
}

// The exit question shows before the end's save is tried: it asks, says that a failed save will be
// told, and promises nothing the save has not done yet.
TEST(ExitQuestionWords, AskBeforeTheSaveAndPromiseNoOutcome)
{
    std::string const words(artgen::flat::kExitQuestion);
    EXPECT_NE(words.find("Do you want to leave the hotel now?"), std::string::npos) << words;
    EXPECT_NE(words.find("tells you if it cannot"), std::string::npos) << words;
    for (char const* promise : { "are kept", "is kept", "are saved", "is saved", "are safe", "nothing is lost" })
        EXPECT_EQ(words.find(promise), std::string::npos) << promise << " in: " << words;
}

// The picker's header words start clear of the panel's frame rail, which covers the housing's
// left 5 columns: its first 9 columns hold the same housing in the header rows as above them.
TEST_F(ArtgenTest, PickerHeaderClearsThePanelRail)
{
    auto const picker = Get("Artwork", "panpick.bmp");
    ASSERT_GE(picker.width, 10);
    ASSERT_GE(picker.height, 24);
    for (int y = 8; y < 24; ++y) {
        for (int x = 3; x < 10; ++x)
            EXPECT_EQ(picker.At(x, y), picker.At(x, 5)) << "(" << x << ", " << y << ")";
    }
}

// The picker draws its highlighted row from this sheet without the key, so no pixel of it may
// be the key's black (it would show as a black bar beside the title).
TEST_F(ArtgenTest, HighlightedPickerTitlesHoldNoKeyColour)
{
    auto const titles = Get("Artwork", "labels_menu_inv.bmp");
    ASSERT_GT(titles.width, 0);
    int keyed = 0;
    for (int y = 0; y < titles.height; ++y) {
        for (int x = 0; x < titles.width; ++x)
            keyed += titles.At(x, y) == kBlack;
    }
    EXPECT_EQ(keyed, 0);
}

// Each pointer picture's click point is on the picture itself (the tip of the finger, the centre
// of the target), so the user sees where a click lands.
TEST_F(ArtgenTest, PointerHotSpotsLieOnTheDrawing)
{
    struct Case {
        char const* store;
        char const* name;
        int frames, frame, x, y;
    };
    for (auto const& c : std::vector<Case> { { "Artwork", "Hov_1.bmp", 8, 1, 4, 23 }, { "Artwork1", "Pnt_2.bmp", 8, 4, 7, 10 },
             { "Artwork1", "Tip1.bmp", 1, 0, 7, 10 }, { "Artwork1", "Pilot1.bmp", 1, 0, 2, 18 },
             { "Artwork", "Target.bmp", 1, 0, 26, 26 }, { "Artwork", "Del_pointer.bmp", 1, 0, 12, 11 } }) {
        SCOPED_TRACE(c.name);
        auto const p = Get(c.store, c.name);
        int const top = c.frame * (p.height / c.frames);
        // Within a pixel of the spot, something is drawn.
        bool drawn = false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                drawn |= p.At(c.x + dx, top + c.y + dy) != kRed;
        EXPECT_TRUE(drawn);
    }
}

std::optional<Picture> ReadBmp(std::filesystem::path const& path)
{
    std::ifstream file(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M')
        return std::nullopt;
    return DecodeDib(std::vector<std::uint8_t>(bytes.begin() + 14, bytes.end()));
}

TEST_F(ArtgenTest, ProgramResourcesHaveTheirSizes)
{
    struct Case {
        int id, width, height;
    };
    for (auto const& c : std::vector<Case> { { 147, 256, 64 }, { 186, 256, 64 }, { 199, 193, 76 }, { 200, 75, 21 },
             { 201, 75, 21 }, { 171, 64, 72 }, { 179, 100, 29 }, { 183, 100, 29 }, { 180, 100, 66 }, { 184, 100, 66 },
             { 178, 100, 58 }, { 182, 100, 58 }, { 177, 100, 21 }, { 181, 100, 21 }, { 185, 103, 58 }, { 139, 15, 13 },
             { 141, 16, 13 }, { 187, 15, 13 }, { 188, 16, 13 }, { 142, 9, 9 }, { 143, 9, 9 }, { 138, 16, 9 },
             { 140, 16, 9 } }) {
        auto const p = ReadBmp(kArt / "Zolt" / "res" / ("bitmap_" + std::to_string(c.id) + ".bmp"));
        ASSERT_TRUE(p.has_value()) << c.id;
        EXPECT_EQ(p->width, c.width) << c.id;
        EXPECT_EQ(p->height, c.height) << c.id;
    }
    EXPECT_TRUE(ReadBmp(kArt / "Zolt" / "res" / "bitmap_175.bmp").has_value());
    // Pictures drawn transparently are keyed on their top-left pixel, which must then be clear
    // of the drawing: a corner of the roof and of the folders.
    for (int id : { 185, 180, 139, 141, 187, 188 }) {
        auto const p = ReadBmp(kArt / "Zolt" / "res" / ("bitmap_" + std::to_string(id) + ".bmp"));
        ASSERT_TRUE(p.has_value());
        int same = 0;
        for (Rgb c : p->pixels)
            same += c == p->At(0, 0);
        EXPECT_LT(same, int(p->pixels.size())) << id << " is all key";
        EXPECT_GT(same, 1) << id;
    }
    for (int id : { 128, 156, 157, 172, 173 }) {
        std::ifstream icon(kArt / "Zolt" / "res" / ("icon_" + std::to_string(id) + ".ico"), std::ios::binary);
        char header[6] {};
        icon.read(header, 6);
        EXPECT_TRUE(icon && header[2] == 1 && header[4] == 2) << id;
    }
}

struct SoundCase {
    char const* name;
    bool loop;
};

// The 37 records of the "Sounds" store.
std::vector<SoundCase> const kSounds = {
    { "34_tarp_loop_22-16", true },
    { "06_click_22-16", false },
    { "07_flutter_22-16", false },
    { "08_zoom_11-16", false },
    { "12_skid_11-8", false },
    { "13_wind_end_22-16", false },
    { "13_wind_loop_22-16", true },
    { "13_wind_start_22-16", false },
    { "14_pasteclick_11-16", false },
    { "15_shutter_44-8", false },
    { "17_collide_22-16", false },
    { "18_flip_end_44-8", false },
    { "18_flip_loop_44-8", true },
    { "18_flip_start_44-8", false },
    { "19_spin_end_22-16", false },
    { "19_spin_loop_22-16", true },
    { "19_spin_start_22-16", false },
    { "20_drill_22-16", false },
    { "27_applause_end_22-16", false },
    { "27_applause_loop_22-16", true },
    { "27_applause_start_22-16", false },
    { "29_lcd_11-16", false },
    { "32_slide_22-16", false },
    { "33_numclick_22-8", false },
    { "05_boomsmash_44-8", false },
    { "23_elev_run_start_22-16", false },
    { "21_bell_22-16", false },
    { "37_wdoor_open_22-16", false },
    { "16_rip_22-16", false },
    { "22_elev_door_close_22-16", false },
    { "22_elev_door_open_22-16", false },
    { "23_elev_run_end_22-16", false },
    { "23_elev_run_loop_22-16", true },
    { "25_fire1_loop_11-16", true },
    { "35_vidcycle_22-16", false },
    { "36_wdoor_close_22-16", false },
    { "02_loop_cricket_22-8", true },
};

struct Wave {
    int rate { 0 }, bits { 0 }, channels { 0 };
    std::vector<double> samples; // -1..1
};

std::optional<Wave> ParseWave(std::vector<std::uint8_t> const& b)
{
    if (b.size() < 44 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    Wave w;
    std::size_t pos = 12;
    while (pos + 8 <= b.size()) {
        std::uint32_t const size = Le32(b.data() + pos + 4);
        if (pos + 8 + size > b.size())
            return std::nullopt;
        if (std::memcmp(b.data() + pos, "fmt ", 4) == 0 && size >= 16) {
            w.channels = Le16(b.data() + pos + 10);
            w.rate = int(Le32(b.data() + pos + 12));
            w.bits = Le16(b.data() + pos + 22);
        } else if (std::memcmp(b.data() + pos, "data", 4) == 0) {
            for (std::size_t i = 0; i < size; i += std::size_t(w.bits / 8)) {
                std::uint8_t const* s = b.data() + pos + 8 + i;
                w.samples.push_back(w.bits == 8 ? (s[0] - 128) / 128.0 : std::int16_t(Le16(s)) / 32768.0);
            }
        }
        pos += 8 + size + (size & 1);
    }
    return w.rate ? std::optional(w) : std::nullopt;
}

TEST_F(ArtgenTest, SoundsHaveTheirFormatLengthAndSeams)
{
    for (auto const& sound : kSounds) {
        SCOPED_TRACE(sound.name);
        auto const bytes = stores.Record("Sounds", sound.name);
        ASSERT_TRUE(bytes.has_value());
        auto const wave = ParseWave(*bytes);
        ASSERT_TRUE(wave.has_value());
        std::string const name = sound.name;
        std::string const suffix = name.substr(name.rfind('_') + 1);
        int const expectedRate = suffix.starts_with("44") ? 44100 : suffix.starts_with("22") ? 22050
                                                                                             : 11025;
        EXPECT_EQ(wave->rate, expectedRate);
        EXPECT_EQ(wave->bits, std::stoi(suffix.substr(3)));
        EXPECT_EQ(wave->channels, 1);
        double const seconds = double(wave->samples.size()) / wave->rate;
        EXPECT_GE(seconds, 0.05);
        EXPECT_LE(seconds, 5.0);
        // The end notice comes 1500 bytes before the end: a one-shot must be longer than that.
        EXPECT_GT(wave->samples.size() * std::size_t(wave->bits / 8), 1500u);
        double peak = 0, biggestStep = 0;
        for (std::size_t i = 0; i < wave->samples.size(); ++i) {
            peak = std::max(peak, std::abs(wave->samples[i]));
            if (i > 0)
                biggestStep = std::max(biggestStep, std::abs(wave->samples[i] - wave->samples[i - 1]));
        }
        EXPECT_GT(peak, 0.3) << "audible";
        double const quantum = wave->bits == 8 ? 2.0 / 128 : 2.0 / 32768;
        if (sound.loop) {
            EXPECT_GE(seconds, 0.3);
            // The last sample leads into the first no harder than any two neighbours do.
            EXPECT_LE(std::abs(wave->samples.back() - wave->samples.front()), biggestStep + quantum);
        } else {
            EXPECT_LE(std::abs(wave->samples.front()), 0.02 + quantum) << "starts at silence";
            EXPECT_LE(std::abs(wave->samples.back()), 0.02 + quantum) << "ends at silence";
        }
    }
    EXPECT_EQ(kSounds.size(), 37u);
}

// Every sound name written in the 3D browser's code: the names it loads ("....wav", a cricket's
// ".wava" to ".wave" being that name with the letter) have their record in the store, and every
// name it plays or looks up is one it loads, so none is missing when it is asked for.
TEST_F(ArtgenTest, EverySoundTheBrowserNamesIsLoadedFromTheStore)
{
    char const* const root = std::getenv("TARVIK_SOURCE_DIR");
    ASSERT_NE(root, nullptr) << "run by CTest, which names the source folder";
    std::regex const literal(R"re("([0-9]{2}_[A-Za-z0-9_]+_[0-9]{2}-[0-9]+)(\.wav([a-e]?))?")re");
    std::map<std::string, std::string> loaded; // name -> the record it is read from
    std::map<std::string, std::string> asked; // name -> where
    for (auto const& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(root) / "zolt")) {
        std::string const ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h"))
            continue;
        if (entry.path().parent_path().filename() == "tests")
            continue;
        std::ifstream in(entry.path());
        std::string const text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) {
            std::string const name = (*it)[1].str();
            if ((*it)[2].matched)
                loaded[name + (*it)[3].str()] = name;
            else
                asked.emplace(name, entry.path().filename().string());
        }
    }
    EXPECT_EQ(loaded.size(), 27u + 17u - 2u) << "the bell and the lift's start are in both lists";
    for (auto const& [name, record] : loaded)
        EXPECT_TRUE(stores.Record("Sounds", record).has_value()) << name << " has no record";
    EXPECT_GE(asked.size(), 20u);
    for (auto const& [name, where] : asked)
        EXPECT_TRUE(loaded.contains(name)) << where << " asks for " << name << ", which is never loaded";
}

} // namespace

namespace {

// The pages say what the building does: the foyer's and lobby's doors open as the user walks up to
// them (a click does nothing to them), and a file's room opens its file on a double click, after a
// question.
TEST(TutorialWords, ThePagesSayHowDoorsOpen)
{
    struct Case {
        const char* page;
        const char* says;
        const char* never;
    };
    const Case cases[] = {
        { "mouse_p1_plain.png", "Walk up to a door and it opens for you.", "Click a door to open it." },
        { "corridor_p2_plain.png", "Double-click a door and, once you say yes, Quib opens the file",
            "Click a door and the room opens" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        const auto text = artgen::flat::TutorialPageText(c.page);
        ASSERT_TRUE(text.has_value());
        EXPECT_NE(text->find(c.says), std::string_view::npos) << *text;
        EXPECT_EQ(text->find(c.never), std::string_view::npos) << *text;
    }
}

} // namespace
