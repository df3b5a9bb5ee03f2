/*
 * Holds the table of dialog kinds and the lookups over it. Each row gives a kind's number, its
 * background name, whether that background is a picture, up to two button places (data word and
 * offset), the type-in field's picture and offset, whether the opener's lines are drawn, and fixed
 * lines that replace the opener's. Offsets are taken from the dialog's corner, so the same OK at
 * 71, 67 sits in a different place on screen for every dialog. DialogButtonFrame maps a data word
 * to its normal frame on the button sheet.
 */
#include "zolt/shell/DialogKinds.h"

#include "zolt/common/CmdMsg.h"

namespace {

// Short names keep each table row on one line; the values are the command data words the opener
// receives as the reply's data.
constexpr int OK = CMDDATA_OK;
constexpr int CANCEL = CMDDATA_CANCEL;
constexpr int YES = CMDDATA_YES;
constexpr int NO = CMDDATA_NO;

// clang-format off
constexpr zoltDialogKindInfo kKinds[] = {
    { 0, "DialogGenericBack.bmp", false, { { { OK, 71, 67 }, {} } }, nullptr, 0, 0, true, {} },
    { 1, "DialogGenericBack.bmp", false, { { { OK, 22, 69 }, { CANCEL, 121, 69 } } }, nullptr, 0, 0, true, {} },
    { 2, "DialogGenericBack.bmp", false, { { { YES, 22, 69 }, { NO, 121, 69 } } }, nullptr, 0, 0, true, {} },
    { 3, "DialogGenericBack.bmp", false, { { { OK, 22, 69 }, { CANCEL, 121, 69 } } }, "DialogTypeIn.bmp", 58, 37, true, {} },
    { 4, "DialogNoSnapBack.bmp", false, { { { OK, 71, 67 }, {} } }, nullptr, 0, 0, false, {} },
    { 5, "DialogSorry.bmp", false, { { { OK, 220, 38 }, {} } }, nullptr, 0, 0, true, {} },
    { 6, "DialogSkillMode.bmp", false, { { { CMDDATA_BEGINNER, 16, 209 }, { CMDDATA_POWER_USER, 165, 209 } } },
        "DialogSkillModeTypeIn.bmp", 57, 52, false, {} },
    { 7, "b_stop_texture.bmp", false, { { { OK, 96, 244 }, {} } }, nullptr, 0, 0, false, {} },
    { 8, "e_stop_texture.bmp", false, { { { YES, 46, 179 }, { NO, 145, 179 } } }, nullptr, 0, 0, false, {} },
    { 9, "DialogDelVirtual.bmp", false, { { { YES, 20, 184 }, { NO, 193, 184 } } }, nullptr, 0, 0, false, {} },
    { 10, "DialogCamFull.bmp", false, { { { OK, 165, 70 }, {} } }, nullptr, 0, 0, false, {} },
    { 11, "DialogNewBmp.bmp", false, { { { OK, 13, 265 }, { CANCEL, 257, 265 } } }, "DialogNewBmpTypeIn.bmp", 13, 241, false, {} },
    { 12, "DialogNewFiles.bmp", false, { { { OK, 13, 279 }, { CANCEL, 280, 279 } } }, "DialogNewFilesTypeIn.bmp", 13, 255, false, {} },
    { 13, "DialogNewFolders.bmp", false, { { { OK, 14, 262 }, { CANCEL, 136, 262 } } }, "DialogNewFoldersTypeIn.bmp", 14, 234, false, {} },
    { 14, "DialogNewWri.bmp", false, { { { OK, 13, 265 }, { CANCEL, 257, 265 } } }, "DialogNewWriTypeIn.bmp", 13, 241, false, {} },
    { 15, "DialogGenericBack.bmp", false, { { { OK, 71, 67 }, {} } }, nullptr, 0, 0, true,
        { nullptr, "You're a Power User! This", "shortcut is just for beginners.", nullptr } },
    { 16, "DialogGenericBack.bmp", false, { { { YES, 22, 69 }, { NO, 121, 69 } } }, nullptr, 0, 0, true,
        { nullptr, "You are about to leave the", "safety of Quib Zolt.", "Are you sure you want to continue?" } },
    { 17, "DialogGenericBack.bmp", false, {}, nullptr, 0, 0, true, {} },
    { 18, "lobby2e_no.png", true, { { { OK, 113, 89 }, {} } }, nullptr, 0, 0, false, {} },
    { 19, "lobby2e_ok.png", true, { { { OK, 122, 89 }, {} } }, nullptr, 0, 0, false, {} },
    { 20, "lobby2f_no.png", true, { { { OK, 113, 89 }, {} } }, nullptr, 0, 0, false, {} },
    { 21, "DialogReset.png", true, { { { OK, 56, 89 }, { CANCEL, 187, 89 } } }, nullptr, 0, 0, false, {} },
    { 22, "DialogDBUpdate.png", true, {}, nullptr, 0, 0, false, {} },
    { 23, "DialogDBUpdate1.png", true, {}, nullptr, 0, 0, false, {} },
    { 24, "parent_in_child.png", true, { { { OK, 56, 199 }, {} } }, nullptr, 0, 0, false, {} },
    { 26, "DialogExit.bmp", false, { { { YES, 205, 118 }, { NO, 280, 118 } } }, nullptr, 0, 0, false, {} },
    { 27, "DialogSorryDelp.bmp", false, { { { OK, 207, 87 }, {} } }, nullptr, 0, 0, false, {} },
    { 28, "KRNotFound.bmp", false, { { { OK, 115, 366 }, {} } }, nullptr, 0, 0, true, {} },
    { 29, "DialogDiskLow.bmp", false, { { { OK, 71, 184 }, {} } }, nullptr, 0, 0, true, {} },
};
// clang-format on

}

// A view of the static table, valid for the whole run.
std::span<const zoltDialogKindInfo> DialogKinds()
{
    return kKinds;
}

// Looks up by the kind field, not by index: number 25 is absent, so from 26 on each row sits one
// place below its number, and kKinds[26] holds kind 27. A linear scan over 29 rows gives null for
// 25, -1 or any other unlisted number.
const zoltDialogKindInfo* FindDialogKind(int kind)
{
    for (const auto& info : kKinds)
        if (info.kind == kind)
            return &info;
    return nullptr;
}

int DialogButtonFrame(int data)
{
    // Frames come in pairs, normal then lit at the next index, so OK uses 0 and 1 and Cancel 2 and
    // 3. This switch gives frames 8 to 13 to no data word.
    switch (data) {
    case CMDDATA_OK:
        return 0;
    case CMDDATA_CANCEL:
        return 2;
    case CMDDATA_YES:
        return 4;
    case CMDDATA_NO:
        return 6;
    case CMDDATA_BEGINNER:
        return 14;
    case CMDDATA_POWER_USER:
        return 16;
    // Any word not listed, including 0 from an empty button place if no case matches it, gives -1.
    default:
        return -1;
    }
}
