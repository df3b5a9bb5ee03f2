/*
 * Checks the command-message table from CmdMsg.h against an independent copy of the vocabulary,
 * then the alias names and data words, then the MsgObject carrier. The first test rebuilds a map
 * from zolt::CommandMessages(), compares it whole with kExpected, and checks that
 * CommandMessageName gives an empty name for numbers the table leaves out. The MsgObject tests
 * cover three things: a pointer keeps all its bits, a key keeps its sign, and As<T> returns
 * something only when the held value really is a T, including a base reached through a second base
 * class.
 */
#include "zolt/common/CmdMsg.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace {

// The vocabulary as the design fixes it, transcribed independently of the header: every
// handler and sender of the browser relies on these numbers.
const std::map<int, std::string> kExpected {
    { 1, "CMDMSG_DISPLAY" },
    { 3, "CMDMSG_SCROLL_3D" },
    { 4, "CMDMSG_SCROLL" },
    { 5, "CMDMSG_PANEL_COMMAND" },
    { 6, "CMDMSG_TOOLTIP_BUTTON" },
    { 7, "CMDMSG_DLG_BUTTON" },
    { 8, "CMDMSG_INCLUSION_BUTTON" },
    { 9, "CMDMSG_DLG_EXIT" },
    { 10, "CMDMSG_DLG_INCLUSION" },
    { 11, "CMDMSG_DLG_RESET" },
    { 12, "CMDMSG_DLG_CLOSE" },
    { 13, "CMDMSG_DLG_MESSAGE" },
    { 14, "CMDMSG_DLG_NEWFLOOR" },
    { 15, "CMDMSG_DLG_NEWCORRIDOR" },
    { 16, "CMDMSG_DLG_NEWROOM" },
    { 17, "CMDMSG_DLG_DELETE" },
    { 18, "CMDMSG_DLG_RENAME" },
    { 19, "CMDMSG_DLG_NOSNAP" },
    { 21, "CMDMSG_DLG_PIXMILL" },
    { 22, "CMDMSG_DLG_SKILLMODE" },
    { 23, "CMDMSG_CLOSE_CONTROL" },
    { 24, "CMDMSG_DLG_NOTICE" },
    { 25, "CMDMSG_DLG_PASTE" },
    { 26, "CMDMSG_DLG_NEWBITMAP" },
    { 27, "CMDMSG_DLG_NEWWRITE" },
    { 28, "CMDMSG_DLG_OPENFILE" },
    { 29, "CMDMSG_DLG_DBUPDATE" },
    { 30, "CMDMSG_DLG_DELETE_SIGN" },
    { 31, "CMDMSG_DLG_NEWFILES" },
    { 32, "CMDMSG_DLG_NEWFOLDERS" },
    { 34, "CMDMSG_DLG_HANDOVER" },
    { 35, "CMDMSG_DLG_DESKTOP" },
    { 36, "CMDMSG_DLG_WINTIPS" },
    { 37, "CMDMSG_DLG_CALCULATOR" },
    { 38, "CMDMSG_LIST_SELECT" },
    { 39, "CMDMSG_LIST_HOVER" },
    { 40, "CMDMSG_FILM_BUTTON" },
    { 41, "CMDMSG_FILM_PASTE" },
    { 42, "CMDMSG_CAMERA_OFF" },
    { 43, "CMDMSG_CAMERA_BUTTON" },
    { 44, "CMDMSG_ANIMATION_END" },
    { 45, "CMDMSG_SOUND_STOPPED" },
    { 46, "CMDMSG_SCENE_NOTIFY" },
    { 47, "CMDMSG_CLOSE_POSTERINFO" },
    { 48, "CMDMSG_DLG_PROPERTIES" },
    { 49, "CMDMSG_CLOSE_SPONSOR" },
    { 51, "CMDMSG_PICKER_SELECT" },
    { 52, "CMDMSG_SHOW_SPONSOR" },
    { 53, "CMDMSG_MAP3D_DRIVE" },
    { 54, "CMDMSG_MAP3D_FOLDER" },
    { 55, "CMDMSG_MAP3D_CORRIDOR" },
    { 56, "CMDMSG_MAP_DRIVE" },
    { 57, "CMDMSG_MAP_FOLDER" },
    { 58, "CMDMSG_MAP_CORRIDOR" },
    { 59, "CMDMSG_TELEPORT" },
    { 60, "CMDMSG_SUSPEND_RENDERING" },
    { 61, "CMDMSG_RESUME_RENDERING" },
    { 62, "CMDMSG_SUSPEND_MOVEMENT" },
    { 63, "CMDMSG_RESUME_MOVEMENT" },
    { 64, "CMDMSG_GO_START" },
    { 65, "CMDMSG_RESET" },
    { 66, "CMDMSG_SET_WALL" },
    { 67, "CMDMSG_SET_CARPET" },
    { 68, "CMDMSG_SET_VIEWPORT" },
    { 69, "CMDMSG_CLOSE_LABEL" },
    { 70, "CMDMSG_SHOW_LABEL" },
    { 71, "CMDMSG_TUTORIAL_BUTTON" },
    { 72, "CMDMSG_CLOSE_TUTORIAL" },
    { 73, "CMDMSG_SHOW_TUTORIAL" },
    { 74, "CMDMSG_SHOW_TUTORIAL_PAGE" },
    { 75, "CMDMSG_MAP_BUTTON" },
    { 76, "CMDMSG_MAP3D_BUTTON" },
    { 77, "CMDMSG_EXIT" },
    { 78, "CMDMSG_WALKTHROUGH_BUTTON" },
    { 79, "CMDMSG_LIST_BLINK" },
    { 80, "CMDMSG_TOOLTIP" },
    { 81, "CMDMSG_WALKTHROUGH" },
    { 82, "CMDMSG_USER_AUTOPILOT" },
    { 83, "CMDMSG_USER_SET_POSITION" },
    { 84, "CMDMSG_USER_SET_DIRECTION" },
    { 85, "CMDMSG_USER_MOVE" },
    { 86, "CMDMSG_USER_MOVE_UP" },
    { 87, "CMDMSG_SHOW_DBUPDATE" },
    { 88, "CMDMSG_SHOW_SKILLMODE" },
    { 89, "CMDMSG_OPEN_FILE" },
    { 90, "CMDMSG_CONFIRM_OPEN" },
    { 91, "CMDMSG_REFRESH" },
    { 92, "CMDMSG_SPRITES_UNDER" },
    { 93, "CMDMSG_CHANGE_FLOOR" },
    { 94, "CMDMSG_OPEN_FLOOR_CORRIDOR" },
    { 95, "CMDMSG_OPEN_STARTMENU_CORRIDOR" },
    { 96, "CMDMSG_OPEN_RECENT_CORRIDOR" },
    { 97, "CMDMSG_OPEN_FAVORITES_CORRIDOR" },
    { 98, "CMDMSG_CLOSE_BROWSER" },
    { 101, "CMDMSG_LINK_NOT_FOUND" },
    { 103, "CMDMSG_LIFT_ARRIVED" },
    { 104, "CMDMSG_LIFT_DEPARTING" },
    { 105, "CMDMSG_LIFT_CLOSE" },
    { 106, "CMDMSG_DISK_LOW" },
};

TEST(CmdMsg, EveryNumberHasTheAgreedNameAndNoOther)
{
    std::map<int, std::string> actual;
    // emplace().second is false when the number is already in the map, so a duplicate entry fails
    // here; a duplicate with the same name would otherwise vanish in the map comparison below.
    for (const auto& entry : zolt::CommandMessages())
        EXPECT_TRUE(actual.emplace(entry.number, std::string(entry.name)).second) << "twice: " << entry.number;
    // Comparing whole maps catches a missing number, an extra number and a changed spelling in one
    // check.
    EXPECT_EQ(actual, kExpected);

    // The numbers nobody sends stay free, and a pump's log finds no name for them.
    for (int unused : { 0, 2, 20, 33, 50, 99, 100, 102, 107 })
        EXPECT_TRUE(zolt::CommandMessageName(unused).empty()) << unused;
    // A known number is also looked up, so a lookup that returns empty for every number cannot
    // pass the loop above.
    EXPECT_EQ(zolt::CommandMessageName(45), "CMDMSG_SOUND_STOPPED");
}

// Each alias must land on a number kExpected already names, for example CMDMSG_FILM on 41, the
// number of CMDMSG_FILM_PASTE, so the aliases add no numbers to the vocabulary.
TEST(CmdMsg, BuildingNamesAreAliasesOfTheSameNumbers)
{
    EXPECT_EQ(CMDMSG_FILM, 41);
    EXPECT_EQ(CMDMSG_CAMERA, 42);
    EXPECT_EQ(CMDMSG_DLG_CAMERA_NOTICE, 13);
    EXPECT_EQ(CMDMSG_DLG_NO_SNAP, 19);
    EXPECT_EQ(CMDMSG_DRIVEMAP3D, 53);
    EXPECT_EQ(CMDMSG_CORRIDORMAP, 58);
    EXPECT_EQ(CMDMSG_MAPCONTROL, 75);
    EXPECT_EQ(CMDMSG_MAPCONTROL3D, 76);
    // Data words the dialogs, the film and the maps exchange.
    EXPECT_EQ((std::set<int> { CMDDATA_OK, CMDDATA_CANCEL, CMDDATA_YES, CMDDATA_NO, CMDDATA_BEGINNER, CMDDATA_POWER_USER }),
        (std::set<int> { 83, 84, 85, 86, 94, 95 }));
    // The six words above are compared as sets, which fixes only the group of values; these film,
    // animation and map words are pinned one by one.
    EXPECT_EQ(CMDDATA_FILM_CLOSE, 169);
    EXPECT_EQ(CMDDATA_FILM_DO_PASTECOPY, 172);
    EXPECT_EQ(CMDDATA_ANIM_ABORT, 177);
    EXPECT_EQ(CMDDATA_MAP_OFF, 216);
    EXPECT_EQ(CMDDATA_UPPER_LEVEL, 218);
}

TEST(CmdMsg, ObjectCarriesAFullPointerOrAKey)
{
    // An address above 4 GB would lose its high half in a 32-bit word.
    auto* far = reinterpret_cast<int*>(std::uintptr_t(0x7f12'3456'7890));
    // The pointer goes in as an int*, and As<int> must return the same address with its high half
    // intact.
    MsgObject object(far);
    EXPECT_EQ(object.As<int>(), far);

    // A negative key must come back with its sign, so keys are not stored as unsigned values that
    // lose it.
    MsgObject key = MsgObject::Key(-1);
    EXPECT_EQ(key.AsKey(), -1);
    EXPECT_EQ(MsgObject::Key(1234).AsKey(), 1234);
    // An object holding a null pointer converts to false.
    EXPECT_FALSE(MsgObject(nullptr));
    // A key of zero compares equal to a default-constructed MsgObject, so the two cannot be told
    // apart.
    EXPECT_TRUE(MsgObject::Key(0) == MsgObject());
}

// A sender whose class-library base is not its first base: a read through the base must find it.
class CmdMsgOtherBase {
public:
    virtual ~CmdMsgOtherBase() = default;
    int padding = 7;
};
// CObject is the second base, so a CObject* to the sender has a different address from &sender;
// the checks below need the adjusted base pointer and the original derived pointer.
class CmdMsgSender : public CmdMsgOtherBase, public CObject { };
class CmdMsgOtherObject : public CObject { };

TEST(CmdMsg, ObjectAnswersOnlyForWhatItHolds)
{
    CmdMsgSender sender;
    const MsgObject object(&sender);
    EXPECT_EQ(object.As<CObject>(), static_cast<CObject*>(&sender));
    EXPECT_EQ(object.As<CmdMsgSender>(), &sender);
    // A different class that also derives from CObject must not match, even though both share that
    // base.
    EXPECT_EQ(object.As<CmdMsgOtherObject>(), nullptr);
    // An unrelated non-class type yields null for a class object.
    EXPECT_EQ(object.As<float>(), nullptr);

    float record[3] { 1, 2, 3 };
    // A plain float array is held; only As<const float> matches it, and neither another scalar
    // type nor CObject does.
    const MsgObject held(record);
    EXPECT_EQ(held.As<const float>(), record);
    EXPECT_EQ(held.As<int>(), nullptr);
    EXPECT_EQ(held.As<CObject>(), nullptr);

    // A key is no pointer, whatever its bits.
    EXPECT_EQ(MsgObject::Key(0x1000).As<CObject>(), nullptr);
    // A key yields null whatever type is asked for.
    EXPECT_EQ(MsgObject::Key(0x1000).As<int>(), nullptr);
}

} // namespace
