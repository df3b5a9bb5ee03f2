// The panel's LCD lists: carpets, walls, posters, lobby floors, screen and corridor sizes and the
// tutorials, with the swatches they show and what a chosen item does.

#include "zolt/shell/ControlPanel.h"

#include "zolt/shell/ControlPanelTables.h"
#include "zolt/shell/DialogKinds.h"
#include "zolt/shell/ListBox.h"
#include "zolt/shell/PosterInfo.h"
#include "zolt/shell/ShellServices.h"

#include "zolt/common/CmdMsg.h"
#include "zolt/world/Config.h"
#include "zolt/world/Resourcer.h"
#include "zolt/world/WallPicture.h"

#include "rtzy/rtzySprite.h"

#include <array>
#include <string>
#include <vector>

namespace {

// One row of a panel list: data is the number the list box hands back when the row is pointed at
// or chosen, and the range it falls in tells OnListItemChosen and OnListItemPointed which list it
// came from.
struct PanelListItem {
    int data;
    std::string text;
};

struct PanelListSpec {
    const char* title;
    // OpenList only changes the display's swatch when this is set, so a list without one leaves
    // the previous swatch in place.
    const char* swatch; // null: none
    std::vector<PanelListItem> items;
};

// Each list's rows are numbered on from its first value, and the dispatch tests a row against the
// next list's first value, so the ranges must stay apart: carpets 96–100, walls 101–105, landscape
// posters 106–117, portrait posters 118–135, lobby 136–138, screens 139–142, corridors 143–145 and
// tutorials 146–163.
constexpr int kCarpetFirst = 96;
constexpr int kWallFirst = 101;
constexpr int kLandscapeFirst = 106;
constexpr int kPortraitFirst = 118;
constexpr int kLobbyFirst = 136;
constexpr int kScreenFirst = 139;
constexpr int kCorridorFirst = 143;
constexpr int kTutorialFirst = 146;
// 146 + 17 is the last of the 18 tutorial titles, which match the 18 entries of kTutorialPages.
constexpr int kTutorialLast = 163;

constexpr int kLobbyList = 4;
constexpr int kCorridorList = 6;

// Indexed by data - kTutorialFirst. For example, "Keyboard Controls" is the eleventh title, so its
// data is 156, its index is 10, and it sends page 8.
constexpr std::array<int, 18> kTutorialPages { 2, 18, 20, 28, 1, 41, 42, 32, 7, 14, 8, 10, 34, 0, 22, 46, 9, 45 };

// Numbers the texts in the order given. For walls from 101, "Mystic (Default)" gets 101 and
// "Baroque" gets 105.
std::vector<PanelListItem> PanelListItems(int first, std::initializer_list<const char*> texts)
{
    std::vector<PanelListItem> items;
    for (const char* text : texts)
        items.push_back({ first++, text });
    return items;
}

// Posters of one form: the titles of the poster table's rows, in the order of the picture set.
std::vector<PanelListItem> PosterItems(bool portrait)
{
    std::vector<PanelListItem> items;
    const auto table = PosterTable();
    const int first = portrait ? kPortraitFirst : kLandscapeFirst;
    const int count = portrait ? zoltWallPicture::kPortraitCount : zoltWallPicture::kLandscapeCount;
    // Portrait rows come after all landscape rows in the table, so portrait i reads row
    // kLandscapeCount + i. A row past the table's end gets an empty title rather than a read
    // outside it.
    const std::size_t offset = portrait ? zoltWallPicture::kLandscapeCount : 0;
    for (int i = 0; i < count; ++i)
        items.push_back({ first + i, offset + std::size_t(i) < table.size() ? table[offset + std::size_t(i)].title : "" });
    return items;
}

// Any id other than 0–6, including the 7 that ListOfPanelCommand gives for unknown commands, opens
// the tutorial list.
PanelListSpec ListSpecOf(int listId)
{
    switch (listId) {
    case 0:
        return { "Carpet Styles", "CarpetSwatches.bmp",
            PanelListItems(kCarpetFirst,
                { "Tessary (Default)", "Wendlecott (KQ2817)", "Custom (MW926C)", "Pellway Run (HV38261)",
                    "Custom (J248053)" }) };
    case 1:
        return { "Wall Styles", "WallSwatches.bmp",
            PanelListItems(kWallFirst, { "Mystic (Default)", "Gold Weave", "Romanesque", "Sandstone", "Baroque" }) };
    case 2:
        return { "Landscape Posters", "PosterLSwatches.bmp", PosterItems(false) };
    case 3:
        return { "Portrait Posters", "PosterPSwatches.bmp", PosterItems(true) };
    case kLobbyList:
        return { "Lobby Floor Setting", nullptr,
            PanelListItems(kLobbyFirst, { "One Floor", "Two Floors (Economy)", "Two Floors (Full)" }) };
    case 5:
        return { "Screen Setting", nullptr,
            PanelListItems(kScreenFirst, { "Tiny Screen", "Small Screen", "Medium Screen", "Standard Screen" }) };
    case kCorridorList:
        return { "Corridor Setting", nullptr,
            PanelListItems(kCorridorFirst, { "Short Corridors", "Medium Corridors", "Long Corridors" }) };
    default:
        return { "Tutorials", "TutorialSwatches.bmp",
            PanelListItems(kTutorialFirst,
                { "Control Panel", "Corridors", "Corridor Junctions", "Deleting Files & Folders", "Dialog Boxes",
                    "Elevator Anteroom", "Elevator Interior", "Filtering Filetypes", "Foyer", "Interior Design",
                    "Keyboard Controls", "Lobby", "Maps", "Mouse Operation", "Moving & Copying (Snapshot)",
                    "New Files, Folders & Drives", "Tutorial", "Virtual Drives" }) };
    }
}

// Maps a panel command to a list id. Every command not listed falls through to 7, the tutorials.
int ListOfPanelCommand(int command)
{
    switch (command) {
    case 27:
        return 0;
    case 28:
        return 1;
    case 30:
        return 2;
    case 31:
        return 3;
    case 68:
        return kLobbyList;
    case 71:
        return 5;
    case 72:
        return kCorridorList;
    default:
        return 7;
    }
}

// The answer to a question of the main object; false when it does not know.
bool PanelAsked(zoltMessageTarget* owner, int what, bool& answer)
{
    // Cleared first so that a caller testing answer alone reads false when there is no owner or
    // the owner does not know.
    answer = false;
    return owner != nullptr && owner->GetState(what, &answer);
}

}

void zoltControlPanel::ListCommand(int command, zoltControlPanelButton* button)
{
    // The poster lists open whenever the poster pick asks for them.
    if (command == 30 || command == 31) {
        // Opening a poster list skips the lit-button test and the unlighting below.
        CloseList();
        OpenList(ListOfPanelCommand(command), button);
        return;
    }
    // Carpet and wall commands drop any open list and hide the LCD strip even when the press turns
    // the button off.
    if (command == 27 || command == 28) {
        CloseList();
        lcdStrip.Hide();
    }
    // An unlit button means this press switched it off, so the list closes and nothing opens.
    if (button == nullptr || !button->lit) {
        CloseList();
        return;
    }
    if (auto* page = GetCurrentPage())
        page->UnlightAll();
    button->SetState(true);
    // The corridor command keeps the current list open until its check passes, and closes it at
    // the call further down. Every other command closes it here, before its own check.
    if (command != 72)
        CloseList();
    if (command == 73)
        lcdStrip.Hide();
    bool answer = false;
    // State 0 must answer true for the lobby list to open. An owner that cannot answer is treated
    // as "not in the Lobby."
    if (command == 68 && !(PanelAsked(owner, 0, answer) && answer)) {
        Notice("", "Sorry! Quib can only change", "the lobby floor settings", "when you are in the Lobby!");
        button->SetState(false);
        return;
    }
    if (command == 72) {
        // State 2 answering true, or failing to answer at all, refuses the corridor list.
        if (!PanelAsked(owner, 2, answer) || answer) {
            Notice("", "Sorry! Quib can't change", "the corridor size settings", "when you are in a corridor!");
            button->SetState(false);
            return;
        }
        CloseList();
    }
    OpenList(ListOfPanelCommand(command), button);
}

void zoltControlPanel::OpenList(int listId, zoltControlPanelButton* button)
{
    const PanelListSpec spec = ListSpecOf(listId);
    auto* list = new zoltControlListBox;
    // For example, a 600-pixel screen with a 200-pixel body frame puts the list at y = 600 - 200 -
    // 97 = 303. With no body art, it is the screen height less 97.
    const int listY = zolt::Services().screenHeight - (art.body != nullptr ? art.body->GetFrameHeight() : 0) - 97;
    list->Create(this, listId, 10, listY, spec.title);
    for (const PanelListItem& item : spec.items)
        list->AddItem(item.data, item.text.c_str(), false, false);
    // Added at the head of the controls and remembered in openList and m_openListButton, so
    // PageList and later commands reach this list.
    controls.AddHead(list);
    openList = list;
    m_openListButton = button;
    if (spec.swatch != nullptr) {
        display.swatch = TheResourcer().sprites.Find(spec.swatch);
        display.swatchFrame = 0;
        display.swatchOffsetX = kSwatchOffsetX;
        display.swatchOffsetY = kSwatchOffsetY;
    }
}

void zoltControlPanel::PageList(int command, zoltControlPanelButton* button)
{
    // Commands 69 and 74 page up, and every other command pages down. When the page moves, the
    // button stays lit until the pending WaitThenUnlight state unlights it. Otherwise it is unlit
    // at once.
    const bool up = command == 69 || command == 74;
    if (openList != nullptr && (up ? openList->PageUp() : openList->PageDown())) {
        machine.initiatingButton = button;
        machine.SetPendingState(PanelState::WaitThenUnlight);
        return;
    }
    if (button != nullptr)
        button->SetState(false);
}

void zoltControlPanel::OnListItemChosen(int data, zoltControlListBox*)
{
    auto send = [this](int message, int value) {
        if (owner != nullptr)
            owner->MessagePump(message, value, nullptr);
    };
    bool answer = false;
    if (data >= kCarpetFirst && data < kWallFirst) {
        send(CMDMSG_SET_CARPET, data - kCarpetFirst);
    } else if (data >= kWallFirst && data < kLandscapeFirst) {
        send(CMDMSG_SET_WALL, data - kWallFirst);
    } else if (data >= kLandscapeFirst && data < kLobbyFirst) {
        // The picture of the poster picked before the list opened.
        if (auto* picture = dynamic_cast<zoltWallPicture*>(poster.posterTarget))
            picture->SetPicture(data < kPortraitFirst ? data - kLandscapeFirst : data - kPortraitFirst);
    } else if (data == kLobbyFirst) {
        send(CMDMSG_DISPLAY, 4);
    } else if (data == kLobbyFirst + 1) {
        // The two-floor options depend on owner states 3 and 4. When those do not answer true, a
        // stock refusal dialog is shown instead.
        if (PanelAsked(owner, 3, answer) && answer)
            send(CMDMSG_DISPLAY, 5);
        else
            Notice(nullptr, nullptr, nullptr, nullptr, DIALOG_LOBBY2E_NO);
    } else if (data == kLobbyFirst + 2) {
        if (PanelAsked(owner, 4, answer) && answer)
            send(CMDMSG_DISPLAY, 6);
        else
            Notice(nullptr, nullptr, nullptr, nullptr, DIALOG_LOBBY2F_NO);
    } else if (data >= kScreenFirst && data < kCorridorFirst) {
        // The viewport value runs opposite to the list order: "Tiny Screen" (139) sends 3 and
        // "Standard Screen" (142) sends 0.
        send(CMDMSG_SET_VIEWPORT, 3 - (data - kScreenFirst));
    } else if (data >= kCorridorFirst && data < kTutorialFirst) {
        // Batch size is 1 to 3, from short to long corridors.
        zoltConfig.SetCorridorBatchSize(data - kCorridorFirst + 1);
    } else if (data >= kTutorialFirst && data <= kTutorialLast) {
        send(CMDMSG_SHOW_TUTORIAL_PAGE, kTutorialPages[std::size_t(data - kTutorialFirst)]);
    }
}

void zoltControlPanel::OnListItemPointed(int data, zoltControlListBox*)
{
    // The swatch frame follows the row's position within its own list. Lobby, screen and corridor
    // rows leave the frame as it is, since those lists have no swatch.
    if (data >= kCarpetFirst && data < kWallFirst)
        display.swatchFrame = data - kCarpetFirst;
    else if (data >= kWallFirst && data < kLandscapeFirst)
        display.swatchFrame = data - kWallFirst;
    else if (data >= kLandscapeFirst && data < kPortraitFirst)
        display.swatchFrame = data - kLandscapeFirst;
    else if (data >= kPortraitFirst && data < kLobbyFirst)
        display.swatchFrame = data - kPortraitFirst;
    else if (data >= kTutorialFirst && data <= kTutorialLast)
        display.swatchFrame = data - kTutorialFirst;
}
