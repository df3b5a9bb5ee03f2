#pragma once

// The command messages of the 3D browser: the one numbering that every MessagePump shares, the
// data words that are not plain numbers, and the scenes' own small vocabulary. A pump ignores
// numbers and data words it does not handle.
//
// Some messages are known under a second name where the building's code speaks of them; those
// names are aliases of the same numbers.

#include "platform/core/CObject.h"
#include "platform/core/Types.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>
#include <typeinfo>

// The third argument of a pump: the sender or another object, a record (a position or direction
// of three floats), or an element key, depending on the message. It remembers what it was given:
// As<T>() answers null unless it holds a T (an object of the class library through dynamic_cast,
// so a pump may ask for a base class; any other record only as its own type), and a wrong guess
// by a pump costs a null rather than a pointer read as something it is not.
class MsgObject {
public:
    constexpr MsgObject() = default;
    constexpr MsgObject(std::nullptr_t) { }
    template<class S>
    MsgObject(S* pointer)
    {
        if (pointer == nullptr)
            return;
        if constexpr (std::is_base_of_v<CObject, std::remove_cv_t<S>>) {
            // Held as the class library's base, so a read of any base class finds its part.
            const CObject* object = pointer;
            m_bits = reinterpret_cast<std::uintptr_t>(object);
            m_holds = Holds::Object;
        } else {
            m_bits = reinterpret_cast<std::uintptr_t>(pointer);
            m_holds = Holds::Record;
            m_record = &typeid(std::remove_cv_t<S>);
        }
    }
    static constexpr MsgObject Key(LONG key)
    {
        MsgObject object;
        object.m_bits = std::uintptr_t(std::uint32_t(key));
        return object;
    }

    // The object or record held, when it is a T; null for a key, nothing, or another type.
    template<class T>
    T* As() const
    {
        if constexpr (std::is_base_of_v<CObject, std::remove_cv_t<T>>) {
            if (m_holds != Holds::Object)
                return nullptr;
            return dynamic_cast<T*>(const_cast<CObject*>(reinterpret_cast<const CObject*>(m_bits)));
        } else {
            if (m_holds != Holds::Record || *m_record != typeid(std::remove_cv_t<T>))
                return nullptr;
            return reinterpret_cast<T*>(m_bits);
        }
    }
    // The element key carried in the low 32 bits.
    constexpr LONG AsKey() const { return LONG(std::uint32_t(m_bits)); }
    constexpr std::uintptr_t Bits() const { return m_bits; }
    constexpr explicit operator bool() const { return m_bits != 0; }
    // Equal when they carry the same bits: a message names the same thing whatever it was read as.
    friend constexpr bool operator==(MsgObject a, MsgObject b) { return a.m_bits == b.m_bits; }

private:
    enum class Holds : std::uint8_t { KeyOrNothing,
        Object,
        Record };

    std::uintptr_t m_bits = 0;
    Holds m_holds = Holds::KeyOrNothing;
    const std::type_info* m_record = nullptr;
};

// ---- message numbers ----
inline constexpr int CMDMSG_DISPLAY = 1;
inline constexpr int CMDMSG_SCROLL_3D = 3; // the 3D maps' scroll arrows to their map
inline constexpr int CMDMSG_SCROLL = 4;
inline constexpr int CMDMSG_PANEL_COMMAND = 5;
inline constexpr int CMDMSG_TOOLTIP_BUTTON = 6;
inline constexpr int CMDMSG_DLG_BUTTON = 7;
inline constexpr int CMDMSG_INCLUSION_BUTTON = 8;
inline constexpr int CMDMSG_DLG_EXIT = 9;
inline constexpr int CMDMSG_DLG_INCLUSION = 10;
inline constexpr int CMDMSG_DLG_RESET = 11;
inline constexpr int CMDMSG_DLG_CLOSE = 12;
inline constexpr int CMDMSG_DLG_MESSAGE = 13;
inline constexpr int CMDMSG_DLG_NEWFLOOR = 14;
inline constexpr int CMDMSG_DLG_NEWCORRIDOR = 15;
inline constexpr int CMDMSG_DLG_NEWROOM = 16;
inline constexpr int CMDMSG_DLG_DELETE = 17;
inline constexpr int CMDMSG_DLG_RENAME = 18;
inline constexpr int CMDMSG_DLG_NOSNAP = 19;
inline constexpr int CMDMSG_DLG_PIXMILL = 21;
inline constexpr int CMDMSG_DLG_SKILLMODE = 22;
inline constexpr int CMDMSG_CLOSE_CONTROL = 23;
inline constexpr int CMDMSG_DLG_NOTICE = 24;
inline constexpr int CMDMSG_DLG_PASTE = 25;
inline constexpr int CMDMSG_DLG_NEWBITMAP = 26;
inline constexpr int CMDMSG_DLG_NEWWRITE = 27;
inline constexpr int CMDMSG_DLG_OPENFILE = 28;
inline constexpr int CMDMSG_DLG_DBUPDATE = 29;
inline constexpr int CMDMSG_DLG_DELETE_SIGN = 30;
inline constexpr int CMDMSG_DLG_NEWFILES = 31;
inline constexpr int CMDMSG_DLG_NEWFOLDERS = 32;
inline constexpr int CMDMSG_DLG_HANDOVER = 34;
inline constexpr int CMDMSG_DLG_DESKTOP = 35;
inline constexpr int CMDMSG_DLG_WINTIPS = 36;
inline constexpr int CMDMSG_DLG_CALCULATOR = 37;
inline constexpr int CMDMSG_LIST_SELECT = 38;
inline constexpr int CMDMSG_LIST_HOVER = 39;
inline constexpr int CMDMSG_FILM_BUTTON = 40;
inline constexpr int CMDMSG_FILM_PASTE = 41;
inline constexpr int CMDMSG_CAMERA_OFF = 42;
inline constexpr int CMDMSG_CAMERA_BUTTON = 43;
inline constexpr int CMDMSG_ANIMATION_END = 44;
inline constexpr int CMDMSG_SOUND_STOPPED = 45;
inline constexpr int CMDMSG_SCENE_NOTIFY = 46;
inline constexpr int CMDMSG_CLOSE_POSTERINFO = 47;
inline constexpr int CMDMSG_DLG_PROPERTIES = 48;
inline constexpr int CMDMSG_CLOSE_SPONSOR = 49;
inline constexpr int CMDMSG_PICKER_SELECT = 51;
inline constexpr int CMDMSG_SHOW_SPONSOR = 52;
inline constexpr int CMDMSG_MAP3D_DRIVE = 53;
inline constexpr int CMDMSG_MAP3D_FOLDER = 54;
inline constexpr int CMDMSG_MAP3D_CORRIDOR = 55;
inline constexpr int CMDMSG_MAP_DRIVE = 56;
inline constexpr int CMDMSG_MAP_FOLDER = 57;
inline constexpr int CMDMSG_MAP_CORRIDOR = 58;
inline constexpr int CMDMSG_TELEPORT = 59;
inline constexpr int CMDMSG_SUSPEND_RENDERING = 60;
inline constexpr int CMDMSG_RESUME_RENDERING = 61;
inline constexpr int CMDMSG_SUSPEND_MOVEMENT = 62;
inline constexpr int CMDMSG_RESUME_MOVEMENT = 63;
inline constexpr int CMDMSG_GO_START = 64;
inline constexpr int CMDMSG_RESET = 65;
inline constexpr int CMDMSG_SET_WALL = 66;
inline constexpr int CMDMSG_SET_CARPET = 67;
inline constexpr int CMDMSG_SET_VIEWPORT = 68;
inline constexpr int CMDMSG_CLOSE_LABEL = 69;
inline constexpr int CMDMSG_SHOW_LABEL = 70;
inline constexpr int CMDMSG_TUTORIAL_BUTTON = 71;
inline constexpr int CMDMSG_CLOSE_TUTORIAL = 72;
inline constexpr int CMDMSG_SHOW_TUTORIAL = 73;
inline constexpr int CMDMSG_SHOW_TUTORIAL_PAGE = 74;
inline constexpr int CMDMSG_MAP_BUTTON = 75;
inline constexpr int CMDMSG_MAP3D_BUTTON = 76;
inline constexpr int CMDMSG_EXIT = 77;
inline constexpr int CMDMSG_WALKTHROUGH_BUTTON = 78;
inline constexpr int CMDMSG_LIST_BLINK = 79;
inline constexpr int CMDMSG_TOOLTIP = 80;
inline constexpr int CMDMSG_WALKTHROUGH = 81;
inline constexpr int CMDMSG_USER_AUTOPILOT = 82;
inline constexpr int CMDMSG_USER_SET_POSITION = 83;
inline constexpr int CMDMSG_USER_SET_DIRECTION = 84;
inline constexpr int CMDMSG_USER_MOVE = 85;
inline constexpr int CMDMSG_USER_MOVE_UP = 86;
inline constexpr int CMDMSG_SHOW_DBUPDATE = 87;
inline constexpr int CMDMSG_SHOW_SKILLMODE = 88;
inline constexpr int CMDMSG_OPEN_FILE = 89;
inline constexpr int CMDMSG_CONFIRM_OPEN = 90;
inline constexpr int CMDMSG_REFRESH = 91;
inline constexpr int CMDMSG_SPRITES_UNDER = 92;
inline constexpr int CMDMSG_CHANGE_FLOOR = 93;
inline constexpr int CMDMSG_OPEN_FLOOR_CORRIDOR = 94;
inline constexpr int CMDMSG_OPEN_STARTMENU_CORRIDOR = 95;
inline constexpr int CMDMSG_OPEN_RECENT_CORRIDOR = 96;
inline constexpr int CMDMSG_OPEN_FAVORITES_CORRIDOR = 97;
inline constexpr int CMDMSG_CLOSE_BROWSER = 98;
inline constexpr int CMDMSG_LINK_NOT_FOUND = 101;
inline constexpr int CMDMSG_LIFT_ARRIVED = 103;
inline constexpr int CMDMSG_LIFT_DEPARTING = 104;
inline constexpr int CMDMSG_LIFT_CLOSE = 105;
inline constexpr int CMDMSG_DISK_LOW = 106;

// The building's names for the same numbers.
inline constexpr int CMDMSG_DLG_CAMERA_NOTICE = CMDMSG_DLG_MESSAGE;
inline constexpr int CMDMSG_DLG_NO_SNAP = CMDMSG_DLG_NOSNAP;
inline constexpr int CMDMSG_FILM = CMDMSG_FILM_PASTE;
inline constexpr int CMDMSG_CAMERA = CMDMSG_CAMERA_OFF;
inline constexpr int CMDMSG_DRIVEMAP3D = CMDMSG_MAP3D_DRIVE;
inline constexpr int CMDMSG_FOLDERMAP3D = CMDMSG_MAP3D_FOLDER;
inline constexpr int CMDMSG_CORRIDORMAP3D = CMDMSG_MAP3D_CORRIDOR;
inline constexpr int CMDMSG_DRIVEMAP = CMDMSG_MAP_DRIVE;
inline constexpr int CMDMSG_FOLDERMAP = CMDMSG_MAP_FOLDER;
inline constexpr int CMDMSG_CORRIDORMAP = CMDMSG_MAP_CORRIDOR;
inline constexpr int CMDMSG_MAPCONTROL = CMDMSG_MAP_BUTTON;
inline constexpr int CMDMSG_MAPCONTROL3D = CMDMSG_MAP3D_BUTTON;

// ---- data words ----
inline constexpr int CMDDATA_SCROLL_UP = 7;
inline constexpr int CMDDATA_SCROLL_DOWN = 8;
inline constexpr int CMDDATA_SCROLL_LEFT = 9;
inline constexpr int CMDDATA_SCROLL_RIGHT = 10;
inline constexpr int CMDDATA_SCROLL_CENTRE = 11;
inline constexpr int CMDDATA_OK = 83;
inline constexpr int CMDDATA_CANCEL = 84;
inline constexpr int CMDDATA_YES = 85;
inline constexpr int CMDDATA_NO = 86;
inline constexpr int CMDDATA_INCLUSION_UNUSED = 87;
inline constexpr int CMDDATA_INCLUSION_RELOAD = 88;
inline constexpr int CMDDATA_SORT_ALL_BY_TYPE = 89;
inline constexpr int CMDDATA_SORT_INCLUDED_BY_TYPE = 90;
inline constexpr int CMDDATA_SORT_ALL_BY_DESCRIPTION = 91;
inline constexpr int CMDDATA_SORT_INCLUDED_BY_DESCRIPTION = 92;
inline constexpr int CMDDATA_BEGINNER = 94;
inline constexpr int CMDDATA_POWER_USER = 95;
inline constexpr int CMDDATA_FILM_COPYTAB = 164;
inline constexpr int CMDDATA_FILM_CUTTAB = 165;
inline constexpr int CMDDATA_FILM_REMOVE = 166;
inline constexpr int CMDDATA_FILM_SCROLLBACK = 167;
inline constexpr int CMDDATA_FILM_SCROLLFORWARD = 168;
inline constexpr int CMDDATA_FILM_CLOSE = 169;
inline constexpr int CMDDATA_FILM_OFF = 170;
inline constexpr int CMDDATA_FILM_DO_PASTEMOVE = 171;
inline constexpr int CMDDATA_FILM_DO_PASTECOPY = 172;
inline constexpr int CMDDATA_CAMERA_OFF = 173;
inline constexpr int CMDDATA_CAMERA_SHUTTER = 174;
inline constexpr int CMDDATA_CAMERA_SNAP = 175;
inline constexpr int CMDDATA_ANIM_END = 176;
inline constexpr int CMDDATA_ANIM_ABORT = 177;
inline constexpr int CMDDATA_EFFECT_SOUND = 178; // an effect sound with no owner: the manager releases it
inline constexpr int CMDDATA_WIND_START = 179;
inline constexpr int CMDDATA_WIND_LOOP = 180;
inline constexpr int CMDDATA_WIND_END = 181;
inline constexpr int CMDDATA_APPLAUSE_START_ENDED = 185;
inline constexpr int CMDDATA_APPLAUSE_LOOP_ENDED = 186;
inline constexpr int CMDDATA_APPLAUSE_END_ENDED = 187;
inline constexpr int CMDDATA_LIFT_SOUND_ENDED = 188;
inline constexpr int CMDDATA_SHOW_LIFT_LOBBY = 189;
inline constexpr int CMDDATA_HIDE_LIFT_LOBBY = 190;
inline constexpr int CMDDATA_SHOW_LOBBY = 191;
inline constexpr int CMDDATA_HIDE_LOBBY = 192;
inline constexpr int CMDDATA_HIDE_FOYER_DOORS = 193;
inline constexpr int CMDDATA_SHOW_FOYER_DOORS = 194;
inline constexpr int CMDDATA_POSTERINFO_DONE = 195;
inline constexpr int CMDDATA_SHOW_SPONSOR = 198;
inline constexpr int CMDDATA_SPONSOR_DONE = 199;
inline constexpr int CMDDATA_MAP_PICK = 200;
inline constexpr int CMDDATA_MAP_OPEN = 201;
inline constexpr int CMDDATA_TELEPORT_DRIVE = 202;
inline constexpr int CMDDATA_TELEPORT_FOLDER = 203;
inline constexpr int CMDDATA_TELEPORT_FILE = 204;
inline constexpr int CMDDATA_LABEL_DONE = 205;
inline constexpr int CMDDATA_PICKER_STEP = 206;
inline constexpr int CMDDATA_PICKER_JUMP = 207;
inline constexpr int CMDDATA_TUTORIAL_NEXT = 208;
inline constexpr int CMDDATA_TUTORIAL_PREVIOUS = 209;
inline constexpr int CMDDATA_TUTORIAL_DONE = 210;
inline constexpr int CMDDATA_TUTORIAL_CLOSED = 211;
inline constexpr int CMDDATA_WALKTHROUGH_UP = 212;
inline constexpr int CMDDATA_WALKTHROUGH_DOWN = 213;
inline constexpr int CMDDATA_WALKTHROUGH_CLOSE = 214;
inline constexpr int CMDDATA_LIST_BLINK = 215;
inline constexpr int CMDDATA_MAP_OFF = 216;
inline constexpr int CMDDATA_LOWER_LEVEL = 217;
inline constexpr int CMDDATA_UPPER_LEVEL = 218;

// ---- the scenes' own messages (local to the receiving scene) ----
// Lift: message 1, data 1 move to the floor whose drive key is the object, data 2 transport
// (logged only).
inline constexpr int SCENEMSG_LIFT_FLOOR = 1;
inline constexpr int SCENEDATA_LIFT_MOVE = 1;
inline constexpr int SCENEDATA_LIFT_TRANSPORT = 2;
// Lobby: 0 sponsor picture, 2 door handling, 3 to 6 the floor, Start Menu, Recent and
// Favorites corridors, 7 close the browser.
inline constexpr int SCENEMSG_LOBBY_SPONSOR = 0;
inline constexpr int SCENEMSG_LOBBY_DOOR = 2;
inline constexpr int SCENEMSG_LOBBY_FLOOR_CORRIDOR = 3;
inline constexpr int SCENEMSG_LOBBY_STARTMENU_CORRIDOR = 4;
inline constexpr int SCENEMSG_LOBBY_RECENT_CORRIDOR = 5;
inline constexpr int SCENEMSG_LOBBY_FAVORITES_CORRIDOR = 6;
inline constexpr int SCENEMSG_LOBBY_CLOSE_BROWSER = 7;

namespace zolt {

struct CmdMsgEntry {
    int number;
    std::string_view name;
};

// Every message number with its name (the first name where a number has two), in order.
std::span<const CmdMsgEntry> CommandMessages();
// The name of a message number for log lines; empty for a number no pump knows.
std::string_view CommandMessageName(int number);

} // namespace zolt
