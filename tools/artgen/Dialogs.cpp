// The 3D browser's message boxes: the backgrounds the dialog family draws its lines on, the
// pictures whose message is part of the picture, the type-in fields, the buttons, and the pieces
// of the inclusion, progress and properties boxes.
#include "tools/artgen/ArtOutput.h"
#include "tools/artgen/DialogWords.h"
#include "tools/artgen/Art2d.h"
#include "tools/artgen/Look.h"

#include <array>

namespace artgen::flat {

namespace {

using namespace colour;

// Size of one button frame; the button sheet stacks 18 of them.
constexpr int kButtonW = 66, kButtonH = 20;

// Room on the left for the lines the program writes from x + 60: a round badge.
Canvas TextBackground(int w, int h, Rgb fill)
{
    // The fill is the canvas colour before DialogCard draws; MakeDialogArt passes the sheet's key
    // colour here, so whatever the card leaves uncovered matches the key.
    Canvas c(w, h, fill);
    DialogCard(c, 0, 0, w, h);
    PorterBadge(c, 30, 34, 17);
    return c;
}

// A card whose message is drawn into it: a title band, the text and, below, room for the
// buttons the program places.
Canvas MessageCard(int w, int h, std::string_view title, std::string_view text, Rgb fill = kKeyBlack,
    int textTop = 30, int textLeft = 64)
{
    Canvas c(w, h, fill);
    DialogCard(c, 0, 0, w, h, title);
    // The porter beside the text, or above it when the text uses the whole width.
    if (textLeft >= 56)
        PorterBadge(c, 32, textTop + 20, 18);
    else
        PorterBadge(c, w / 2, textTop - 26, 18);
    // The text fills the width right of textLeft less a 12-pixel margin: a 300-wide card with
    // textLeft 64 wraps at 224.
    c.Paragraph(textLeft, textTop, w - textLeft - 12, text, Sans(14), kInk);
    return c;
}

void StopSign(Canvas& c, int cx, int cy, int r)
{
    std::vector<Point> octagon, inner;
    for (int i = 0; i < 8; ++i) {
        // Octagon corners as offsets in twelfths of r, scaled with integer division.
        static constexpr int ox[] = { -5, 5, 12, 12, 5, -5, -12, -12 };
        static constexpr int oy[] = { -12, -12, -5, 5, 12, 12, 5, -5 };
        octagon.push_back({ cx + ox[i] * r / 12, cy + oy[i] * r / 12 });
        // The inner octagon uses r - 4, leaving a white rim of about 4 pixels at its widest
        // points: with r=64 the top edge is at cy-64 outside and cy-60 inside.
        inner.push_back({ cx + ox[i] * (r - 4) / 12, cy + oy[i] * (r - 4) / 12 });
    }
    // White first and then red over it; the second Polygon covers the first except for the rim.
    c.Polygon(octagon, kWhite);
    c.Polygon(inner, 0xC8202C);
    // Text height r/2, started r/4 above the centre.
    c.Text(cx, cy - r / 4, "STOP", Sans(r / 2, true), kWhite, Align::Centre);
}

// The largest bold face up to 13 pixels in which the word fits the width.
TextStyle FittingStyle(std::string_view word, int width)
{
    // Tries bold sizes 13 down to 10 and takes the first that fits; 9 is returned without being
    // measured.
    for (int size = 13; size > 9; --size)
        if (TextWidth(word, Sans(size, true)) <= width)
            return Sans(size, true);
    return Sans(9, true);
}

Canvas DialogButtons()
{
    // Frames 8 and 9 are the inclusion dialog's button that does nothing: a plain plate, so it
    // promises nothing.
    static constexpr std::array<char const*, 9> labels = { "OK", "Cancel", "Yes", "No", "", "Reload", "Save",
        "Beginner", "Power user" };
    // Two frames per label, unlit then lit; the key blue shows around the rounded corners.
    Canvas sheet(kButtonW, kButtonH * 18, kKeyBlue);
    for (int f = 0; f < 18; ++f) {
        bool const lit = f % 2 == 1;
        int const top = f * kButtonH;
        // Three nested rounded rectangles give an ink outline, a rim and the face; the 1-pixel
        // line at 764 lights the face's top.
        sheet.RoundRect(0, top, kButtonW, kButtonH, 5, kInk);
        sheet.RoundRect(1, top + 1, kButtonW - 2, kButtonH - 2, 4, lit ? kBrass : kNavy);
        sheet.RoundRect(2, top + 2, kButtonW - 4, kButtonH - 4, 3, lit ? 0xF0C860 : kNavyLight);
        sheet.Rect(6, top + 3, kButtonW - 12, 1, lit ? 0xFFE8A0 : 0x6A82C8);
        // Lit frames shift the label one pixel right and down; labels[f / 2] maps frames 8 and 9
        // to the empty label.
        sheet.Text(kButtonW / 2 + (lit ? 1 : 0), top + 3 + (lit ? 1 : 0), labels[std::size_t(f / 2)],
            FittingStyle(labels[std::size_t(f / 2)], kButtonW - 8), lit ? kInk : kCream, Align::Centre);
    }
    return sheet;
}

Canvas TypeIn(int w)
{
    Canvas c(w, 20, kInk);
    // The Rect covers the initial fill entirely.
    c.Rect(0, 0, w, 20, 0x080810);
    // Dark top and left edges with light bottom and right edges: the swapped, sunken form of
    // Bevel.
    c.Bevel(0, 0, w, 20, kMetalDark, kCreamDark);
    return c;
}

// The personal-drive type-ins: a picture of what is being made, words about it, the field
// at the bottom (placed by the program).
Canvas NewThing(int w, int h, std::string_view title, std::string_view text, int kind)
{
    // textLeft 100 leaves the left column for the picture centred at (50, 140); the badge goes at
    // (32, 52).
    Canvas c = MessageCard(w, h, title, text, kKeyBlack, 32, 100);
    int const cx = 50, cy = 140;
    switch (kind) {
    case 0: // picture: an easel
        c.Line(cx - 22, cy + 40, cx, cy - 40, 0x8A5A30, 3);
        c.Line(cx + 22, cy + 40, cx, cy - 40, 0x8A5A30, 3);
        c.Rect(cx - 26, cy - 24, 52, 40, kWhite);
        c.Frame(cx - 26, cy - 24, 52, 40, kInk);
        c.Disc(cx - 8, cy - 6, 8, 0xE04040);
        c.Disc(cx + 8, cy, 7, 0x4060E0);
        c.Disc(cx, cy + 6, 6, 0x40B040);
        break;
    case 1: // file: a sheet with a folded corner
    case 3: // document: the sheet with lines
        // Outline, then the white sheet 2 pixels inside it, then the fold triangle over the cut
        // corner.
        c.Polygon({ { cx - 24, cy - 36 }, { cx + 12, cy - 36 }, { cx + 24, cy - 24 }, { cx + 24, cy + 36 }, { cx - 24, cy + 36 } }, kInk);
        c.Polygon({ { cx - 22, cy - 34 }, { cx + 11, cy - 34 }, { cx + 22, cy - 23 }, { cx + 22, cy + 34 }, { cx - 22, cy + 34 } }, kWhite);
        c.Polygon({ { cx + 11, cy - 34 }, { cx + 11, cy - 23 }, { cx + 22, cy - 23 } }, kCreamDark);
        // The document gets 8 longer lines, the file 3 short ones.
        for (int l = 0; l < (kind == 3 ? 8 : 3); ++l)
            c.Rect(cx - 16, cy - 20 + l * 7, kind == 3 ? 32 : 20, 2, kNavyLight);
        break;
    default: // folder
        c.Rect(cx - 30, cy - 26, 24, 8, 0xD8A838);
        c.Rect(cx - 30, cy - 20, 60, 44, 0xE8C050);
        c.Frame(cx - 30, cy - 20, 60, 44, kInk);
        c.Rect(cx - 28, cy - 12, 56, 2, 0xF8E090);
    }
    return c;
}

Canvas InclusionBack()
{
    int const w = 300, h = 316;
    Canvas c(w, h, kKeyBlack);
    DialogCard(c, 0, 0, w, h, "Which kinds of file does Quib show?");
    c.Text(8, 30, "All the kinds of file Quib knows:", Sans(12, true), kNavy);
    c.Text(8, 170, "The kinds Quib shows as rooms:", Sans(12, true), kNavy);
    for (int list = 0; list < 2; ++list) {
        // Each list box spans inclusive rows top..bottom (54..161 and 194..282) with an arrow
        // column at x=284.
        int const top = list == 0 ? 54 : 194;
        int const bottom = list == 0 ? 161 : 282;
        c.Rect(6, top, 278, bottom - top + 1, 0x080810);
        c.Frame(5, top - 1, 292, bottom - top + 3, kNavy);
        // Arrows: up a row, up a pixel, down a pixel, down a row.
        int const ys[] = { top, top + 12, bottom - 23, bottom - 11 };
        for (int a = 0; a < 4; ++a) {
            int const y = ys[a];
            c.Rect(284, y, 12, 12, kNavyLight);
            c.Frame(284, y, 12, 12, kInk);
            bool const up = a < 2;
            // The triangle points up for the first two arrows and down for the last two.
            int const tip = up ? y + 3 : y + 8, base = up ? y + 8 : y + 3;
            c.Polygon({ { 286, base }, { 294, base }, { 290, tip } }, kCream);
            // The row arrows get a bar beyond the tip, which sets them apart from the pixel
            // arrows.
            if (a == 0 || a == 3)
                c.Rect(287, up ? y + 2 : y + 9, 6, 1, kCream);
        }
    }
    return c;
}

Canvas ColumnHeader(int w, std::string_view text)
{
    Canvas sheet(w, 20, kKeyBlack);
    // Two 10-row frames, plain then brass, registered as a 2-frame sheet.
    for (int f = 0; f < 2; ++f) {
        sheet.Rect(0, f * 10, w, 10, f ? kBrass : kNavyLight);
        PixelText(sheet, 3, f * 10 + 2, text, f ? kInk : kCream);
    }
    return sheet;
}

Canvas InclusionCheck()
{
    // Two 12-row halves, ticked on top and empty below; the background is the same dark fill as
    // the inclusion list boxes, and the sheet has no key.
    Canvas c(14, 24, 0x080810);
    for (int half = 0; half < 2; ++half) {
        int const top = half * 12;
        c.Rect(2, top + 1, 10, 10, kWhite);
        c.Frame(2, top + 1, 10, 10, kCreamDark);
        if (half == 0) {
            c.Line(4, top + 6, 6, top + 8, 0x208020, 2);
            c.Line(6, top + 8, 10, top + 3, 0x208020, 2);
        }
    }
    return c;
}

Canvas ProgressBack()
{
    int const w = 180, h = 152;
    Canvas c(w, h, kKeyBlack);
    DialogCard(c, 0, 0, w, h);
    // Title band at the top, the floor line at row 92, a dark bar at row 134.
    c.Rect(4, 4, w - 8, 14, kNavy);
    c.Text(w / 2, 5, "Quib is busy", Sans(12, true), kCream, Align::Centre);
    c.Rect(6, 92, w - 12, 3, kCreamDark); // the floor the worker walks on
    c.Rect(4, 134, w - 8, 14, kInk);
    return c;
}

// What the work is: artwork, a corridor, counting, categorising.
Canvas ProgressFilm()
{
    int const w = 168, h = 26;
    Canvas sheet(w, h * 5, kKeyBlack);
    static constexpr std::array<char const*, 5> words = { "Working", "Loading artwork", "Opening a corridor",
        "Counting your files", "Sorting into categories" };
    for (int f = 0; f < 5; ++f) {
        int const top = f * h;
        sheet.Rect(0, top, w, h, 0x2A2018);
        // Holes every 8 pixels along the top and bottom edges, like film.
        for (int x = 3; x < w; x += 8) {
            sheet.Rect(x, top + 2, 4, 3, kCream);
            sheet.Rect(x, top + h - 5, 4, 3, kCream);
        }
        sheet.Rect(2, top + 7, w - 4, 12, 0x5A4A30);
        // Frame f shows words[f], so the frame order is the order of the array.
        sheet.Text(w / 2, top + 7, words[std::size_t(f)], Sans(11, true), 0xFFE8A0, Align::Centre);
    }
    return sheet;
}

Canvas PropertiesBack()
{
    Canvas c(208, 96, kKeyBlack);
    DialogCard(c, 0, 0, 208, 96);
    c.Rect(4, 4, 200, 16, kNavy);
    c.Text(104, 5, "Properties", Sans(12, true), kCream, Align::Centre);
    c.Rect(8, 26, 40, 40, kCreamDark);
    PorterBadge(c, 28, 48, 12);
    return c;
}

} // namespace

void MakeDialogArt(ArtOutput& out)
{
    // A and A1 are the second argument of each Sheet call, which splits the sheets into two sets;
    // the frame count passed with each sheet is what Shown and Sprites divide its height by.
    std::string const A = "Artwork", A1 = "Artwork1";
    out.Sheet("dialogs", A, "DialogButtons.bmp", 18, kKeyBlue, DialogButtons());
    out.Sheet("dialogs", A, "DialogGenericBack.bmp", 1, kKeyBlue, TextBackground(300, 101, kKeyBlue));
    out.Sheet("dialogs", A, "DialogSorry.bmp", 1, kKeyBlack, TextBackground(300, 66, kKeyBlack));
    out.Sheet("dialogs", A, "DialogNoSnapBack.bmp", 1, kKeyBlack,
        MessageCard(300, 101, "Nothing to photograph", "Aim the lens at a door, then press the shutter. "));
    {
        // The program puts the name's type-in line at (57, 52): one line of words above it, the
        // rest below it.
        Canvas c = MessageCard(247, 240, "Welcome to Quib Zolt", "Type your name here: ", kKeyBlack, 28, 64);
        // Two columns below the name line, split by the 1-pixel divider at x=123.
        c.Paragraph(16, 80, 215, "Then choose how you will use Quib: ", Sans(12), kInk);
        c.Paragraph(16, 114, 100, "Beginner: Quib shows you the way, with a personal floor for your own files.", Sans(11), kNavy);
        c.Paragraph(140, 114, 100, "Power user: every drive and folder of your computer, all the tools.", Sans(11), kNavy);
        c.Rect(123, 114, 1, 86, kCreamDark);
        out.Sheet("dialogs", A, "DialogSkillMode.bmp", 1, kKeyBlack, c);
    }
    {
        Canvas c(258, 275, kKeyBlack);
        DialogCard(c, 0, 0, 258, 275, "Protected");
        // The large sign fills the card above the centred text; the smaller version at 938 sits
        // left of its text.
        StopSign(c, 129, 100, 64);
        c.Paragraph(16, 178, 226, "This is part of your computer's own system. Quib keeps it safe, so it cannot be changed here.", Sans(13), kInk, Align::Centre);
        out.Sheet("dialogs", A, "b_stop_texture.bmp", 1, kKeyBlack, c);
    }
    {
        Canvas c(258, 210, kKeyBlack);
        DialogCard(c, 0, 0, 258, 210, "Protected");
        StopSign(c, 56, 86, 40);
        c.Paragraph(104, 36, 142, "This belongs to your computer's own system. Changing it could stop programs working. Do you really want to go ahead?", Sans(12), kInk);
        out.Sheet("dialogs", A, "e_stop_texture.bmp", 1, kKeyBlack, c);
    }
    out.Sheet("dialogs", A, "DialogCamFull.bmp", 1, kKeyBlack,
        MessageCard(244, 100, "The film is full", "All ten pictures are taken. Paste or remove a clip to make room. "));
    out.Sheet("dialogs", A, "DialogNewBmp.bmp", 1, kKeyBlack,
        NewThing(336, 296, "A new picture", "Quib will make a new, empty picture on your personal floor and open it in Paint, so you can draw. Type a name for your picture below, then press OK. ", 0));
    out.Sheet("dialogs", A, "DialogNewFiles.bmp", 1, kKeyBlack,
        NewThing(359, 310, "A new room", "Quib will add a new room to your personal floor: an empty file you can fill later. Type a name for the new room below, then press OK. ", 1));
    out.Sheet("dialogs", A, "DialogNewFolders.bmp", 1, kKeyBlack,
        NewThing(215, 293, "A new corridor", "Quib will build a new corridor on your personal floor to keep rooms in. Type its name below. ", 2));
    out.Sheet("dialogs", A, "DialogNewWri.bmp", 1, kKeyBlack,
        NewThing(336, 296, "A new document", "Quib will make a new document on your personal floor and open it in WordPad, so you can write. Type a name for your document below, then press OK. ", 3));
    out.Sheet("dialogs", A, "DialogTypeIn.bmp", 1, kKeyBlack, TypeIn(220));
    out.Sheet("dialogs", A, "DialogSkillModeTypeIn.bmp", 1, kKeyBlack, TypeIn(176));
    out.Sheet("dialogs", A, "DialogNewBmpTypeIn.bmp", 1, kKeyBlack, TypeIn(310));
    out.Sheet("dialogs", A, "DialogNewFilesTypeIn.bmp", 1, kKeyBlack, TypeIn(333));
    out.Sheet("dialogs", A, "DialogNewFoldersTypeIn.bmp", 1, kKeyBlack, TypeIn(187));
    out.Sheet("dialogs", A, "DialogNewWriTypeIn.bmp", 1, kKeyBlack, TypeIn(310));

    out.Sheet("dialogs", A1, "DialogDelVirtual.bmp", 1, kKeyBlue,
        MessageCard(279, 215, "Remove this floor?", "This is one of your own floors. Removing it takes the floor away from Quib; the files it shows stay safely where they are on your computer. Do you want to remove it? ", kKeyBlack));
    // Title and question come from DialogWords.h, the same words the tests read.
    out.Sheet("dialogs", A1, "DialogExit.bmp", 1, kKeyBlue,
        MessageCard(360, 150, kExitTitle, kExitQuestion, kKeyBlue));
    out.Sheet("dialogs", A1, "DialogSorryDelp.bmp", 1, kKeyBlue,
        MessageCard(300, 118, "Sorry!", "This is one of your personal files. It cannot be deleted from here. ", kKeyBlue));
    {
        Canvas c = MessageCard(296, 397, "Korrel is not here", "Quib could not find Korrel, the explorer, on this computer. Korrel shows your files as folders and lists, the way other programs do. Please install the suite again to put Korrel back, then try once more. ", kKeyBlue, 34, 64);
        // An empty explorer window where Korrel should be.
        c.Rect(38, 180, 220, 160, kInk);
        c.Rect(40, 182, 216, 14, kNavy);
        c.Text(46, 183, "Korrel", Sans(11, true), kCream);
        c.Rect(40, 196, 216, 142, kWhite);
        c.Rect(40, 196, 72, 142, 0xEEF0F4);
        for (int row = 0; row < 6; ++row) {
            c.Rect(48 + (row % 3) * 6, 204 + row * 18, 12, 9, 0xE8C050);
            c.Rect(64 + (row % 3) * 6, 206 + row * 18, 30 - (row % 3) * 6, 4, kCreamDark);
        }
        c.Disc(184, 266, 30, 0xC8202C);
        c.Text(184, 244, "?", Sans(40, true), kWhite, Align::Centre);
        out.Sheet("dialogs", A1, "KRNotFound.bmp", 1, kKeyBlue, c);
    }
    out.Sheet("dialogs", A1, "DialogDiskLow.bmp", 1, kKeyBlue,
        MessageCard(300, 215, "Disk space is low", "Your disk is nearly full. Quib needs free space to keep its records: please delete files you no longer need, or empty a scrapyard. ", kKeyBlue, 70, 64));

    // The pictures the dialog family shows as they are (kept as pictures, not sprites).
    out.Sheet("dialogs", A, "lobby2e_no.png", 1, std::nullopt,
        MessageCard(292, 120, "Not enough texture memory", "Sorry! Your graphics card does not have enough memory for the Two Floors (Economy) lobby. ", kCream));
    out.Sheet("dialogs", A, "lobby2e_ok.png", 1, std::nullopt,
        MessageCard(310, 120, "Two Floors (Economy)", "The lobby now shows two floors in their economy form, which needs less graphics memory. ", kCream));
    out.Sheet("dialogs", A, "lobby2f_no.png", 1, std::nullopt,
        MessageCard(292, 120, "Not enough texture memory", "Sorry! Your graphics card does not have enough memory for the Two Floors (Full) lobby. ", kCream));
    out.Sheet("dialogs", A, "DialogReset.png", 1, std::nullopt,
        MessageCard(306, 120, "Reset Quib?", "This puts every carpet, wallpaper, poster and setting back as it was when Quib was new. ", kCream));
    out.Sheet("dialogs", A, "DialogDBUpdate.png", 1, std::nullopt,
        MessageCard(300, 80, "Please wait", "Quib is bringing its plan of your files up to date... ", kCream));
    out.Sheet("dialogs", A, "DialogDBUpdate1.png", 1, std::nullopt,
        MessageCard(300, 80, "Please wait", "Quib is checking your files for changes... ", kCream));
    out.Sheet("dialogs", A, "parent_in_child.png", 1, std::nullopt,
        MessageCard(178, 230, "Sorry!", "A folder cannot be pasted inside itself, or inside one of its own corridors. ", kCream, 76, 16));

    out.Sheet("dialogs", A, "DialogInclusionBack.bmp", 1, kKeyBlack, InclusionBack());
    // No key: the check box is drawn on the list box colour and shown as it is.
    out.Sheet("dialogs", A, "DialogInclusionCheck.bmp", 1, std::nullopt, InclusionCheck());
    // Two frames each, matching ColumnHeader's plain and brass halves.
    out.Sheet("dialogs", A, "DialogInclusionType.bmp", 2, kKeyBlack, ColumnHeader(34, "TYPE"));
    out.Sheet("dialogs", A, "DialogInclusionDescription.bmp", 2, kKeyBlack, ColumnHeader(216, "DESCRIPTION"));
    out.Sheet("dialogs", A, "DialogProgressBack.bmp", 1, kKeyBlack, ProgressBack());
    // Five frames, one for each ProgressFilm word.
    out.Sheet("dialogs", A, "DialogProgressFilm.bmp", 5, kKeyBlack, ProgressFilm());
    out.Sheet("dialogs", A, "prop_texture.bmp", 1, kKeyBlack, PropertiesBack());
}

} // namespace artgen::flat
