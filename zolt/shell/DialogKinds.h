#pragma once

// The kinds of 3D dialog: background, buttons, type-in line and whether the four text lines are
// drawn. Positions are from the dialog's top-left corner.

#include <array>
#include <span>

enum zoltDialogKind : int {
    DIALOG_GENERIC = 0,
    DIALOG_OKCANCEL = 1,
    DIALOG_YESNO = 2,
    DIALOG_TYPEIN = 3,
    DIALOG_NOSNAP = 4,
    DIALOG_SORRY = 5,
    DIALOG_SKILLMODE = 6,
    DIALOG_B_STOP = 7,
    DIALOG_E_STOP = 8,
    DIALOG_DELVIRTUAL = 9,
    DIALOG_CAMFULL = 10,
    DIALOG_NEWBMP = 11,
    DIALOG_NEWFILE = 12,
    DIALOG_NEWFOLDER = 13,
    DIALOG_NEWWRI = 14,
    DIALOG_POWERUSER = 15,
    DIALOG_LEAVE = 16,
    DIALOG_TEXTONLY = 17,
    DIALOG_LOBBY2E_NO = 18,
    DIALOG_LOBBY2E_OK = 19,
    DIALOG_LOBBY2F_NO = 20,
    DIALOG_RESET = 21,
    DIALOG_DBUPDATE = 22,
    DIALOG_DBUPDATE1 = 23,
    DIALOG_PARENT_IN_CHILD = 24,
    DIALOG_EXIT = 26,
    DIALOG_SORRYDELP = 27,
    DIALOG_KRNOTFOUND = 28,
    DIALOG_DISKLOW = 29,
};

struct zoltDialogButtonPlace {
    int data = 0; // 0: no button
    int x = 0;
    int y = 0;
};

struct zoltDialogKindInfo {
    int kind;
    const char* background;
    bool picture; // a DIB (".png" name) rather than a sprite
    std::array<zoltDialogButtonPlace, 2> buttons;
    const char* fieldPicture; // null: no type-in line
    int fieldX;
    int fieldY;
    bool drawText;
    std::array<const char*, 4> fixedLines; // null: the opener's line stays
};

// The 29 kinds in number order (there is no 25).
std::span<const zoltDialogKindInfo> DialogKinds();
// The kind's entry, or null for a number that is no kind.
const zoltDialogKindInfo* FindDialogKind(int kind);
// The frames of a button's data word on "DialogButtons.bmp": the normal one (the lit one
// follows it); -1 for a word that is no button.
int DialogButtonFrame(int data);
