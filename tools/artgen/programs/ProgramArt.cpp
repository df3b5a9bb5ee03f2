/*
 * Draws the pieces the small programs share (the dialog-unit scale, bitmap button faces, icons and
 * wave files) and runs the whole per-program pass. WriteProgramArt walks kPrograms in order. For
 * each program it clears the output folder and lets the make function fill an ArtOutput. It then
 * builds every store source the function left under program-stores into a store beside the
 * resources, and writes contact sheets and scenes when a contact-sheet folder is set. DialogBase
 * measures the same font on every call, so faces, backgrounds and scenes share one scale.
 */
#include "tools/artgen/programs/ProgramArt.h"

#include "tools/artgen/Art2d.h"
#include "tools/artgen/Look.h"
#include "tools/artgen/korrel/KorrelHelp.h"
#include "rtzy/ZyStoreBuilder.h"

#include <filesystem>

namespace artgen::flat {

// Example: if the alphabet measures 312 pixels, the average is 12 and baseX is (12 + 1) / 2 = 6. A
// 311-pixel alphabet gives 11 and also 6, because the division is by integers. baseY is the line
// height unchanged.
DialogUnits DialogBase()
{
    // The dialog font is Arial at 11 pixels; its base width is half the rounded double average
    // of the alphabet, its base height the font's cell.
    TextStyle const font = Sans(11);
    int const alphabet = TextWidth("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", font);
    return { (alphabet / 26 + 1) / 2, LineHeight(font) };
}

namespace {

struct FaceColours {
    Rgb face, light, dark, text;
};

// Light and dark are the bevel's two edge colours, and text is the caption colour. Grey has no
// case of its own: it breaks out to the return after the switch, as any value not listed would.
FaceColours ColoursOf(FaceStyle style)
{
    using namespace colour;
    switch (style) {
    case FaceStyle::Navy:
        return { kNavy, kNavyLight, kInk, kCream };
    case FaceStyle::Brass:
        return { kBrass, 0xF0D890, kBrassDark, kInk };
    case FaceStyle::Red:
        return { kJacket, 0xD04858, kJacketDark, kWhite };
    case FaceStyle::Grey:
        break;
    }
    return { 0xC0C0C0, kWhite, 0x808080, 0x000000 };
}

} // namespace

// Layers from the outside in: a one-pixel outline, then a bevel one pixel in. Raised adds a
// second, softer bevel made from shades of the face colour. Pressed swaps the order of the two
// edge colours, drops the inner bevel and moves the caption one pixel right and down.
Canvas ButtonFace(int w, int h, std::string_view caption, FaceStyle style, bool pressed, int textHeight)
{
    FaceColours const c = ColoursOf(style);
    Canvas face(w, h, c.face);
    face.Frame(0, 0, w, h, colour::kOutline);
    if (pressed) {
        face.Bevel(1, 1, w - 2, h - 2, c.dark, c.light);
    } else {
        face.Bevel(1, 1, w - 2, h - 2, c.light, c.dark);
        face.Bevel(2, 2, w - 4, h - 4, Shade(c.face, 115), Shade(c.face, 80));
    }
    // The caption shrinks until it fits inside the edges: a face never clips its words.
    // Bold first; a long caption goes to the regular weight before it gets small.
    TextStyle font = Sans(textHeight, true);
    // The limit w - 8 keeps four pixels clear on each side. Bold stops shrinking at 10 pixels.
    // Regular starts again from textHeight and stops at 8, and past that the caption is drawn at 8
    // whatever its width.
    while (font.height > 10 && TextWidth(caption, font) > w - 8)
        --font.height;
    if (TextWidth(caption, font) > w - 8)
        font = Sans(textHeight, false);
    while (font.height > 8 && TextWidth(caption, font) > w - 8)
        --font.height;
    int const d = pressed ? 1 : 0;
    face.Text(w / 2 + d, (h - LineHeight(font)) / 2 + d, caption, font, c.text, Align::Centre);
    return face;
}

// Example with a base height of 13: cy 42 gives 42 * 13 / 8 = 68, so h is 66 and the caption
// starts at 18 pixels. cy 14 gives 22, so h is 20 and the caption starts at 12 pixels.
Canvas DialogButtonFace(int cx, int cy, std::string_view caption, FaceStyle style, bool pressed)
{
    DialogUnits const du = DialogBase();
    int const h = du.Y(cy) - 2;
    return ButtonFace(du.X(cx) - 2, h, caption, style, pressed, h >= 30 ? 18 : 12);
}

Canvas ProgramIcon(int size, IconMark mark)
{
    using namespace colour;
    Canvas c(size, size, kProgramIconKey);
    // u maps the 32-pixel design grid to size with integer division. At 16 pixels u(3) is 1 and
    // u(1) is 0, so the std::max guards keep thin bars, lines and the badge from vanishing. Pixels
    // left unpainted keep the key colour passed to IconResource.
    auto u = [size](int v) { return v * size / 32; };
    // The mark fills the icon; the porter's badge sits at its bottom right.
    switch (mark) {
    case IconMark::Gauge:
        c.Rect(u(3), u(2), u(10), u(26), kOutline);
        // Six lamps are stacked four units apart, from lamp 0 at u(24) up to u(4). The colour
        // changes after the third lamp and again after the fifth.
        for (int lamp = 0; lamp < 6; ++lamp)
            c.Rect(u(5), u(24 - lamp * 4), std::max(1, u(6)), std::max(1, u(3)),
                lamp < 3 ? 0x40E040 : (lamp < 5 ? 0xF0D030 : 0xF04030));
        break;
    case IconMark::Slide:
        c.Rect(u(1), u(3), u(28), u(20), kOutline);
        c.Rect(u(3), u(5), u(24), u(16), 0x2A3A6A);
        c.Rect(u(9), u(10), u(12), u(11), 0xE8D8B8);
        break;
    case IconMark::Mill:
        c.Rect(u(2), u(2), u(22), u(24), kOutline);
        c.Rect(u(3), u(3), u(20), u(22), kWhite);
        c.Rect(u(6), u(6), u(14), u(10), 0x8CC0E8);
        c.Rect(u(6), u(12), u(14), u(4), 0x3A8A4A);
        break;
    case IconMark::Watch:
        c.Disc(u(13), u(13), u(12), kOutline);
        c.Disc(u(13), u(13), u(10), kWhite);
        c.Line(u(13), u(13), u(13), u(5), kOutline, std::max(1, u(2)));
        c.Line(u(13), u(13), u(19), u(13), kJacket, std::max(1, u(2)));
        break;
    case IconMark::Letter:
        c.Rect(u(1), u(5), u(28), u(18), kOutline);
        c.Rect(u(2), u(6), u(26), u(16), kCream);
        c.Line(u(2), u(6), u(15), u(15), kOutline);
        c.Line(u(15), u(15), u(28), u(6), kOutline);
        break;
    }
    PorterBadge(c, u(23), u(23), std::max(3, u(8)));
    return c;
}

void ProgramIconResource(ArtOutput& out, int id, IconMark mark)
{
    // Both the 32-pixel and the 16-pixel image come from the same mark, with the same key.
    out.IconResource(id, ProgramIcon(32, mark), ProgramIcon(16, mark), kProgramIconKey);
}

void WaveResource(ArtOutput& out, int id, SoundRecord const& sound)
{
    WriteFile(out.ResourceFolder() / ("wave_" + std::to_string(id) + ".wav"), WaveFile(sound));
}

namespace {

// One program of the run. The folder name is used twice: under the output root and under
// program-stores.
struct ProgramPart {
    char const* folder; // under the output, beside the 3D browser's
    bool (*make)(ArtOutput& out, std::string& error);
    void (*scenes)(ArtOutput const& out, char const* folder); // may be none
};

bool MakeKorrelArt(ArtOutput& out, std::string&)
{
    // The group is switched before each drawing call. The tables and help are made after the last
    // switch.
    out.SetResourceGroup("korrel_panes");
    MakeKorrelPaneArt(out);
    out.SetResourceGroup("korrel_toolbar");
    MakeKorrelToolbarArt(out);
    out.SetResourceGroup("korrel_notices");
    MakeKorrelNoticeArt(out);
    MakeKorrelTables(out);
    MakeKorrelHelp(out);
    return true;
}

// These wrappers cannot fail and leave error untouched. Only MakePivmarkArt passes a failure on.
bool MakeQuibSettingsArt(ArtOutput& out, std::string&)
{
    out.SetResourceGroup("settings");
    MakeSettingsArt(out);
    MakeSettingsTables(out);
    return true;
}

bool MakePivmarkArt(ArtOutput& out, std::string& error)
{
    out.SetResourceGroup("pivmark");
    return MakeBenchmarkArt(out, error);
}

bool MakeMirrinProgramArt(ArtOutput& out, std::string&)
{
    out.SetResourceGroup("mirrin");
    MakeMirrinArt(out);
    return true;
}

bool MakeFeedbackProgramArt(ArtOutput& out, std::string&)
{
    out.SetResourceGroup("feedback");
    MakeFeedbackArt(out);
    MakeFeedbackTables(out);
    return true;
}

bool MakePixmillProgramArt(ArtOutput& out, std::string&)
{
    out.SetResourceGroup("pixmill");
    MakePixmillArt(out);
    MakePixmillTables(out);
    return true;
}

bool MakeOstrelProgramArt(ArtOutput& out, std::string&)
{
    out.SetResourceGroup("ostrel");
    MakeOstrelArt(out);
    MakeOstrelTables(out);
    return true;
}

constexpr ProgramPart kPrograms[] = {
    { "Korrel", MakeKorrelArt, WriteKorrelScenes },
    { "QuibSettings", MakeQuibSettingsArt, WriteSettingsScene },
    { "Pivmark", MakePivmarkArt, nullptr },
    { "Mirrin", MakeMirrinProgramArt, nullptr },
    { "Feedback", MakeFeedbackProgramArt, WriteFeedbackScene },
    { "Pixmill", MakePixmillProgramArt, nullptr },
    { "Ostrel", MakeOstrelProgramArt, nullptr },
};

} // namespace

bool WriteProgramArt(std::string const& programFolder, std::string const& storeSources, std::string& error)
{
    // The programs' folders are siblings of programFolder. All store sources share one
    // program-stores folder beside storeSources, and it is wiped once before the loop. ec collects
    // any remove_all error, and the error is ignored.
    std::filesystem::path const root = std::filesystem::path(programFolder).parent_path();
    std::filesystem::path const sources = std::filesystem::path(storeSources).parent_path() / "program-stores";
    std::error_code ec;
    std::filesystem::remove_all(sources, ec);
    for (ProgramPart const& program : kPrograms) {
        std::filesystem::path const folder = root / program.folder;
        std::filesystem::remove_all(folder, ec); // no stale file survives a run
        ArtOutput out(sources / program.folder, folder);
        // A failure returns at once. Programs written before it stay on disk, and error keeps the
        // message.
        if (!program.make(out, error))
            return false;
        // Each store source folder becomes the program's store of that name.
        std::filesystem::path const stores = sources / program.folder;
        if (std::filesystem::exists(stores))
            for (auto const& entry : std::filesystem::directory_iterator(stores)) {
                // Each entry under the program's source folder is built under the same name in the
                // program's folder. The first failed build ends the run with its message.
                auto const built = BuildZyStore(entry.path().string(), (folder / entry.path().filename()).string());
                if (!built.ok) {
                    error = built.error;
                    return false;
                }
            }
        if (!ContactSheetFolder().empty()) {
            WriteContactSheets(out, ContactSheetFolder().c_str());
            if (program.scenes != nullptr)
                program.scenes(out, ContactSheetFolder().c_str());
        }
        // A program whose make step wrote nothing under res fails the run, even if its stores were
        // built.
        if (!std::filesystem::exists(folder / "res")) {
            error = std::string(program.folder) + ": no resources written";
            return false;
        }
    }
    // Cleared only on success, so error is empty exactly when true is returned.
    error.clear();
    return true;
}

} // namespace artgen::flat
