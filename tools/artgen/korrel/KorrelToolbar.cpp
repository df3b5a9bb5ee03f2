// The explorer's toolbar: 16-colour-style button pictures with a one-pixel dark outline, each in
// its two states (inactive and active, normal and pressed, or normal and flashing), the score
// panel's backgrounds and rank badges, and the help window's hold and known buttons.
#include "tools/artgen/Look.h"
#include "tools/artgen/programs/ProgramArt.h"

#include <functional>

namespace artgen::flat {

// Named, so that the unity build keeps these helpers apart from the other files' alike ones.
namespace korrel_toolbar {

using namespace colour;

constexpr Rgb kClear = 0xFF00FF; // where the icon is not drawn, while it is being drawn
constexpr Rgb kFace = 0xC0C0C0; // the button face of the time
constexpr Rgb kFaceShadow = 0x808080;
constexpr Rgb kEdge = 0x000000;
constexpr Rgb kFlash = 0xFFE860;
constexpr Rgb kPlasterTone = 0xE8D8B8;
constexpr int kIcon = 21; // the face inside a 25 by 25 button's edges

using Drawing = std::function<void(Canvas&)>;

// The drawn pixels get a one-pixel dark outline round them.
void Outline(Canvas& c)
{
    Canvas const drawn = c;
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            if (drawn.At(x, y) != kClear)
                continue;
            bool near = false;
            for (auto [dx, dy] : { std::pair { -1, 0 }, { 1, 0 }, { 0, -1 }, { 0, 1 } })
                near |= drawn.Contains(x + dx, y + dy) && drawn.At(x + dx, y + dy) != kClear;
            if (near)
                c.Set(x, y, kEdge);
        }
}

Canvas IconOf(Drawing const& draw, int w = kIcon)
{
    Canvas c(w, kIcon, kClear);
    draw(c);
    Outline(c);
    return c;
}

enum class State { Active,
    Inactive,
    Pressed,
    Flash };

// The picture in a state: the face behind, the icon in colour, etched grey when inactive, one
// pixel down and right on a checked face when pressed.
Canvas ButtonPicture(Drawing const& draw, State state, int w = kIcon)
{
    Canvas const icon = IconOf(draw, w);
    Canvas c(w, kIcon, state == State::Flash ? kFlash : kFace);
    if (state == State::Pressed) {
        for (int y = 0; y < kIcon; ++y)
            for (int x = 0; x < w; ++x)
                if ((x + y) % 2 == 0)
                    c.Set(x, y, kWhite);
        c.Rect(0, 0, w, 1, kFaceShadow);
        c.Rect(0, 0, 1, kIcon, kFaceShadow);
    }
    if (state == State::Flash)
        c.Frame(0, 0, w, kIcon, 0xE0A000);
    // Inactive: the dark strokes (outline and inner lines) etched in grey over a white shadow,
    // the light fills left as face, as the desktop draws a disabled picture.
    auto ink = [&](int x, int y) {
        Rgb const p = icon.At(x, y);
        return p != kClear && RedOf(p) * 3 + GreenOf(p) * 6 + BlueOf(p) < 1400;
    };
    if (state == State::Inactive) {
        for (int y = 0; y < kIcon; ++y)
            for (int x = 0; x < w; ++x)
                if (ink(x, y) && c.Contains(x + 1, y + 1) && !ink(x + 1, y + 1))
                    c.Set(x + 1, y + 1, kWhite);
        for (int y = 0; y < kIcon; ++y)
            for (int x = 0; x < w; ++x)
                if (ink(x, y))
                    c.Set(x, y, kFaceShadow);
        return c;
    }
    int const d = state == State::Pressed ? 1 : 0;
    for (int y = 0; y < kIcon; ++y)
        for (int x = 0; x < w; ++x) {
            Rgb const p = icon.At(x, y);
            if (p != kClear && c.Contains(x + d, y + d))
                c.Set(x + d, y + d, p);
        }
    return c;
}

// The pictures themselves, drawn in a 21 by 21 box (an outline pixel is left free round them).

void Bin(Canvas& c)
{
    c.Polygon({ { 5, 6 }, { 16, 6 }, { 15, 19 }, { 6, 19 } }, 0x8A96A4);
    for (int x = 7; x < 15; x += 3)
        c.Rect(x, 8, 1, 10, 0x5A6470);
    c.Rect(3, 4, 15, 2, 0xB8C4D0);
    c.Rect(8, 2, 5, 2, 0xB8C4D0);
}

void PropertiesCard(Canvas& c)
{
    c.Rect(3, 2, 14, 17, kWhite);
    for (int y = 11; y < 18; y += 3)
        c.Rect(5, y, 10, 1, 0x8090B0);
    c.Disc(10, 6, 3, 0x2040C0);
    c.Rect(10, 4, 1, 1, kWhite);
    c.Rect(10, 6, 1, 3, kWhite);
}

void UndoArrow(Canvas& c)
{
    // An arc over the top from the right, ending in a head that points down on the left.
    c.Ring(11, 13, 7, 3, 0x2040C0);
    c.Rect(2, 13, 18, 8, kClear);
    c.Polygon({ { 1, 12 }, { 10, 12 }, { 5, 18 } }, 0x2040C0);
}

void LetterWithArrow(Canvas& c, bool larger)
{
    TextStyle const font = Serif(larger ? 17 : 12, true);
    c.Text(larger ? 8 : 7, larger ? 2 : 7, "A", font, 0x101010, Align::Centre);
    if (larger)
        c.Polygon({ { 14, 11 }, { 20, 11 }, { 17, 5 } }, 0x20A020);
    else
        c.Polygon({ { 14, 8 }, { 20, 8 }, { 17, 14 } }, 0xD02020);
}

void FontChoice(Canvas& c)
{
    c.Rect(2, 3, 17, 15, kWhite);
    c.Text(10, 3, "Aa", Serif(13, true), 0x2040C0, Align::Centre);
}

void Tags(Canvas& c)
{
    static constexpr Rgb kTag[] = { 0xE04040, 0x40B040, 0x4060E0 };
    for (int t = 0; t < 3; ++t) {
        int const x = 3 + t * 5, y = 3 + t * 2;
        c.Polygon({ { x, y + 3 }, { x + 3, y }, { x + 7, y }, { x + 7, y + 10 }, { x, y + 10 } }, kTag[t]);
        c.Set(x + 3, y + 3, kWhite);
    }
}

void RemoveTags(Canvas& c)
{
    Tags(c);
    c.Line(4, 15, 18, 3, 0xD00000, 2);
    c.Line(4, 3, 18, 15, 0xD00000, 2);
}

void NewDrive(Canvas& c)
{
    c.Rect(2, 10, 17, 8, 0xB0B4BC);
    c.Rect(13, 14, 3, 2, 0x30C030);
    int const cx = 14, cy = 6, r = 5;
    c.Polygon({ { cx, cy - r }, { cx + 1, cy - 1 }, { cx + r, cy }, { cx + 1, cy + 1 }, { cx, cy + r }, { cx - 1, cy + 1 },
                  { cx - r, cy }, { cx - 1, cy - 1 } },
        0xFFD020);
}

void InclusionList(Canvas& c)
{
    c.Rect(2, 2, 17, 17, kWhite);
    for (int row = 0; row < 3; ++row) {
        int const y = 4 + row * 5;
        if (row != 1) { // a tick
            c.Line(4, y + 1, 5, y + 2, 0x109010);
            c.Line(5, y + 2, 8, y - 1, 0x109010);
        } else { // a cross
            c.Line(4, y - 1, 7, y + 2, 0xC01010);
            c.Line(4, y + 2, 7, y - 1, 0xC01010);
        }
        c.Rect(10, y, 7, 1, 0x606880);
    }
}

void Storeys(Canvas& c, bool gaps)
{
    int const g = gaps ? 2 : 0;
    c.Polygon({ { 3, 6 - g }, { 10, 1 - g + 1 }, { 17, 6 - g } }, 0x8A4A40);
    for (int s = 0; s < 3; ++s) {
        int const y = 6 + s * (4 + g) - g;
        c.Rect(4, y, 13, 4, kPlasterTone);
        c.Rect(6, y + 1, 2, 2, 0x34405A);
        c.Rect(12, y + 1, 2, 2, 0x34405A);
    }
    c.Rect(4, 6 + 3 * (4 + g) - g, 13, 2, 0x8A8A90);
}

void ViewStyle(Canvas& c)
{
    // A small building beside list lines: the graphic view and the list.
    c.Polygon({ { 1, 6 }, { 5, 2 }, { 9, 6 } }, 0x8A4A40);
    c.Rect(2, 6, 7, 12, 0xE8D8B8);
    for (int y = 8; y < 17; y += 3)
        c.Rect(4, y, 3, 2, 0x34405A);
    c.Rect(11, 3, 9, 15, kWhite);
    for (int y = 5; y < 17; y += 3) {
        c.Rect(12, y, 2, 2, 0xE8C050);
        c.Rect(15, y, 4, 1, 0x606880);
    }
}

void LearnerPlate(Canvas& c)
{
    c.Rect(3, 3, 15, 15, kWhite);
    c.Rect(7, 5, 3, 11, 0xD01010);
    c.Rect(7, 13, 8, 3, 0xD01010);
}

void ExpertCap(Canvas& c)
{
    c.Polygon({ { 1, 8 }, { 10, 4 }, { 19, 8 }, { 10, 12 } }, 0x202840);
    c.Rect(5, 10, 10, 5, 0x202840);
    c.Rect(17, 8, 1, 7, 0xFFD020);
    c.Rect(16, 15, 3, 2, 0xFFD020);
}

void HelpBubble(Canvas& c, bool lit)
{
    Rgb const fill = lit ? 0xFFF080 : 0xF0E0A0;
    c.Ellipse(1, 2, 19, 14, fill);
    c.Polygon({ { 5, 13 }, { 9, 15 }, { 3, 19 } }, fill);
    c.Text(10, 2, "?", Sans(14, true), 0x2040C0, Align::Centre);
}

void Envelope(Canvas& c)
{
    c.Rect(2, 5, 17, 12, kWhite);
    c.Line(3, 6, 10, 11, 0x8090B0);
    c.Line(10, 11, 17, 6, 0x8090B0);
    c.Rect(14, 7, 3, 3, kJacket); // a stamp
}

void Book(Canvas& c)
{
    c.Polygon({ { 1, 5 }, { 10, 7 }, { 10, 19 }, { 1, 17 } }, kWhite);
    c.Polygon({ { 10, 7 }, { 19, 5 }, { 19, 17 }, { 10, 19 } }, 0xF0ECE0);
    for (int y = 9; y < 17; y += 3) {
        c.Line(3, y - 1, 8, y, 0x8090B0);
        c.Line(12, y, 17, y - 1, 0x8090B0);
    }
    c.Rect(9, 3, 2, 16, kJacket); // a bookmark ribbon
}

void Launch(Canvas& c)
{
    // The hotel and the browser's name.
    c.Polygon({ { 2, 7 }, { 9, 2 }, { 16, 7 } }, 0x8A4A40);
    c.Rect(3, 7, 13, 12, 0xE8D8B8);
    for (int y = 9; y < 17; y += 4)
        for (int x = 5; x < 14; x += 5)
            c.Rect(x, y, 3, 2, 0xFFD860);
    c.Rect(8, 15, 3, 4, 0x6A4424);
    c.Text(40, 2, "Zolt!", Sans(15, true), kNavy, Align::Centre);
}

struct ToolButton {
    int normal, second;
    Drawing draw;
    State normalState, secondState;
    Drawing secondDraw {}; // when the second picture shows something else
};

// The score panel's plate: cream with a navy rule while the help window shows, grey otherwise;
// the badge sits at the left, the rank at x 21, the timer at x 150.
Canvas ScorePlate(bool helpVisible)
{
    Canvas c(288, 25, helpVisible ? kCream : 0xD4D0C8);
    c.Frame(0, 0, 288, 25, helpVisible ? kNavy : 0x808080);
    c.Bevel(1, 1, 286, 23, kWhite, helpVisible ? kCreamDark : 0xA0A0A0);
    c.Rect(146, 4, 1, 17, helpVisible ? kBrass : 0xA0A0A0);
    c.Rect(1, 23, 286, 1, helpVisible ? kBrass : 0xA0A0A0);
    return c;
}

// A rank badge: a navy shield with the rank's sign.
Canvas Badge(int rank)
{
    Canvas c(18, 18, kNavy);
    c.Frame(0, 0, 18, 18, kBrassDark);
    c.Frame(1, 1, 16, 16, kBrass);
    auto chevrons = [&](int n) {
        for (int i = 0; i < n; ++i) {
            int const y = 5 + i * 4 - (n - 1) * 2 + 2;
            c.Line(4, y + 2, 9, y - 1, kBrass, 2);
            c.Line(9, y - 1, 14, y + 2, kBrass, 2);
        }
    };
    auto star = [&](int cx, int cy, int r, Rgb colour) {
        c.Polygon({ { cx, cy - r }, { cx + r / 3, cy - r / 3 }, { cx + r, cy - r / 4 }, { cx + r / 2, cy + r / 4 },
                      { cx + r * 2 / 3, cy + r }, { cx, cy + r / 2 }, { cx - r * 2 / 3, cy + r }, { cx - r / 2, cy + r / 4 },
                      { cx - r, cy - r / 4 }, { cx - r / 3, cy - r / 3 } },
            colour);
    };
    switch (rank) {
    case 0: // beginner: a sprout
        c.Rect(8, 8, 2, 7, 0x40C040);
        c.Ellipse(3, 5, 6, 4, 0x60E060);
        c.Ellipse(9, 4, 6, 4, 0x60E060);
        break;
    case 1:
    case 2:
    case 3:
        chevrons(rank);
        break;
    case 4:
        star(9, 9, 6, 0xC8D0D8);
        break;
    case 5:
        star(6, 9, 4, 0xC8D0D8);
        star(12, 9, 4, 0xC8D0D8);
        break;
    case 6:
        star(9, 9, 7, 0xFFD020);
        break;
    default: // grand master: a crown
        c.Polygon({ { 3, 13 }, { 3, 5 }, { 6, 9 }, { 9, 4 }, { 12, 9 }, { 15, 5 }, { 15, 13 } }, 0xFFD020);
        c.Rect(3, 13, 13, 2, 0xE0A000);
        c.Set(9, 8, 0xD02020);
        break;
    }
    return c;
}

// The help window's round buttons, 23 by 23: the hold lamp (red when held) and the known tick.
Canvas HelpButton(bool hold, bool on)
{
    Canvas c(23, 23, 0xF2E8D0);
    c.Disc(11, 11, 11, kOutline);
    c.Disc(11, 11, 10, on ? kBrass : 0xB0A890);
    c.Disc(11, 11, 8, kOutline);
    if (hold) {
        c.Disc(11, 11, 7, on ? 0xF03020 : 0x602020);
        if (on)
            c.Disc(9, 9, 2, 0xFFB0A0);
    } else {
        c.Disc(11, 11, 7, on ? 0xF8F8F0 : 0xD8D4C8);
        if (on) {
            c.Line(7, 11, 10, 14, 0x109010, 2);
            c.Line(10, 14, 16, 7, 0x109010, 2);
        }
    }
    return c;
}

} // namespace korrel_toolbar

using namespace korrel_toolbar;

void MakeKorrelToolbarArt(ArtOutput& out)
{
    Drawing const larger = [](Canvas& c) { LetterWithArrow(c, true); };
    Drawing const smaller = [](Canvas& c) { LetterWithArrow(c, false); };
    Drawing const storeys = [](Canvas& c) { Storeys(c, false); };
    Drawing const gaps = [](Canvas& c) { Storeys(c, true); };
    Drawing const help = [](Canvas& c) { HelpBubble(c, false); };
    Drawing const helpLit = [](Canvas& c) { HelpBubble(c, true); };
    ToolButton const buttons[] = {
        { 200, 201, Bin, State::Inactive, State::Active },
        { 210, 211, PropertiesCard, State::Inactive, State::Active },
        { 214, 215, UndoArrow, State::Inactive, State::Active },
        { 218, 219, larger, State::Inactive, State::Active },
        { 220, 221, smaller, State::Inactive, State::Active },
        { 202, 203, FontChoice, State::Inactive, State::Active },
        { 265, 264, RemoveTags, State::Inactive, State::Active },
        { 198, 199, Tags, State::Active, State::Pressed },
        { 216, 217, NewDrive, State::Active, State::Pressed },
        { 208, 209, InclusionList, State::Active, State::Pressed },
        { 212, 213, ViewStyle, State::Active, State::Pressed },
        { 204, 205, storeys, State::Active, State::Active, gaps },
        { 257, 256, LearnerPlate, State::Active, State::Active, ExpertCap },
        { 206, 207, help, State::Active, State::Pressed, helpLit },
        { 274, 273, Envelope, State::Active, State::Flash },
        { 292, 291, Book, State::Active, State::Flash },
    };
    for (ToolButton const& b : buttons) {
        out.BitmapResource(b.normal, ButtonPicture(b.draw, b.normalState));
        out.BitmapResource(b.second, ButtonPicture(b.secondDraw ? b.secondDraw : b.draw, b.secondState));
    }
    out.BitmapResource(294, ButtonPicture(Launch, State::Active, 64));
    out.BitmapResource(293, ButtonPicture(Launch, State::Flash, 64));

    out.BitmapResource(240, ScorePlate(true));
    out.BitmapResource(248, ScorePlate(false));
    int const badgeOfRank[] = { 246, 247, 244, 245, 242, 243, 249, 241 };
    for (int rank = 0; rank < 8; ++rank)
        out.BitmapResource(badgeOfRank[rank], Badge(rank));

    out.BitmapResource(191, HelpButton(true, true));
    out.BitmapResource(190, HelpButton(true, false));
    out.BitmapResource(189, HelpButton(false, true));
    out.BitmapResource(188, HelpButton(false, false));
}

} // namespace artgen::flat
