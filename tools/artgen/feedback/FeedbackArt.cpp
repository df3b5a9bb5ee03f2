// Feedback's pictures: the tiled paper behind its dialog and pages, the margin buttons and the
// send buttons, normal and pressed, the pages' headings and pictures (drawn see-through round
// their top-left pixel's colour), and the program's icon.
#include "tools/artgen/Look.h"
#include "tools/artgen/Porter.h"
#include "tools/artgen/programs/ProgramArt.h"

#include <filesystem>

namespace artgen::flat {

namespace feedback_art {

using namespace colour;

// Only the headings of the pages, the pressed captions and the privacy line use it.
constexpr Rgb kDarkRed = MakeRgb(132, 0, 0); // the pages' headings
// Every keyed picture here starts filled with this colour, and MakeFeedbackArt passes it as the
// see-through colour of the banner, the headings, the bug pictures and the porter picture.
constexpr Rgb kClear = 0xFF00FF;
// The ground of the paper tile, under its fibres.
constexpr Rgb kPaper = 0xF6EEDA;

// Cream paper with a few fibres on the tile's period, so that the tiles meet without a seam.
Canvas Paper()
{
    Canvas c(64, 72, kPaper);
    for (int i = 0; i < 48; ++i) {
        // Fibres are horizontal, so only x can run past the tile, and it wraps with % 64; y = (i *
        // 29) % 72 always stays inside the 72 rows. Lengths cycle through 2, 3 and 4 px. For i =
        // 39: x = 1599 % 64 = 63, y = 1131 % 72 = 51 and len = 2, so (63, 51) and (0, 51) are set,
        // and the fibre carries on across the seam into the next tile.
        int const x = (i * 41) % 64, y = (i * 29) % 72, len = 2 + i % 3;
        for (int k = 0; k < len; ++k)
            c.Set((x + k) % 64, y, i % 2 ? 0xEDE2C8 : 0xFBF6EA);
    }
    return c;
}

enum class SendMark { None,
    Fax,
    Post,
    Email };

// Draws the mark with its top-left at (x, y), inside the 22 px that GreyButton reserves. Fax and
// Post are 18 px wide and at most 15 high, Email is an "@" centred on x + 8, and None draws
// nothing.
void DrawMark(Canvas& c, SendMark mark, int x, int y)
{
    switch (mark) {
    case SendMark::None:
        break;
    case SendMark::Fax:
        c.Rect(x, y + 4, 18, 11, kOutline);
        c.Rect(x + 1, y + 5, 16, 9, 0xD8D8D0);
        c.Rect(x + 4, y, 10, 6, kOutline);
        c.Rect(x + 5, y + 1, 8, 5, kWhite);
        c.Rect(x + 3, y + 8, 6, 2, 0x404040);
        c.Rect(x + 11, y + 8, 4, 4, 0x2040C0);
        break;
    case SendMark::Post:
        c.Rect(x, y + 2, 18, 12, kOutline);
        c.Rect(x + 1, y + 3, 16, 10, kCream);
        c.Line(x + 1, y + 3, x + 9, y + 9, kOutline);
        c.Line(x + 9, y + 9, x + 17, y + 3, kOutline);
        c.Rect(x + 13, y + 4, 3, 3, kJacket);
        break;
    case SendMark::Email:
        c.Text(x + 8, y - 1, "@", Sans(17, true), 0x2040C0, Align::Centre);
        break;
    }
}

// A button of the time: grey face, raised edge, or pressed in with the contents a pixel down.
Canvas GreyButton(int w, int h, std::string_view caption, SendMark mark, bool pressed)
{
    // The outline goes first and the bevels go inside it. A pressed button gets one ring with the
    // dark grey first, and a raised button gets two nested rings with the light colours first.
    Canvas c(w, h, 0xC0C0C0);
    c.Frame(0, 0, w, h, kOutline);
    if (pressed)
        c.Bevel(1, 1, w - 2, h - 2, 0x808080, 0xDFDFDF);
    else {
        c.Bevel(1, 1, w - 2, h - 2, kWhite, 0x808080);
        c.Bevel(2, 2, w - 4, h - 4, 0xDFDFDF, 0xA0A0A0);
    }
    // When the button is pressed, this moves the mark and the caption together one pixel right and
    // one pixel down.
    int const d = pressed ? 1 : 0;
    // The 18 px mark plus a gap before the caption.
    int const markW = mark == SendMark::None ? 0 : 22;
    TextStyle font = Sans(13, true);
    // Shrinks the bold 13 px face one step at a time until the caption and the mark fit in w - 8,
    // which leaves 4 px on each side. It stops at 8 px even if the caption is still wider than
    // that.
    while (font.height > 8 && TextWidth(caption, font) + markW > w - 8)
        --font.height;
    int const textW = TextWidth(caption, font);
    // Centres the mark and the caption as one group. For example, w = 69, markW = 22 and textW =
    // 30 give (69 - 30 - 22) / 2 = 8, so the mark starts at x 8 and the caption at 30, each one
    // more when pressed.
    int const x0 = (w - textW - markW) / 2 + d;
    // Marks are placed as if they were 16 px tall, so on a 24 px button they start at y 4.
    DrawMark(c, mark, x0, (h - 16) / 2 + d);
    c.Text(x0 + markW, (h - LineHeight(font)) / 2 + d, caption, font, pressed ? kDarkRed : kInk);
    return c;
}

Canvas Banner()
{
    // The outer rounded rectangle covers rows 4 to 65, so rows 0 to 3 and 66 to 68 keep kClear,
    // and so does pixel (0, 0), which the scene reads as the see-through colour.
    Canvas c(422, 69, kClear);
    c.RoundRect(0, 4, 422, 62, 8, kDarkRed);
    c.RoundRect(3, 7, 416, 56, 6, kCream);
    // Brass rules just inside the cream panel, at the top and at the bottom.
    c.Rect(8, 12, 406, 1, kBrass);
    c.Rect(8, 57, 406, 1, kBrass);
    // The title starts at x 82, to the right of the porter badge, which is drawn last at (42, 38).
    c.Text(82, 12, "QUIB Feedback", Serif(30, true), kDarkRed);
    c.Text(84, 44, "Tell us what you think", Sans(11, true), kNavy);
    PorterBadge(c, 42, 38, 20);
    return c;
}

Canvas Heading(int w, int h, std::string_view text, bool padlock)
{
    Canvas c(w, h, kClear);
    c.RoundRect(0, 0, w, h, 5, kDarkRed);
    c.RoundRect(2, 2, w - 4, h - 4, 4, kCream);
    // A padlock, when asked for, takes the first 24 px after the 8 px margin and pushes the text
    // to the right.
    int x = 8;
    if (padlock) {
        c.Ring(x + 9, h / 2 - 3, 5, 2, kBrassDark);
        c.Rect(x + 2, h / 2 - 1, 14, 11, kBrass);
        c.Rect(x + 8, h / 2 + 2, 2, 5, kOutline);
        x += 24;
    }
    // The serif face starts 10 px shorter than the heading and shrinks, but not below 9, until it
    // fits w - x - 6. For "Your Privacy" (h 34, with a padlock) it starts at 24 px and must fit in
    // 244 - 32 - 6 = 206 px.
    TextStyle font = Serif(h - 10, true);
    while (font.height > 9 && TextWidth(text, font) > w - x - 6)
        --font.height;
    c.Text(x, (h - LineHeight(font)) / 2, text, font, kDarkRed);
    return c;
}

// A ladybird, for the bug report; with a magnifying glass over it for "About the Bug".
Canvas BugPicture(bool magnified)
{
    Canvas c(35, 35, kClear);
    // When magnified, the body is smaller and sits up and to the left, so that the glass (a ring
    // centred on 16, 16 with radius 12) circles it and the handle reaches (33, 33) inside the 35
    // px canvas.
    int const cx = magnified ? 14 : 17, cy = magnified ? 15 : 18, r = magnified ? 9 : 12;
    // The head disc sits on the body's top edge, and the body drawn next covers its lower half.
    c.Disc(cx, cy - r, r / 2, kOutline); // head
    c.Disc(cx, cy, r, kOutline);
    c.Disc(cx, cy, r - 1, 0xD02020);
    c.Rect(cx, cy - r + 1, 1, 2 * r - 2, kOutline);
    // Spot offsets are given for r = 12 and scaled by r / 12 with integer division. At r = 9, (-5,
    // -3) becomes (-3, -2) and (4, 4) becomes (3, 3). The spot radius is r / 5, which is 2 at r =
    // 12 and 1 at r = 9.
    for (auto [dx, dy] : { std::pair { -5, -3 }, { 5, -3 }, { -4, 4 }, { 4, 4 } })
        c.Disc(cx + dx * r / 12, cy + dy * r / 12, std::max(1, r / 5), kOutline);
    if (magnified) {
        c.Ring(16, 16, 12, 3, kOutline);
        c.Ring(16, 16, 11, 1, kBrass);
        c.Line(25, 25, 33, 33, kOutline, 4);
    }
    return c;
}

Canvas PorterWithForm()
{
    Canvas c(117, 98, kClear);
    // A form on a board, and the porter beside it pointing at it.
    c.Rect(6, 10, 58, 78, kOutline);
    c.Rect(8, 12, 54, 74, 0xA06A38);
    c.Rect(12, 18, 46, 64, kWhite);
    c.Rect(26, 8, 18, 7, 0x808890);
    // Six lines of writing, at y 26, 35, 44, 53, 62 and 71, each with a 6 px box beside it.
    for (int y = 26; y < 78; y += 9) {
        c.Rect(16, y, 24, 2, 0x8090B0);
        c.Frame(46, y - 2, 6, 6, kOutline);
    }
    // The tick sits in the first box, whose corner is at (46, 24).
    c.Line(47, 28, 49, 30, kDarkRed, 2);
    c.Line(49, 30, 53, 24, kDarkRed, 2);
    PorterPose pose;
    pose.handX = 2;
    pose.handY = 18;
    pose.scale = 1.0;
    DrawPorter(c, 68, 40, pose, kClear);
    return c;
}

} // namespace feedback_art

// Stores each picture under its resource number. Only the see-through pictures pass kClear as a
// third argument; the paper and the buttons are stored as drawn.
void MakeFeedbackArt(ArtOutput& out)
{
    using namespace feedback_art;
    out.BitmapResource(133, Paper());
    struct Margin {
        int normal, pressed;
        char const* caption;
    };
    // Each margin button gives its normal and its pressed number. All three are 69 by 24 and have
    // no mark.
    for (Margin m : { Margin { 193, 186, "Tell Us" }, { 189, 182, "Cancel" }, { 192, 185, "Print" } }) {
        out.BitmapResource(m.normal, GreyButton(69, 24, m.caption, SendMark::None, false));
        out.BitmapResource(m.pressed, GreyButton(69, 24, m.caption, SendMark::None, true));
    }
    out.BitmapResource(252, GreyButton(148, 24, "Fax", SendMark::Fax, false));
    out.BitmapResource(251, GreyButton(148, 24, "Fax", SendMark::Fax, true));
    out.BitmapResource(253, GreyButton(148, 24, "Post", SendMark::Post, false));
    out.BitmapResource(254, GreyButton(148, 24, "Post", SendMark::Post, true));
    out.BitmapResource(264, GreyButton(69, 24, "Email", SendMark::Email, false));
    out.BitmapResource(263, GreyButton(69, 24, "Email", SendMark::Email, true));
    out.BitmapResource(265, Banner(), kClear);
    out.BitmapResource(261, Heading(89, 29, "Welcome", false), kClear);
    out.BitmapResource(262, Heading(244, 34, "Your Privacy", true), kClear);
    out.BitmapResource(269, BugPicture(false), kClear);
    out.BitmapResource(268, BugPicture(true), kClear);
    out.BitmapResource(146, PorterWithForm(), kClear);
    ProgramIconResource(out, 128, IconMark::Letter);
}

void WriteFeedbackScene(ArtOutput const& out, char const* folder)
{
    // The top of the General Feedback page: the paper tiled, the pictures at their places, the
    // captions in black and the dark red, and the send buttons.
    auto picture = [&](int id) -> Canvas const& {
        // Pictures are found by the sheet name "bitmap_<id>.bmp", so MakeFeedbackArt must already
        // have filled out. An id with no sheet gets the first sheet's picture instead.
        std::string const name = "bitmap_" + std::to_string(id) + ".bmp";
        for (auto const& sheet : out.Sheets())
            if (sheet.name == name)
                return sheet.picture;
        return out.Sheets().front().picture;
    };
    Canvas page(440, 560);
    Canvas const& tile = picture(133);
    // The 64 by 72 tile goes down in 8 rows and across in 7 columns. The last row and column start
    // at 504 and 384 and run past the edge of the 440 by 560 page.
    for (int y = 0; y < page.Height(); y += tile.Height())
        for (int x = 0; x < page.Width(); x += tile.Width())
            page.Blit(tile, x, y);
    // Each keyed picture drops its own (0, 0) colour, rather than kClear directly.
    auto keyed = [&](int id, int x, int y) { page.BlitKeyed(picture(id), x, y, picture(id).At(0, 0)); };
    keyed(265, 6, 20);
    page.Text(6, 100, "Please choose the nature of your feedback:", Sans(11, true), 0x000000);
    page.Text(105, 123, "General Feedback", Sans(11), 0x000000);
    page.Text(140, 144, "Bug Report", Sans(11), 0x000000);
    keyed(261, 6, 170);
    page.Paragraph(6, 200, 424,
        "We would like to hear what you think of our products. Please answer the questions below and tell us what you "
        "would like us to do better.",
        Sans(11, false), 0x000000);
    keyed(262, 6, 445);
    page.Paragraph(6, 490, 424, "What you tell us stays with us: we never pass your details on.", Sans(11), feedback_art::kDarkRed);
    // The send buttons are copied whole, in their unpressed state.
    page.Blit(picture(253), 6, 530);
    page.Blit(picture(264), 165, 530);
    page.Blit(picture(252), 245, 530);
    // Writes scene_feedback.png into the given folder.
    WritePng(std::filesystem::path(folder) / "scene_feedback.png", page);
}

} // namespace artgen::flat
