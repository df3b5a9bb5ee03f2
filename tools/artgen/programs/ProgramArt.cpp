#include "tools/artgen/programs/ProgramArt.h"

#include "tools/artgen/Art2d.h"
#include "tools/artgen/Look.h"

#include <filesystem>

namespace artgen::flat {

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
    TextStyle const font = Sans(textHeight, true);
    int const d = pressed ? 1 : 0;
    face.Text(w / 2 + d, (h - LineHeight(font)) / 2 + d, caption, font, c.text, Align::Centre);
    return face;
}

Canvas DialogButtonFace(int cx, int cy, std::string_view caption, FaceStyle style, bool pressed)
{
    DialogUnits const du = DialogBase();
    int const h = du.Y(cy) - 2;
    return ButtonFace(du.X(cx) - 2, h, caption, style, pressed, h >= 30 ? 18 : 12);
}

void WaveResource(ArtOutput& out, int id, SoundRecord const& sound)
{
    WriteFile(out.ResourceFolder() / ("wave_" + std::to_string(id) + ".wav"), WaveFile(sound));
}

namespace {

struct ProgramPart {
    char const* folder; // under the output, beside the 3D browser's
    void (*make)(ArtOutput& out);
    void (*scenes)(ArtOutput const& out, char const* folder); // may be none
};

void MakeKorrelArt(ArtOutput& out)
{
    out.SetResourceGroup("korrel_panes");
    MakeKorrelPaneArt(out);
    out.SetResourceGroup("korrel_toolbar");
    MakeKorrelToolbarArt(out);
    out.SetResourceGroup("korrel_notices");
    MakeKorrelNoticeArt(out);
}

constexpr ProgramPart kPrograms[] = {
    { "Korrel", MakeKorrelArt, WriteKorrelScenes },
};

} // namespace

bool WriteProgramArt(std::string const& programFolder, std::string const& storeSources, std::string& error)
{
    std::filesystem::path const root = std::filesystem::path(programFolder).parent_path();
    std::filesystem::path const sources = std::filesystem::path(storeSources).parent_path() / "program-stores";
    std::error_code ec;
    std::filesystem::remove_all(sources, ec);
    for (ProgramPart const& program : kPrograms) {
        std::filesystem::path const folder = root / program.folder;
        std::filesystem::remove_all(folder, ec); // no stale file survives a run
        ArtOutput out(sources / program.folder, folder);
        program.make(out);
        if (!ContactSheetFolder().empty()) {
            WriteContactSheets(out, ContactSheetFolder().c_str());
            if (program.scenes != nullptr)
                program.scenes(out, ContactSheetFolder().c_str());
        }
        if (!std::filesystem::exists(folder / "res")) {
            error = std::string(program.folder) + ": no resources written";
            return false;
        }
    }
    error.clear();
    return true;
}

} // namespace artgen::flat
