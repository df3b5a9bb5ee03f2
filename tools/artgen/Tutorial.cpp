// The picture tutorials: the guidebook background, one picture per page (blue lets the
// background show through), and the Back, Next and Done buttons.
#include "tools/artgen/ArtOutput.h"
#include "tools/artgen/Art2d.h"
#include "tools/artgen/Look.h"
#include "tools/artgen/Porter.h"

#include <algorithm>
#include <array>

namespace artgen::flat {

namespace {

using namespace colour;

// The page picture is drawn only kPageW by 300. That matches the divider row at y = 300 in
// Background, below which the guide's bottom strip lies.
constexpr int kPageW = 500, kPageH = 340;

// Each value selects one case in Illustrate. Several pages can share a value and so share a
// drawing.
enum class Picture { Mouse,
    Dialog,
    PanelFaces,
    PanelSpin,
    PanelFlip,
    PanelScreen,
    PanelHelpMap,
    Hotel,
    Keys,
    Book,
    Lobby,
    Paint,
    Corridor,
    Branch,
    Camera,
    Film,
    Delete,
    Stop,
    Filter,
    Map,
    Lift,
    Floors,
    New };

struct Page {
    // name is both the output file name given to ArtOutput and the key that TutorialPageText
    // matches exactly.
    char const* name;
    char const* title;
    char const* text;
    Picture picture;
};

// Pages in table order; the first of a series carries its title, the rest "(n of m)".
constexpr Page kPages[] = {
    { "mouse_p1_plain.png", "Your pointer, the porter", "The little porter is your mouse pointer. Move the mouse and he follows you, leaning as he goes. Walk up to a door and it opens for you. The right mouse button changes what he does: point and select, give you tips, or walk you to what you click.", Picture::Mouse },
    { "dialog_p1_plain.png", "Answering Quib", "Sometimes Quib asks you a question in a box like this one. Click OK, Yes or No with the porter. When a box asks for a name, type it on your keyboard and then press OK.", Picture::Dialog },
    { "cpanl_p1_plain.png", "The control panel (1 of 5)", "The panel in the bottom left corner is Quib's command centre. It turns like a carousel with ten faces, and each face has its own buttons.", Picture::PanelFaces },
    { "cpanl_p2_plain.png", "The control panel (2 of 5)", "Press SPIN to turn the panel to its next face. The picker that slides out above the panel lists every face: click one to go straight to it.", Picture::PanelSpin },
    { "cpanl_p3_plain.png", "The control panel (3 of 5)", "Some faces have a second page of buttons. Press FLIP UP to see it, and FLIP DN to go back to the front.", Picture::PanelFlip },
    { "cpanl_p4_plain.png", "The control panel (4 of 5)", "The screen above the panel tells you what to do next. When a job needs you to click something, the porter turns into a target.", Picture::PanelScreen },
    { "cpanl_p5_plain.png", "The control panel (5 of 5)", "Every face has a HELP button and a MAP button. HELP tells you about the face, and the map shows you where you are.", Picture::PanelHelpMap },
    { "foyer_p1_plain.png", "The foyer", "You start in the foyer of Hotel Quib. Walk through the doors at the far end to reach the lift and your floors. The screen on the wall tells you about your computer.", Picture::Hotel },
    { "keys_p1_plain.png", "Walking with the keys", "The Up and Down arrow keys walk you forwards and backwards; Left and Right turn you round. A and Z let you look up and down. Hold a key down to keep going.", Picture::Keys },
    { "tutorial_p1_plain.png", "Tutorials", "These picture pages teach you Quib a little at a time. Press Next and Back to turn the pages, and Done when you have read enough. You can choose any lesson again from the OPTIONS face.", Picture::Book },
    { "lobby_p1_plain.png", "The lobby (1 of 4)", "Every floor of the hotel is one of your computer's drives. When you step out of the lift you are in that floor's lobby.", Picture::Lobby },
    { "lobby_p2_plain.png", "The lobby (2 of 4)", "Doors around the lobby lead to corridors. Each corridor is a folder, and its name is on the board above its doors.", Picture::Lobby },
    { "lobby_p3_plain.png", "The lobby (3 of 4)", "The lift takes you to the other floors: your other drives, such as a CD or your own personal floor.", Picture::Lift },
    { "lobby_p4_plain.png", "The lobby (4 of 4)", "You can change how the lobby looks. Try the DISPLAY SETUP face for the lobby's floors, and DECORATE for carpets and posters.", Picture::Lobby },
    { "int_design_p1_plain.png", "Decorating (1 of 3)", "Make the hotel your own. The DECORATE face lets you choose the carpets, the wallpapers and the posters.", Picture::Paint },
    { "int_design_p2_plain.png", "Decorating (2 of 3)", "Press CARPETS or WALLS, then point at the styles in the list above the panel. A small sample shows each one; click it to choose.", Picture::Paint },
    { "int_design_p3_plain.png", "Decorating (3 of 3)", "Press POSTERS and click a poster on the wall, then choose a new picture for it from the list.", Picture::Paint },
    { "corridor_p1_plain.png", "Corridors (1 of 2)", "A corridor is a folder. Each door along it is a room, and each room is one of your files. The file's name is on its door.", Picture::Corridor },
    { "corridor_p2_plain.png", "Corridors (2 of 2)", "Double-click a door and, once you say yes, Quib opens the file in its own program. Walk on down the corridor to find more doors.", Picture::Corridor },
    { "branch_p1_plain.png", "Branches (1 of 2)", "Where a corridor branches off, a folder lies inside this folder. The sign at the branch shows its name.", Picture::Branch },
    { "branch_p2_plain.png", "Branches (2 of 2)", "Walk into a branch to see its rooms. Turn round and walk back to return to the corridor you came from.", Picture::Branch },
    { "snapshot_p1_plain.png", "Snapshots (1 of 6)", "The clip camera copies and moves your files. Press COPY or CUT on the CLIPS face and the camera drops in from the top of the screen.", Picture::Camera },
    { "snapshot_p2_plain.png", "Snapshots (2 of 6)", "Point the lens at a room's door and press the shutter. A picture of the file drops onto the film strip.", Picture::Camera },
    { "snapshot_p3_plain.png", "Snapshots (3 of 6)", "The film holds ten pictures for copying and ten for moving. The counter on the camera shows how many are left.", Picture::Film },
    { "snapshot_p4_plain.png", "Snapshots (4 of 6)", "To put a file somewhere new, walk to the corridor where it should go and press PASTE.", Picture::Film },
    { "snapshot_p5_plain.png", "Snapshots (5 of 6)", "Click the picture on the film, then click in the corridor. Quib asks you before it copies or moves the file.", Picture::Film },
    { "snapshot_p6_plain.png", "Snapshots (6 of 6)", "To take a picture off the film, press REMOVE and then the picture. Press OFF to put the camera and film away.", Picture::Camera },
    { "delete_p1_plain.png", "Deleting (1 of 4)", "To throw a file away, press DELETE on the ERASE face. The porter comes along to help.", Picture::Delete },
    { "delete_p2_plain.png", "Deleting (2 of 4)", "Click the door of the room you want to delete. Quib asks you once more before anything goes.", Picture::Delete },
    { "delete_p3_plain.png", "Deleting (3 of 4)", "Deleted files go to the scrapyard of their floor, so you can change your mind. UNDO brings back what you did last.", Picture::Delete },
    { "delete_p4_plain.png", "Deleting (4 of 4)", "Some rooms belong to your computer's own system. A stop sign tells you that Quib keeps those safe.", Picture::Stop },
    { "filter_p1_plain.png", "The filter (1 of 2)", "Quib shows rooms only for the kinds of file you want to see. The FILTER face opens a list of every kind of file Quib knows.", Picture::Filter },
    { "filter_p2_plain.png", "The filter (2 of 2)", "Tick a kind of file to show its rooms, untick it to hide them. Press Save to keep your choice, or Cancel to leave things as they were.", Picture::Filter },
    { "map_p1_plain.png", "Maps (1 of 7)", "Press MAP to see where you are. The map shows your floor, your corridor and your place in it.", Picture::Map },
    { "map_p2_plain.png", "Maps (2 of 7)", "The map opens at your corridor. Each branch is drawn off the corridor it belongs to.", Picture::Map },
    { "map_p3_plain.png", "Maps (3 of 7)", "Use the arrow buttons beside the map to move it up, down, left and right.", Picture::Map },
    { "map_p4_plain.png", "Maps (4 of 7)", "Click a corridor on the map to see its name. Double-click it to go there straight away.", Picture::Map },
    { "map_p5_plain.png", "Maps (5 of 7)", "One view shows every floor of the hotel, another the corridors of one floor.", Picture::Map },
    { "map_p6_plain.png", "Maps (6 of 7)", "Maps also hang in the lobby and the lift. Click one to use it where you stand.", Picture::Map },
    { "map_p7_plain.png", "Maps (7 of 7)", "Press MAP again, or the map's own close button, to put it away and walk on.", Picture::Map },
    { "elev_ant_p1_plain.png", "The lift lobby", "Between the foyer and the lift is the lift lobby. Walk up to the lift doors and they open for you.", Picture::Lift },
    { "elev_p1_plain.png", "The lift (1 of 3)", "Inside the lift, the floor buttons show every floor of the hotel: every drive of your computer.", Picture::Lift },
    { "elev_p2_plain.png", "The lift (2 of 3)", "Click the floor you want. The doors close, the lift hums on its way, and a bell rings when you arrive.", Picture::Lift },
    { "elev_p3_plain.png", "The lift (3 of 3)", "Step out into the lobby of your new floor. The lift waits for you when you want to go back.", Picture::Lobby },
    { "vdrive_p1.png", "Your own floors", "A personal floor holds the files you choose, gathered from anywhere on your computer. Make one with FLOOR on the NEW face. Your files stay safely where they are.", Picture::Floors },
    { "new_p1_plain.png", "Making new things", "The NEW face builds new floors, corridors and rooms. Type a name and Quib makes the folder or file for you.", Picture::New },
};

// A face of the control panel: its metal plate and three rows of buttons, the one at index lit
// (none for -1).
void PanelFace(Canvas& c, int x, int y, int w, int h, int lit)
{
    // Each button's width is (w - 16) / 4 - 6, and there are at most three rows of height 13. For
    // w = 150, h = 56: bw = 134 / 4 - 6 = 27 and rows = min(3, 48 / 13) = 3. With h = 42 only two
    // rows fit.
    c.Rect(x, y, w, h, kMetal);
    c.Bevel(x, y, w, h, kMetalEdge, kMetalDark, 2);
    int const bw = (w - 16) / 4 - 6, rows = std::min(3, (h - 8) / 13);
    for (int r = 0; r < rows; ++r)
        for (int col = 0; col < 4; ++col)
            c.Rect(x + 8 + col * (bw + 6), y + 6 + r * 13, bw, 8, r * 4 + col == lit ? 0x60D060 : 0x9AA6B4);
}

// The little pictures, drawn in a 170 by 170 box.
void Illustrate(Canvas& c, int x, int y, Picture picture)
{
    // Everything is positioned relative to the box's corner (x, y) or to its centre (cx, cy), so
    // the same drawing works on a page or on a bare 170 by 170 canvas.
    c.Rect(x, y, 170, 170, 0xE8F0F8);
    c.Frame(x, y, 170, 170, kNavy, 2);
    int const cx = x + 85, cy = y + 85;
    switch (picture) {
    case Picture::Mouse: {
        // The dark rounded rectangle is drawn first and the lighter one 2 pixels inside it, which
        // leaves an outline. A centre line splits the buttons and a cable rises from the top.
        c.RoundRect(cx - 28, cy - 20, 56, 80, 26, kOutline);
        c.RoundRect(cx - 26, cy - 18, 52, 76, 24, 0xD8DCE4);
        c.Rect(cx - 1, cy - 18, 2, 30, kOutline);
        c.Line(cx, cy - 20, cx, cy - 60, kOutline, 2);
        PorterPose p;
        DrawPorter(c, x + 8, y + 8, p, 0xE8F0F8);
        break;
    }
    case Picture::Dialog:
        DialogCard(c, x + 15, y + 45, 140, 80, "Quib asks");
        c.Text(cx, y + 71, "Do you want to", Sans(12), kInk, Align::Centre);
        c.Text(cx, y + 84, "open this file?", Sans(12), kInk, Align::Centre);
        c.Rect(x + 30, y + 100, 44, 16, kNavyLight);
        c.Rect(x + 96, y + 100, 44, 16, kNavyLight);
        c.Text(x + 52, y + 101, "Yes", Sans(12, true), kCream, Align::Centre);
        c.Text(x + 118, y + 101, "No", Sans(12, true), kCream, Align::Centre);
        break;
    case Picture::PanelFaces: {
        // The carousel from the front: one face square on, its neighbours turning away.
        c.Polygon({ { x + 6, y + 98 }, { x + 34, y + 92 }, { x + 34, y + 162 }, { x + 6, y + 154 } }, kMetalDark);
        c.Polygon({ { x + 136, y + 92 }, { x + 164, y + 98 }, { x + 164, y + 154 }, { x + 136, y + 162 } }, kMetalDark);
        PanelFace(c, x + 34, y + 92, 102, 70, -1);
        // Ten dots stand for the faces. The fifth one (face 4) is brass and matches the square-on
        // face below.
        for (int face = 0; face < 10; ++face)
            c.Disc(x + 40 + face * 10, y + 20, 3, face == 4 ? kBrass : kNavyLight);
        c.Text(cx, y + 34, "ten faces", Sans(13, true), kNavy, Align::Centre);
        c.Line(x + 30, y + 62, x + 140, y + 62, kNavy, 2);
        c.Polygon({ { x + 140, y + 56 }, { x + 150, y + 62 }, { x + 140, y + 68 } }, kNavy);
        break;
    }
    case Picture::PanelSpin: {
        // SPIN lit, and the face picker slid out above the panel.
        static constexpr char const* faces[] = { "OPTIONS", "CLIPS", "ERASE", "NEW", "DECORATE" };
        c.Rect(x + 20, y + 8, 100, 88, kGlass);
        // Only the third name (f == 2) gets the highlight bar and brass text. PanelFace lights
        // button 3, which is the one under the SPIN label.
        for (int f = 0; f < 5; ++f) {
            if (f == 2)
                c.Rect(x + 22, y + 10 + f * 17, 96, 16, kGlassLight);
            c.Text(x + 28, y + 11 + f * 17, faces[f], Sans(11, true), f == 2 ? kBrass : kWhite);
        }
        PanelFace(c, x + 10, y + 104, 150, 56, 3);
        c.Text(x + 148, y + 88, "SPIN", Sans(11, true), kNavy, Align::Centre);
        c.Line(x + 148, y + 100, x + 148, y + 116, kNavy, 2);
        break;
    }
    case Picture::PanelFlip: {
        // The front page folding down to show the second page behind it.
        PanelFace(c, x + 24, y + 30, 122, 56, -1);
        c.Polygon({ { x + 10, y + 110 }, { x + 160, y + 110 }, { x + 146, y + 160 }, { x + 24, y + 160 } }, kMetal);
        for (int col = 0; col < 4; ++col)
            c.Rect(x + 34 + col * 28, y + 124, 20, 8, 0x9AA6B4);
        c.Text(x + 40, y + 140, "FLIP DN", Sans(10, true), kWhite);
        c.Text(cx, y + 8, "FLIP UP", Sans(12, true), kNavy, Align::Centre);
        c.Line(cx, y + 106, cx, y + 92, kBrass, 3);
        c.Polygon({ { cx - 7, y + 94 }, { cx, y + 86 }, { cx + 7, y + 94 } }, kBrass);
        break;
    }
    case Picture::PanelScreen: {
        // The screen above the panel giving the next step, and the porter turned into a target.
        c.Rect(x + 8, y + 14, 154, 58, kGlass);
        c.Text(x + 16, y + 22, "Click the door", Sans(12), 0x7CE07C);
        c.Text(x + 16, y + 38, "to delete", Sans(12), 0x7CE07C);
        PanelFace(c, x + 10, y + 120, 150, 42, -1);
        c.Ring(x + 118, y + 96, 14, 2, 0xC8202C);
        c.Ring(x + 118, y + 96, 6, 2, 0xC8202C);
        c.Line(x + 98, y + 96, x + 138, y + 96, 0xC8202C, 2);
        c.Line(x + 118, y + 76, x + 118, y + 116, 0xC8202C, 2);
        break;
    }
    case Picture::PanelHelpMap: {
        // HELP and MAP, on every face; the map they open beside them.
        PanelFace(c, x + 10, y + 110, 150, 50, -1);
        c.RoundRect(x + 18, y + 70, 52, 26, 5, kNavyLight);
        c.Text(x + 44, y + 75, "HELP", Sans(13, true), kCream, Align::Centre);
        c.RoundRect(x + 100, y + 70, 52, 26, 5, kNavyLight);
        c.Text(x + 126, y + 75, "MAP", Sans(13, true), kCream, Align::Centre);
        c.Rect(x + 100, y + 10, 60, 52, 0x0A2A1A);
        c.Rect(x + 128, y + 16, 4, 40, 0x7CE07C);
        c.Rect(x + 108, y + 26, 20, 3, 0x7CE07C);
        c.Rect(x + 132, y + 40, 20, 3, 0x7CE07C);
        c.Disc(x + 130, y + 50, 3, 0xFFE060);
        c.Text(x + 44, y + 28, "?", Serif(32, true), kNavy, Align::Centre);
        break;
    }
    case Picture::Hotel:
    // Hotel and Lobby share the same wall, carpet and three doors. Only Hotel adds the FOYER
    // heading.
    case Picture::Lobby:
        c.Rect(x + 2, y + 2, 166, 100, 0xE8DCC0);
        c.Rect(x + 2, y + 102, 166, 66, 0x7A1E2A);
        for (int d = 0; d < 3; ++d) {
            c.Rect(x + 20 + d * 50, y + 40, 32, 62, 0x8A5A30);
            c.Disc(x + 46 + d * 50, y + 72, 2, kBrass);
            c.Rect(x + 16 + d * 50, y + 28, 40, 9, kNavy);
        }
        if (picture == Picture::Hotel)
            c.Text(cx, y + 8, "FOYER", Sans(14, true), kNavy, Align::Centre);
        break;
    case Picture::Keys: {
        auto key = [&](int kx, int ky, char const* label) {
            c.RoundRect(kx, ky, 40, 36, 5, kNavy);
            c.RoundRect(kx + 2, ky + 2, 36, 30, 4, kCream);
            // A long label gets a smaller face so it stays on its key cap.
            int size = 16;
            // Shrinks from 16 one point at a time until the label is at most 32 pixels wide,
            // stopping at 8. A label wider than 32 at size 8 is drawn at 8 anyway.
            while (size > 8 && TextWidth(label, Sans(size, true)) > 32)
                --size;
            // Subtracting size / 2 from ky + 17 centres the glyphs on the cap. At size 16 the text
            // starts at ky + 9.
            c.Text(kx + 20, ky + 17 - size / 2, label, Sans(size, true), kNavy, Align::Centre);
        };
        key(cx - 20, y + 60, "^");
        key(cx - 64, y + 102, "<");
        key(cx - 20, y + 102, "v");
        key(cx + 24, y + 102, ">");
        key(x + 10, y + 14, "A");
        key(x + 120, y + 14, "Z");
        break;
    }
    case Picture::Book:
        c.Rect(x + 30, y + 30, 110, 120, kNavy);
        c.Rect(x + 38, y + 36, 96, 108, kCream);
        c.Text(cx + 4, y + 44, "QUIB", Serif(20, true), kNavy, Align::Centre);
        c.Text(cx + 4, y + 68, "GUIDE", Serif(20, true), kNavy, Align::Centre);
        PorterBadge(c, cx + 4, y + 116, 16);
        break;
    case Picture::Paint:
        c.Rect(x + 2, y + 2, 166, 120, 0xB8C8A8);
        for (int s = 0; s < 166; s += 12)
            c.Rect(x + 2 + s, y + 2, 3, 120, 0xA0B090);
        c.Rect(x + 2, y + 122, 166, 46, 0x1E3A6A);
        c.Rect(x + 50, y + 30, 70, 50, 0x5A3A20);
        c.Rect(x + 55, y + 35, 60, 40, 0xF0A060);
        c.Rect(x + 120, y + 90, 30, 12, 0xD04040);
        c.Line(x + 135, y + 102, x + 135, y + 140, 0x8A5A30, 3);
        break;
    case Picture::Corridor:
    case Picture::Branch: {
        // The floor, the two side walls and the end wall meet at a 30 by 35 rectangle around the
        // centre, which gives a one-point perspective.
        c.Polygon({ { x + 2, y + 168 }, { x + 168, y + 168 }, { cx + 15, cy + 10 }, { cx - 15, cy + 10 } }, 0x7A1E2A);
        c.Polygon({ { x + 2, y + 2 }, { cx - 15, cy - 25 }, { cx - 15, cy + 10 }, { x + 2, y + 168 } }, 0xE8DCC0);
        c.Polygon({ { x + 168, y + 2 }, { cx + 15, cy - 25 }, { cx + 15, cy + 10 }, { x + 168, y + 168 } }, 0xD8CCB0);
        c.Rect(cx - 15, cy - 25, 30, 35, 0xC8BCA0);
        for (int d = 0; d < 3; ++d) {
            // Doors get narrower and shorter with distance: widths 12, 10, 8, heights 100, 74, 48,
            // and tops 40, 52, 64. Each right door mirrors its left door about x + 170, so at d =
            // 0 the left door spans x + 20 to 32 and the right one x + 138 to 150.
            int const dx = 20 + d * 18, top = 40 + d * 12, h = 100 - d * 26;
            c.Rect(x + dx, y + top, 12 - d * 2, h, 0x8A5A30);
            c.Rect(x + 170 - dx - 12 + d * 2, y + top, 12 - d * 2, h, 0x8A5A30);
        }
        // Only Branch adds an opening beside the end wall with a sign above it.
        if (picture == Picture::Branch) {
            c.Rect(cx + 15, cy - 25, 30, 35, 0x4A3A2A);
            c.Rect(cx + 12, cy - 40, 40, 12, kNavy);
        }
        break;
    }
    case Picture::Camera:
        c.RoundRect(x + 20, y + 50, 130, 80, 10, 0x34363C);
        c.Disc(cx - 10, y + 92, 30, 0xC0C4CC);
        c.Disc(cx - 10, y + 92, 22, 0x1A2A3A);
        c.Rect(x + 110, y + 58, 30, 12, 0xB02020);
        break;
    case Picture::Film:
        c.Rect(x + 2, y + 50, 166, 70, 0x2A2018);
        for (int i = 0; i < 3; ++i) {
            c.Rect(x + 10 + i * 55, y + 62, 45, 40, 0x6AA8E0);
            c.Rect(x + 10 + i * 55, y + 88, 45, 14, 0x3A7A3A);
        }
        for (int sx = x + 6; sx < x + 166; sx += 12) {
            c.Rect(sx, y + 53, 6, 4, 0xE8F0F8);
            c.Rect(sx, y + 112, 6, 4, 0xE8F0F8);
        }
        break;
    case Picture::Delete: {
        c.Rect(x + 40, y + 40, 50, 100, 0x8A5A30);
        c.Disc(x + 82, y + 92, 3, kBrass);
        PorterPose p;
        // The porter here is drawn at twice the default scale, facing left, holding the bazooka
        // tool and without the pointing finger. The Mouse picture uses the default pose.
        p.scale = 2.0;
        p.tool = PorterTool::Bazooka;
        p.faceRight = false;
        p.finger = false;
        DrawPorter(c, x + 86, y + 70, p, 0xE8F0F8);
        break;
    }
    case Picture::Stop:
        // The eight corners at ±25 and ±60 from the centre make a 120-pixel octagon.
        c.Polygon({ { cx - 25, cy - 60 }, { cx + 25, cy - 60 }, { cx + 60, cy - 25 }, { cx + 60, cy + 25 }, { cx + 25, cy + 60 }, { cx - 25, cy + 60 }, { cx - 60, cy + 25 }, { cx - 60, cy - 25 } }, 0xC8202C);
        c.Text(cx, cy - 14, "STOP", Sans(28, true), kWhite, Align::Centre);
        break;
    case Picture::Filter:
        for (int r = 0; r < 6; ++r) {
            int const ry = y + 20 + r * 24;
            c.Rect(x + 20, ry, 14, 14, kWhite);
            c.Frame(x + 20, ry, 14, 14, kNavy);
            // Rows 2 and 5 (.exe and .dll) are left unticked. The other four get a two-segment
            // tick.
            if (r % 3 != 2) {
                c.Line(x + 23, ry + 7, x + 26, ry + 11, 0x208020, 2);
                c.Line(x + 26, ry + 11, x + 32, ry + 3, 0x208020, 2);
            }
            static constexpr char const* kinds[] = { ".txt", ".bmp", ".exe", ".doc", ".jpg", ".dll" };
            c.Text(x + 44, ry, kinds[r], Sans(13, true), kInk);
        }
        break;
    case Picture::Map:
        c.Rect(x + 2, y + 2, 166, 166, 0x0A2A1A);
        c.Rect(cx - 4, y + 20, 8, 130, 0x7CE07C);
        for (int b = 0; b < 4; ++b)
            c.Rect(b % 2 ? cx : cx - 50, y + 40 + b * 28, 50, 6, 0x7CE07C);
        c.Disc(cx, y + 130, 5, 0xFFE060);
        break;
    case Picture::Lift:
        c.Rect(x + 20, y + 20, 130, 148, 0xA8B0B8);
        c.Rect(x + 30, y + 40, 54, 128, 0xC8D0D8);
        c.Rect(x + 86, y + 40, 54, 128, 0xC8D0D8);
        c.Rect(x + 55, y + 24, 60, 12, kOutline);
        PixelText(c, x + 74, y + 27, "G 1", 0xFF8040);
        break;
    case Picture::Floors:
        for (int f = 0; f < 4; ++f) {
            // Only the second floor from the top (f == 1) is drawn in the highlight colour. Each
            // floor has five windows.
            c.Rect(x + 30, y + 20 + f * 36, 110, 30, f == 1 ? 0xD0A040 : 0x8A6A50);
            for (int w = 0; w < 5; ++w)
                c.Rect(x + 38 + w * 20, y + 28 + f * 36, 10, 14, 0xF8D880);
        }
        break;
    case Picture::New:
        c.Disc(cx, cy, 50, 0x3A8A4A);
        c.Rect(cx - 8, cy - 34, 16, 68, kWhite);
        c.Rect(cx - 34, cy - 8, 68, 16, kWhite);
        break;
    }
}

Canvas PagePicture(Page const& page)
{
    // The canvas starts in kKeyBlue, and every pixel left in that colour lets the background show
    // through.
    Canvas c(kPageW, 300, kKeyBlue);
    c.Text(30, 22, page.title, Serif(24, true), kNavy);
    Illustrate(c, 30, 64, page.picture);
    // The largest size at which the words end above the guide's bottom strip.
    for (int size = 16;; --size) {
        Canvas trial(kPageW, 300, kKeyBlue);
        // Paragraph's return value is treated as the height the text used from y = 70. If it is
        // 231 at size 16, 70 + 231 = 301 exceeds 290, so size 15 is tried next.
        int const used = trial.Paragraph(222, 70, 250, page.text, Sans(size), kInk, Align::Left, size + 5);
        if (70 + used <= 290 || size == 11) {
            c.Paragraph(222, 70, 250, page.text, Sans(size), kInk, Align::Left, size + 5);
            break;
        }
    }
    return c;
}

Canvas Background()
{
    // The layers are drawn in order: navy fill, an ink edge, a brass frame inset 3, the cream page
    // inset 8, a navy strip along the top, and a divider at row 300 with the guide's badge and
    // title beneath it.
    Canvas c(kPageW, kPageH, kNavy);
    c.Frame(0, 0, kPageW, kPageH, kInk);
    c.Frame(3, 3, kPageW - 6, kPageH - 6, kBrass, 2);
    c.Rect(8, 8, kPageW - 16, kPageH - 16, kCream);
    c.Rect(8, 8, kPageW - 16, 6, kNavyLight);
    c.Rect(8, 300, kPageW - 16, 1, kCreamDark);
    PorterBadge(c, 34, 318, 12);
    c.Text(54, 310, "The Quib Guide", Serif(16, true), kNavy);
    c.Rect(326, 307, 170, 26, kCreamDark);
    return c;
}

Canvas TutorialButtons()
{
    // Frame f uses word f / 2 and is lit when f is odd. The sheet therefore runs: Next plain, Next
    // lit, Back plain, Back lit, Done plain, Done lit, each 22 rows tall.
    static constexpr std::array<char const*, 3> words = { "Next >", "< Back", "Done" };
    int const w = 70, h = 22;
    Canvas sheet(w, h * 6, kKeyBlack);
    for (int f = 0; f < 6; ++f) {
        bool const lit = f % 2 == 1;
        int const top = f * h;
        // The cream rectangle goes under the rounded layers, so the corners outside the rounding
        // show cream rather than the sheet's kKeyBlack.
        sheet.Rect(0, top, w, h, kCreamDark);
        sheet.RoundRect(0, top, w, h, 5, kInk);
        sheet.RoundRect(1, top + 1, w - 2, h - 2, 4, lit ? kBrass : kNavy);
        sheet.RoundRect(2, top + 2, w - 4, h - 4, 3, lit ? 0xF0C860 : kNavyLight);
        // Lit labels are moved one pixel right and down.
        sheet.Text(w / 2 + (lit ? 1 : 0), top + 3 + (lit ? 1 : 0), words[std::size_t(f / 2)], Sans(13, true), lit ? kInk : kCream, Align::Centre);
    }
    return sheet;
}

// The Tutorials list's samples: each item's page picture, small. Items in list order.
Canvas TutorialSwatches()
{
    // The numbers are item ids, not direct table positions. Ids below 17 index kPages as they are,
    // and larger ids are reduced by one. So 18 picks kPages[17], the first corridor page, and 46
    // picks kPages[45], the last page. The largest id must stay at most one past the table's last
    // index.
    static constexpr int kItemPages[] = { 2, 18, 20, 28, 1, 41, 42, 32, 7, 14, 8, 10, 34, 0, 22, 46, 9, 45 };
    int const s = 48;
    Canvas sheet(s, s * 18, kKeyBlack);
    for (int i = 0; i < 18; ++i) {
        int const id = kItemPages[i];
        Page const& page = kPages[id < 17 ? id : id - 1];
        // Each illustration is drawn at full size on its own 170 by 170 canvas. It is then shrunk
        // to 44 pixels and placed 2 pixels inside a framed 48-pixel cell.
        Canvas picture(170, 170);
        Illustrate(picture, 0, 0, page.picture);
        sheet.Rect(0, i * s, s, s, 0x303840);
        sheet.Frame(1, i * s + 1, s - 2, s - 2, kOutline);
        sheet.Blit(Shrink(picture, s - 4, s - 4), 2, i * s + 2);
    }
    return sheet;
}

} // namespace

std::optional<std::string_view> TutorialPageText(std::string_view pageName)
{
    // Searches for an exact, case-sensitive match on the file name. The returned view points into
    // a string literal, so it stays valid for the life of the program. An unknown name gives
    // nullopt.
    for (auto const& page : kPages)
        if (pageName == page.name)
            return page.text;
    return std::nullopt;
}

void MakeTutorialArt(ArtOutput& out)
{
    // The counts passed match the frames stacked in each sheet: 18 swatches and 6 button states.
    // Single images pass 1. The background is written with no key colour, while each page uses
    // kKeyBlue so its blue areas can be dropped.
    out.Sheet("swatches", "Artwork", "TutorialSwatches.bmp", 18, kKeyBlack, TutorialSwatches());
    out.Sheet("tutorial", "Artwork", "mouse_bkgnd.png", 1, std::nullopt, Background());
    out.Sheet("tutorial", "Artwork", "TutorialButtons.bmp", 6, kKeyBlack, TutorialButtons());
    for (auto const& page : kPages)
        out.Sheet("tutorial_pages", "Artwork", page.name, 1, kKeyBlue, PagePicture(page));
}

} // namespace artgen::flat
