#include "tools/artgen/ArtOutput.h"
#include "tools/artgen/Art2d.h"
#include "tools/artgen/Look.h"

#include <algorithm>
#include <map>

namespace artgen::flat {

namespace {

// Clear pixels as a grey checker, so a stray key-coloured fringe stands out.
Canvas Shown(SheetRecord const& sheet, int maxWidth)
{
    Canvas shown = sheet.picture;
    if (sheet.key)
        for (int y = 0; y < shown.Height(); ++y)
            for (int x = 0; x < shown.Width(); ++x)
                if (shown.At(x, y) == *sheet.key)
                    shown.Set(x, y, ((x / 4 + y / 4) & 1) ? 0x9A9A9A : 0x6E6E6E);
    // Long strips of frames are laid out in columns of frames.
    int const frameH = shown.Height() / std::max(sheet.frames, 1);
    if (sheet.frames > 1 && shown.Height() > 400 && frameH > 0) {
        int const perColumn = std::max(1, 400 / frameH);
        int const columns = (sheet.frames + perColumn - 1) / perColumn;
        if ((shown.Width() + 2) * columns <= maxWidth) {
            Canvas laid((shown.Width() + 2) * columns, perColumn * frameH, 0x303030);
            for (int f = 0; f < sheet.frames; ++f)
                laid.BlitPart(shown, 0, f * frameH, shown.Width(), frameH, (f / perColumn) * (shown.Width() + 2),
                    (f % perColumn) * frameH);
            shown = laid;
        }
    }
    // Small sheets are shown at twice their size, pixel for pixel.
    if (shown.Width() <= 80 && shown.Height() <= 600) {
        Canvas big(shown.Width() * 2, shown.Height() * 2);
        for (int y = 0; y < big.Height(); ++y)
            for (int x = 0; x < big.Width(); ++x)
                big.Set(x, y, shown.At(x / 2, y / 2));
        shown = big;
    }
    return shown;
}

} // namespace

void WriteContactSheets(ArtOutput const& out, char const* folder)
{
    std::map<std::string, std::vector<SheetRecord const*>> groups;
    for (auto const& sheet : out.Sheets())
        groups[sheet.group].push_back(&sheet);
    int constexpr kWidth = 1280;
    for (auto const& [group, sheets] : groups) {
        // Shelf packing, each picture with its name above it.
        struct Placed {
            Canvas picture;
            std::string label;
            int x, y;
        };
        std::vector<Placed> placed;
        int x = 8, y = 8, shelf = 0;
        for (auto const* sheet : sheets) {
            Canvas shown = Shown(*sheet, kWidth - 16);
            std::string const label = sheet->name + " [" + std::to_string(sheet->frames) + "]";
            int const w = std::max(shown.Width(), TextWidth(label, Sans(11))), h = shown.Height() + 14;
            if (x + w > kWidth - 8 && x > 8) {
                x = 8;
                y += shelf + 10;
                shelf = 0;
            }
            placed.push_back({ std::move(shown), label, x, y });
            x += w + 12;
            shelf = std::max(shelf, h);
        }
        Canvas page(kWidth, y + shelf + 8, 0x202428);
        for (auto const& p : placed) {
            page.Text(p.x, p.y, p.label, Sans(11), 0xE0E0E0);
            page.Blit(p.picture, p.x, p.y + 14);
        }
        WritePng(std::filesystem::path(folder) / ("sheet_" + group + ".png"), page);
    }
}

} // namespace artgen::flat
