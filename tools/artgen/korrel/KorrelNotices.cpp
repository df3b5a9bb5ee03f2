// The explorer's larger pictures and icons: the start-up splash, the guardian's banner, the
// congratulation picture and its fanfare, the two notices' backgrounds and their OK button, the
// program's icon, the confirmation dialogs' icons, the filter's state icons, the dead link and
// the library's folder icons.
#include "tools/artgen/Art2d.h"
#include "tools/artgen/Look.h"
#include "tools/artgen/Porter.h"
#include "tools/artgen/Synth.h"
#include "tools/artgen/programs/ProgramArt.h"

#include <cmath>

namespace artgen::flat {

// Named, so that the unity build keeps these helpers apart from the other files' alike ones.
namespace korrel_notices {

using namespace colour;

// Every icon canvas starts in this colour, and the same colour goes to IconResource, so whatever
// an icon leaves undrawn is see-through. The dead link also paints it to cut a gap between its two
// links.
constexpr Rgb kIconKey = 0xFF00FF;
// This fills the splash's sky and is also passed to DrawPorter as the colour behind the porter.
constexpr Rgb kNight = 0x141C3C;

// The hotel's front by night, windows lit, standing on the bottom edge of the box.
void HotelFront(Canvas& c, int x, int y, int w, int h)
{
    // The wall fills the whole box. The roof triangle is drawn above it: it rises h/5 over y and
    // overhangs 6 pixels on each side, so the drawing reaches outside the box at the top.
    c.Rect(x, y, w, h, 0xB8A484);
    c.Polygon({ { x - 6, y }, { x + w / 2, y - h / 5 }, { x + w + 6, y } }, 0x5A3A3A);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 5; ++col) {
            // Offsets are computed as col * (w - 16) / 5 in integers. For w 150 the columns start
            // 8, 34, 61, 88 and 115 pixels in. For h 110 the rows are 20 pixels apart.
            int const wx = x + 8 + col * (w - 16) / 5, wy = y + 8 + row * (h - 30) / 4;
            // Every window whose index row * 5 + col is a multiple of three is dark and the rest
            // are lit. The first window, index 0, is therefore dark.
            c.Rect(wx, wy, 12, 14, (row * 5 + col) % 3 ? 0xF8D870 : 0x34405A);
            c.Rect(wx + 5, wy, 2, 14, 0x6A4424);
        }
    // The door is centred and 22 high, so it ends exactly on the box's bottom edge.
    c.Rect(x + w / 2 - 12, y + h - 22, 24, 22, 0xF8E0A0);
    c.Frame(x + w / 2 - 12, y + h - 22, 24, 22, kBrassDark, 2);
}

// The size is 300 by 219 dialog units, turned into pixels through DialogBase, so the splash fits
// its dialog at the current font.
Canvas Splash()
{
    DialogUnits const du = DialogBase();
    int const w = du.X(300), h = du.Y(219);
    // Black shows through where the picture is black (its top-left pixel), as does the frame.
    Canvas c(w, h, kKeyBlack);
    // The night fill stops one pixel short of each edge, which leaves the kKeyBlack border the
    // frame comment relies on.
    c.Rect(1, 1, w - 2, h - 2, kNight);
    // Multiplying by 97 and 53 modulo the ranges scatters the stars the same way on every run. x
    // stays in [8, w - 9] and y in [6, 6 + h/2 - 1], so all stars lie in the upper half. Stars
    // with i a multiple of three are the warmer colour.
    for (int i = 0; i < 40; ++i) // stars
        c.Set(8 + (i * 97) % (w - 16), 6 + (i * 53) % (h / 2), i % 3 ? 0xC8D0F0 : 0xFFF0C0);
    c.Rect(1, h - 40, w - 2, 39, 0x2A2A30); // the street
    // The front's top is at h - 150 and it is 110 high, so its bottom lands at h - 40, the top of
    // the street.
    HotelFront(c, w - 190, h - 150, 150, 110);
    c.Frame(1, 1, w - 2, h - 2, kBrass, 2); // inside the black edge, which carries the key
    c.Text(24, 18, "Korrel", Serif(56, true), kCream);
    c.Rect(26, 84, 200, 2, kBrass);
    c.Text(26, 92, "The QUIB file explorer", Sans(16, true), 0xF0D890);
    c.Paragraph(26, 118, 190, "Your drives as storeys, your folders as corridors, your files as rooms.", Sans(12), kCream);
    PorterPose pose;
    pose.scale = 2.0;
    pose.handX = 4;
    pose.handY = 12;
    DrawPorter(c, w - 260, h - 126, pose, kNight);
    return c;
}

// The guardian's banner over the warning (white dialog, white is see-through).
Canvas GuardianBanner()
{
    // The background is white, which MakeKorrelNoticeArt gives as the key, so only the drawn
    // shapes show over the dialog.
    Canvas c(206, 68, kWhite);
    // A shield with a padlock.
    c.Polygon({ { 8, 6 }, { 34, 2 }, { 60, 6 }, { 58, 40 }, { 34, 64 }, { 10, 40 } }, kOutline);
    // The navy shield is the outline polygon moved about three pixels inwards, which leaves a dark
    // rim.
    c.Polygon({ { 11, 8 }, { 34, 5 }, { 57, 8 }, { 55, 39 }, { 34, 60 }, { 13, 39 } }, kNavy);
    // The ring is the padlock's shackle; the brass rectangle below is its body and the dark slot
    // is the keyhole.
    c.Ring(34, 24, 8, 3, kBrass);
    c.Rect(24, 26, 21, 17, kBrass);
    c.Rect(33, 31, 3, 7, kOutline);
    c.Text(70, 6, "Omvar", Serif(24, true), kNavy);
    c.Text(70, 32, "Guardian", Serif(24, true), kJacket);
    c.Rect(70, 64, 130, 2, kBrass);
    return c;
}

Canvas Congratulations()
{
    Canvas c(300, 180, kCream);
    c.Frame(0, 0, 300, 180, kNavy, 3);
    c.Frame(4, 4, 292, 172, kBrass);
    // A cup.
    c.Polygon({ { 30, 40 }, { 90, 40 }, { 80, 90 }, { 40, 90 } }, kBrass);
    // The two rings either side of the cup's top are its handles.
    c.Ring(28, 56, 10, 3, kBrassDark);
    c.Ring(92, 56, 10, 3, kBrassDark);
    c.Polygon({ { 30, 40 }, { 90, 40 }, { 80, 90 }, { 40, 90 } }, kBrass);
    c.Rect(52, 90, 16, 20, kBrassDark);
    c.Rect(40, 110, 40, 10, 0x6A4424);
    c.Rect(36, 120, 48, 8, 0x6A4424);
    // The digit is centred at x 60, midway between the cup's top corners at 30 and 90.
    c.Text(60, 54, "1", Serif(26, true), kBrassDark, Align::Centre);
    c.Text(200, 24, "Grand Master!", Serif(26, true), kJacket, Align::Centre);
    c.Paragraph(110, 66, 180, "You know every topic of Omvar Help. Korrel holds no more secrets from you.", Sans(13),
        kInk, Align::Centre);
    PorterPose pose;
    pose.handX = 30;
    pose.handY = 4;
    pose.finger = false;
    DrawPorter(c, 182, 128, pose, kCream);
    return c;
}

Canvas NoticeBackground(std::string_view title, std::string_view text)
{
    // The notice is 200 by 100 dialog units. The navy title bar is 26 pixels high with a 2-pixel
    // brass rule under it.
    DialogUnits const du = DialogBase();
    int const w = du.X(200), h = du.Y(100);
    Canvas c(w, h, kCream);
    c.Rect(0, 0, w, 26, kNavy);
    c.Rect(0, 26, w, 2, kBrass);
    c.Text(w / 2, 5, title, Sans(15, true), kCream, Align::Centre);
    PorterBadge(c, 30, 60, 16);
    // The text starts at x 58, clear of the badge centred at x 30. Its width w - 66 leaves an
    // 8-pixel right margin.
    c.Paragraph(58, 40, w - 66, text, Sans(12), kInk);
    return c;
}

Canvas OkFace()
{
    DialogUnits const du = DialogBase();
    // The face is two pixels smaller each way than a 50 by 14 dialog-unit button.
    return ButtonFace(du.X(50) - 2, du.Y(14) - 2, "OK", FaceStyle::Navy, false);
}

// Icons at 32 and 16 pixels, drawn on a 32 grid.
struct IconPen {
    Canvas& c;
    int s;
    // This maps a coordinate on the 32 grid to pixels at size s. At s 16, U(5) is 2 and U(7) is 3.
    int U(int v) const { return v * s / 32; }
    void Rect(int x, int y, int w, int h, Rgb colour) const
    {
        // Width and height are the difference of the scaled edges, so neighbouring shapes meet
        // without gaps. They are never less than one pixel, so thin strokes survive at 16. For
        // example, x 4 and w 1 at s 16 gives U(5) - U(4) = 0, which is raised to 1.
        c.Rect(U(x), U(y), std::max(1, U(x + w) - U(x)), std::max(1, U(y + h) - U(y)), colour);
    }
    void Outlined(int x, int y, int w, int h, Rgb colour) const
    {
        Rect(x, y, w, h, kOutline);
        // The fill is inset by one real pixel rather than one grid unit, so the outline stays one
        // pixel wide at both sizes.
        c.Rect(U(x) + 1, U(y) + 1, std::max(1, U(x + w) - U(x) - 2), std::max(1, U(y + h) - U(y) - 2), colour);
    }
    void Line(int x0, int y0, int x1, int y1, Rgb colour, int thick) const
    {
        // The thickness scales with the size but never drops below one pixel.
        c.Line(U(x0), U(y0), U(x1), U(y1), colour, std::max(1, thick * s / 32));
    }
};

void Document(IconPen const& p, int x, int y)
{
    // The sheet is 14 by 18 on the grid, with three grey text lines.
    p.Outlined(x, y, 14, 18, kWhite);
    for (int row = 0; row < 3; ++row)
        p.Rect(x + 3, y + 5 + row * 4, 8, 1, 0x8090B0);
}
void FolderShape(IconPen const& p, int x, int y)
{
    // The body starts 2 units down. The tab is drawn as a dark strip with the face colour inset,
    // so it joins the body's outline.
    p.Outlined(x, y + 2, 18, 13, 0xF0C848);
    p.Rect(x + 1, y, 7, 3, kOutline);
    p.Rect(x + 2, y + 1, 5, 2, 0xF0C848);
}
void Skip(IconPen const& p, int x, int y)
{
    p.Outlined(x, y + 2, 14, 12, 0xE0A020);
    p.Rect(x + 2, y + 5, 10, 1, 0x9A6A10);
    // The dark strip on top is one unit wider than the body on each side.
    p.Rect(x - 1, y, 16, 3, kOutline);
}
void Arrow(IconPen const& p, int x, int y, Rgb colour)
{
    p.Rect(x, y + 3, 8, 3, colour);
    // At 32 pixels the tip drops one pixel. For y 10, the head spans 10 to 19, and the tip moves
    // from U(14) = 14 to 15, which centres it. At 16 the span is 5 to 9 and the tip stays at 7,
    // already the middle.
    p.c.Polygon({ { p.U(x + 7), p.U(y) }, { p.U(x + 12), p.U(y + 4) + (p.s < 32 ? 0 : 1) }, { p.U(x + 7), p.U(y + 9) } }, colour);
}
void Cross(IconPen const& p, int x, int y, int size)
{
    p.Line(x, y, x + size, y + size, 0xD01010, 3);
    p.Line(x, y + size, x + size, y, 0xD01010, 3);
}
void Tick(IconPen const& p, int x, int y, int size)
{
    // The short stroke runs from mid-left down to a third of the way along the bottom; the long
    // stroke rises to the top right.
    p.Line(x, y + size / 2, x + size / 3, y + size, 0x109010, 3);
    p.Line(x + size / 3, y + size, x + size, y, 0x109010, 3);
}

enum class IconKind { Program,
    FileDelete,
    FolderDelete,
    ManyDelete,
    FileReplace,
    FolderReplace,
    Rename,
    Move,
    NotIncluded,
    Included,
    DeadLink };

Canvas IconPicture(IconKind kind, int s)
{
    Canvas c(s, s, kIconKey);
    IconPen const p { c, s };
    switch (kind) {
    case IconKind::Program:
        p.Outlined(2, 10, 20, 20, 0xE8D8B8);
        c.Polygon({ { p.U(0), p.U(11) }, { p.U(12), p.U(2) }, { p.U(24), p.U(11) } }, 0x8A4A40);
        // These loops draw two rows of windows (y 14 and 20) by three columns (x 5, 12 and 19),
        // six in all.
        for (int y = 14; y < 26; y += 6)
            for (int x = 5; x < 20; x += 7)
                p.Rect(x, y, 4, 4, 0xFFD860);
        // The folder overlaps the house's lower right.
        FolderShape(p, 13, 15);
        break;
    case IconKind::FileDelete:
        Document(p, 3, 2);
        Skip(p, 15, 16);
        break;
    case IconKind::FolderDelete:
        FolderShape(p, 1, 3);
        Skip(p, 15, 16);
        break;
    case IconKind::ManyDelete:
        Document(p, 1, 1);
        Document(p, 6, 5);
        Document(p, 11, 9);
        Skip(p, 16, 17);
        break;
    case IconKind::FileReplace:
        Document(p, 1, 6);
        Arrow(p, 13, 10, 0x2040C0);
        Document(p, 17, 6);
        break;
    case IconKind::FolderReplace:
        FolderShape(p, 0, 8);
        Arrow(p, 12, 9, 0x2040C0);
        FolderShape(p, 13, 14);
        break;
    case IconKind::Rename:
        Document(p, 2, 4);
        // A dark 6-thick stroke with a yellow 3-thick stroke inside gives an outlined pencil; the
        // small square is its tip.
        p.Line(14, 26, 28, 8, kOutline, 6);
        p.Line(15, 25, 27, 9, 0xF0C040, 3);
        p.Rect(12, 26, 3, 3, kOutline);
        break;
    case IconKind::Move:
        Document(p, 1, 2);
        Arrow(p, 12, 8, 0x109010);
        FolderShape(p, 13, 16);
        break;
    case IconKind::NotIncluded:
    case IconKind::Included:
        p.Outlined(4, 4, 24, 24, kWhite);
        // Both kinds share the white box; only the mark inside differs.
        if (kind == IconKind::Included)
            Tick(p, 8, 9, 16);
        else
            Cross(p, 9, 9, 14);
        break;
    case IconKind::DeadLink:
        Document(p, 4, 2);
        // A broken chain link under a red cross.
        c.Ring(p.U(12), p.U(24), std::max(2, p.U(5)), std::max(1, p.U(2)), 0x606870);
        c.Ring(p.U(23), p.U(24), std::max(2, p.U(5)), std::max(1, p.U(2)), 0x606870);
        // Painting the key colour between the rings makes that strip see-through, which breaks the
        // chain.
        p.Rect(16, 19, 3, 10, kIconKey);
        Cross(p, 17, 3, 12);
        break;
    }
    return c;
}

void Icon(ArtOutput& out, int id, IconKind kind)
{
    // Both sizes come from the same drawing code, at 32 and at 16 pixels.
    out.IconResource(id, IconPicture(kind, 32), IconPicture(kind, 16), kIconKey);
}

// Three rising notes and a chord, 22,050 Hz, 16 bits.
SoundRecord Fanfare()
{
    SoundRecord sound { "congratulation", 22050, 16, {} };
    struct Note {
        double start, length, pitch;
    };
    // Three notes of 0.18 s each follow one another, then a three-note chord starts at 0.56 s and
    // lasts 0.9 s. The chord ends at 1.46 s, inside the 1.5 s buffer.
    constexpr Note notes[] = { { 0.0, 0.18, 523.25 }, { 0.18, 0.18, 659.25 }, { 0.36, 0.18, 783.99 }, { 0.56, 0.9, 1046.5 },
        { 0.56, 0.9, 783.99 }, { 0.56, 0.9, 659.25 } };
    int const total = synth::Samples(1.5, sound.rate);
    std::vector<double> mix(std::size_t(total), 0.0);
    for (Note const& n : notes) {
        int const from = synth::Samples(n.start, sound.rate), count = synth::Samples(n.length, sound.rate);
        // Any part of a note past the buffer's end is dropped.
        for (int i = 0; i < count && from + i < total; ++i) {
            double const t = double(i) / sound.rate;
            // The attack ramps up over 10 ms and the release down over the note's last 50 ms;
            // taking the smaller of the two shapes both ends. For a 0.18 s note at t 0.16, release
            // is 0.02 / 0.05 = 0.4. Clamping at zero keeps the envelope from going negative, and
            // exp(-2t) adds a steady decay.
            double const attack = std::min(1.0, t / 0.01), release = std::min(1.0, (n.length - t) / 0.05);
            double const env = std::max(0.0, std::min(attack, release)) * std::exp(-t * 2.0);
            // The tone is the pitch plus its second and third harmonics at weights 0.4 and 0.2.
            double const tone = std::sin(2 * synth::kPi * n.pitch * t) + 0.4 * std::sin(4 * synth::kPi * n.pitch * t)
                + 0.2 * std::sin(6 * synth::kPi * n.pitch * t);
            // Notes add into the same buffer, so the chord's three notes sum where they overlap.
            mix[std::size_t(from + i)] += 0.3 * env * tone;
        }
    }
    for (double v : mix)
        sound.samples.push_back(float(v));
    // The last sample is set to zero so the sound stops at rest.
    sound.samples.back() = 0.0f;
    return sound;
}

} // namespace korrel_notices

using namespace korrel_notices;

void MakeKorrelNoticeArt(ArtOutput& out)
{
    // The splash is keyed on black and the banner on white; the other pictures carry no key.
    out.BitmapResource(238, Splash(), kKeyBlack);
    out.BitmapResource(287, GuardianBanner(), kWhite);
    out.BitmapResource(295, Congratulations());
    out.BitmapResource(300,
        NoticeBackground("QUIB Zolt Not Found",
            "QUIB Zolt, the 3D browser, could not be started. Please check that it is installed in its folder beside Korrel."));
    out.BitmapResource(303,
        NoticeBackground("Korrel Overview",
            "The overview documents could not be opened. Please check that they are installed in Korrel's docs folder."));
    out.BitmapResource(302, OkFace());
    WaveResource(out, 298, Fanfare());

    Icon(out, 128, IconKind::Program);
    Icon(out, 142, IconKind::FileDelete);
    Icon(out, 143, IconKind::FolderDelete);
    Icon(out, 144, IconKind::ManyDelete);
    Icon(out, 145, IconKind::FileReplace);
    Icon(out, 146, IconKind::FolderReplace);
    Icon(out, 147, IconKind::Rename);
    Icon(out, 148, IconKind::Move);
    Icon(out, 164, IconKind::NotIncluded);
    Icon(out, 165, IconKind::Included);
    // The dead-link icon is written under two ids.
    Icon(out, 233, IconKind::DeadLink);
    Icon(out, 235, IconKind::DeadLink);
    // The drive pane's list style and the library's questions show virtual and categorised
    // folders with these.
    MakeLibraryFolderIcons(out);

    // The overview documents the toolbar's Overview button opens.
    std::string const overview = "<html><head><title>Korrel Overview</title></head><body>\n"
                                 "<h1>Korrel</h1>\n<p>Korrel is the QUIB file explorer. Your drives stand as the storeys "
                                 "of a building in the drive pane, your folders as its corridors in the folder pane and "
                                 "your files as the rooms of the file pane. The preview pane shows the file you selected, "
                                 "and the clipboard pane holds what you want to copy or move.</p>\n"
                                 "<p>Omvar Help tells you about whatever the mouse points at. Push F2 when you know a "
                                 "topic and watch your score rise.</p>\n</body></html>\n";
    // The overview goes into a docs folder beside the resource folder. The string's bytes are
    // written as they are, with no terminator.
    WriteFile(out.ResourceFolder().parent_path() / "docs" / "kr_index.htm",
        std::vector<std::uint8_t>(overview.begin(), overview.end()));
}

} // namespace artgen::flat
