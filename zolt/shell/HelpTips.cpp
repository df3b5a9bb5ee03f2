// The tips' wording. Sections open on their page 4, a list of their topics; every other tip opens on
// page 1.

#include "zolt/shell/HelpTexts.h"

namespace zolt {
namespace {

// kTips holds one entry per help id, and an entry's position is its id. The label comment above
// each entry gives the id, and the links point to it by that number, so <003:Page up> names entry
// 3. The four strings of an entry are pages 1 to 4, in the what, why, how and related order that
// the index text describes. Related pages are "<NNN:Title>" links joined by "/0". Section entries
// also append their topic links to page 3 after a "/0". Ids 14, 15, 23, 24 and 46 keep four empty
// strings so that every later entry stays at its own id.
constexpr std::array<zoltHelpTip, kHelpTipCount> kTips { {
    // 0 top-level help index
    { { "This is the help index of Quib Zolt. Each link on the last page opens a group of topics. ",
        "Use the index when you do not know which control you need. ",
        "Click a red title to open it. The page tabs on the right show what, why, how and related. ",
        "<008:Categorizing>/0<012:Database>/0<017:Deleting>/0<020:Interior design>/0<027:Main menu>/0<033:New items>/0<037:Renaming>/0<041:Snapshot>/0<047:Desktop tools>" } },
    // 1 control panel flip down
    { { "Flip down closes the cover over a face's second page and shows its front page again. ",
        "Go back to the face's first buttons when you are done with the second page. ",
        "Click the button once and the cover comes down. Click flip up to lift it again. ",
        "<004:Flip up>/0<005:Spin>/0<027:Main menu>/0<000:Help index>" } },
    // 2 help page down
    { { "Page down shows the next part of a long list on the LCD screen. ",
        "A list shows five rows at a time, so longer lists are read a page at a time. ",
        "Click once to slide the list down by four rows. Nothing happens on the last page. ",
        "<003:Page up>/0<064:LCD screen>/0<000:Help index>" } },
    // 3 help page up
    { { "Page up shows the previous part of a long list on the LCD screen. ",
        "Go back to rows you have already paged past. ",
        "Click once to slide the list up by four rows. Nothing happens on the first page. ",
        "<002:Page down>/0<064:LCD screen>/0<000:Help index>" } },
    // 4 control panel flip up
    { { "Flip up lifts the cover of a face and shows its second page of buttons. ",
        "Some faces have more buttons than fit on the front page. ",
        "Click the button once and the cover lifts. Click flip down to close it. ",
        "<001:Flip down>/0<005:Spin>/0<027:Main menu>/0<000:Help index>" } },
    // 5 control panel spin
    { { "Spin turns the control panel round to its next face. ",
        "The panel has ten faces, each with its own buttons. ",
        "Click the button and the panel turns one face on. Click a name in the picker above the panel to go straight to that face. ",
        "<001:Flip down>/0<004:Flip up>/0<027:Main menu>/0<000:Help index>" } },
    // 6 categorize
    { { "Categorize builds new floors that sort the files of your drives into groups. ",
        "Find files by what they are rather than where they were saved. ",
        "Choose how to sort, then wait while Quib builds the floors. Press Escape to stop. Reach the new floors with the maps or the elevator. ",
        "<008:Categorizing>/0<007:By date>/0<009:By name>/0<011:By type>/0<010:Second level>/0<083:Remove categories>/0<000:Help index>" } },
    // 7 categorization by date
    { { "By date groups files by the date they were last changed. ",
        "Find the work you did last week or last year. ",
        "Choose By date before you categorize. Each corridor of the new floor holds one period. ",
        "<008:Categorizing>/0<009:By name>/0<011:By type>/0<010:Second level>/0<000:Help index>" } },
    // 8 categorization help
    { { "Categorizing copies nothing: it builds extra floors whose doors lead to your real files. ",
        "Your files stay where they are, but you can also walk to them by date, name or type. ",
        "Pick a way to sort and press Categorize. The topics below explain each choice. /0<009:By name>/0<007:By date>/0<011:By type>/0<010:Second level>/0<006:Categorize>",
        "<009:By name>/0<007:By date>/0<011:By type>/0<010:Second level>/0<006:Categorize>/0<000:Help index>" } },
    // 9 categorization by name
    { { "By name groups files by the first letter of their names. ",
        "Find a file when you remember its name but not its folder. ",
        "Choose By name before you categorize. Each corridor of the new floor holds one letter. ",
        "<008:Categorizing>/0<007:By date>/0<011:By type>/0<010:Second level>/0<000:Help index>" } },
    // 10 second-level categorization
    { { "Second level sorts each group once more, by a second choice. ",
        "Large groups are easier to search when they are split again. ",
        "Choose a first and a second way to sort. Each corridor then has rooms for the second groups. ",
        "<008:Categorizing>/0<007:By date>/0<009:By name>/0<011:By type>/0<000:Help index>" } },
    // 11 categorization by type
    { { "By type groups files by their kind, such as pictures, letters or music. ",
        "See all your pictures or all your letters in one place. ",
        "Choose By type before you categorize. The kind of a file comes from its <530:Filetypes> entry. ",
        "<008:Categorizing>/0<013:Inclusion list>/0<007:By date>/0<009:By name>/0<000:Help index>" } },
    // 12 database help
    { { "The database is Quib's record of your drives, floors, corridors and rooms. ",
        "It lets the building open quickly without reading every folder again. ",
        "Quib updates it when files change. The inclusion list decides which files it shows. ",
        "<013:Inclusion list>/0<000:Help index>" } },
    // 13 inclusion list
    { { "The inclusion list chooses which kinds of file appear as rooms in the building. ",
        "Hide files you never open so that corridors stay short. ",
        "Tick or untick a type in the upper list, sort by type or description, then press OK to keep the changes or Cancel to drop them. ",
        "<012:Database>/0<011:By type>/0<530:Filetypes>/0<000:Help index>" } },
    { { "", "", "", "" } },
    { { "", "", "", "" } },
    // 16 delete
    { { "Delete removes a room, corridor or floor you click on. ",
        "Clear away files you no longer need. ",
        "Press Delete, click the item and answer Yes. Quib moves it to the Scrapyard of its drive, so Undo can bring it back. ",
        "<017:Deleting>/0<018:Undo>/0<000:Help index>" } },
    // 17 delete help
    { { "Deleting moves files and folders out of the building into the Scrapyard. ",
        "Deleted items are kept until the Scrapyard is emptied, so a mistake can be undone. ",
        "Protected system folders cannot be deleted. The topics below explain each step. /0<016:Delete>/0<018:Undo>",
        "<016:Delete>/0<018:Undo>/0<000:Help index>" } },
    // 18 undo the last file operation
    { { "Undo takes back the last delete, move or paste. ",
        "Put things back when you change your mind. ",
        "Click Undo right after the operation. Only the last one can be undone. ",
        "<017:Deleting>/0<016:Delete>/0<041:Snapshot>/0<000:Help index>" } },
    // 19 carpets
    { { "Carpets changes the floor covering of the building. ",
        "Make the building look the way you like. ",
        "Point at a carpet on the LCD screen to preview it, and click to choose it. ",
        "<020:Interior design>/0<021:Posters>/0<022:Walls>/0<000:Help index>" } },
    // 20 interior design help
    { { "Interior design changes the look of the building: carpets, walls and posters. ",
        "A building you have decorated is easier to find your way around. ",
        "Choose one of the topics below. Changes are kept for your next visit. /0<019:Carpets>/0<021:Posters>/0<022:Walls>",
        "<019:Carpets>/0<021:Posters>/0<022:Walls>/0<000:Help index>" } },
    // 21 posters
    { { "Posters changes the pictures hung on the walls. ",
        "Mark places you visit often with a picture you will remember. ",
        "Press Posters, then click a poster on a wall to give it another picture. ",
        "<020:Interior design>/0<019:Carpets>/0<022:Walls>/0<000:Help index>" } },
    // 22 walls
    { { "Walls changes the colour and pattern of the walls. ",
        "Give each part of the building its own look. ",
        "Point at a wall pattern on the LCD screen to preview it, and click to choose it. ",
        "<020:Interior design>/0<019:Carpets>/0<021:Posters>/0<000:Help index>" } },
    { { "", "", "", "" } },
    { { "", "", "", "" } },
    // 25 exit
    { { "Exit closes Quib Zolt. ",
        "Leave the building when you have finished. ",
        "Click Exit and answer Yes. Your decoration and settings are saved. ",
        "<027:Main menu>/0<000:Help index>" } },
    // 26 frame-rate display
    { { "Frame rate shows how many pictures per second the 3D view draws. ",
        "A low number means the view is slow; smaller window sizes help. ",
        "Click once to show the number and again to hide it. ",
        "<027:Main menu>/0<073:Graphics settings>/0<076:Window size>/0<000:Help index>" } },
    // 27 main menu help
    { { "The main menu holds the commands that work anywhere in the building. ",
        "Use it to find your way, change settings or leave. ",
        "Choose one of the topics below to learn about each command. /0<025:Exit>/0<026:Frame rate>/0<028:Overhead map>/0<029:Properties>/0<030:Reset>/0<031:To the lobby>/0<032:User level>",
        "<025:Exit>/0<026:Frame rate>/0<028:Overhead map>/0<029:Properties>/0<030:Reset>/0<031:To the lobby>/0<032:User level>/0<000:Help index>" } },
    // 28 overhead map
    { { "The overhead map shows the building from above. ",
        "See where you are and jump straight to another floor, corridor or room. ",
        "Open a map, scroll it with the arrows and click a place to go there. ",
        "<027:Main menu>/0<050:Floor map>/0<051:Corridor map>/0<052:Room map>/0<000:Help index>" } },
    // 29 properties
    { { "Properties shows details of a room, corridor or floor: its name, size, type and dates. ",
        "Check how big a file is or when it was changed without opening it. ",
        "Press Properties, then click a door. The details appear over the view. ",
        "<027:Main menu>/0<062:Doors>/0<000:Help index>" } },
    // 30 reset
    { { "Reset puts the building back to its first settings. ",
        "Start again when the decoration or settings no longer suit you. ",
        "Click Reset and answer Yes. Your files are not changed. ",
        "<027:Main menu>/0<000:Help index>" } },
    // 31 to the lobby
    { { "To the lobby takes you straight back to the lobby. ",
        "The lobby is the start of every walk, with the elevator close by. ",
        "Click the button and you are moved there at once. ",
        "<027:Main menu>/0<053:Elevator>/0<074:Lobby design>/0<000:Help index>" } },
    // 32 user level
    { { "User level chooses between Beginner and Power user. ",
        "Beginners get extra guidance and safety checks; power users get fewer questions. ",
        "Click the button and choose a level. You can change it at any time. ",
        "<027:Main menu>/0<081:Tutorials>/0<000:Help index>" } },
    // 33 new help
    { { "The new commands add floors, corridors and rooms to the building. ",
        "Make places for your own files. ",
        "Choose one of the topics below. Each asks you to type a name. /0<035:New floor>/0<034:New corridor>/0<036:New room>",
        "<035:New floor>/0<034:New corridor>/0<036:New room>/0<000:Help index>" } },
    // 34 new corridor
    { { "New corridor makes a new folder. ",
        "Keep related files together. ",
        "Press New corridor, click the door it should open from and type its name. ",
        "<033:New items>/0<035:New floor>/0<036:New room>/0<059:Corridors>/0<000:Help index>" } },
    // 35 new floor
    { { "New floor makes a new virtual drive, a floor of your own. ",
        "Gather files from anywhere into one place without moving them. ",
        "Press New floor and type its name. The elevator then stops there. ",
        "<033:New items>/0<034:New corridor>/0<036:New room>/0<053:Elevator>/0<000:Help index>" } },
    // 36 new room
    { { "New room makes a new file: a picture, a text or a document. ",
        "Start a new piece of work where it belongs. ",
        "Press New room, choose a kind, click a corridor and type the name. ",
        "<033:New items>/0<034:New corridor>/0<035:New floor>/0<000:Help index>" } },
    // 37 rename help
    { { "The rename commands give a floor, corridor or room a new name. ",
        "Good names make places easy to find. ",
        "Choose one of the topics below. Each asks you to click the item and type. /0<039:Rename floor>/0<038:Rename corridor>/0<040:Rename room>",
        "<039:Rename floor>/0<038:Rename corridor>/0<040:Rename room>/0<000:Help index>" } },
    // 38 rename corridor
    { { "Rename corridor gives a folder a new name. ",
        "Change a name that no longer fits what the folder holds. ",
        "Press Rename, click the corridor's door and type the new name. Names in one corridor must differ. ",
        "<037:Renaming>/0<039:Rename floor>/0<040:Rename room>/0<000:Help index>" } },
    // 39 rename floor
    { { "Rename floor gives one of your own floors a new name. ",
        "Tell your virtual drives apart. ",
        "Press Rename, click the floor's door and type the new name. Only virtual drives can be renamed. ",
        "<037:Renaming>/0<038:Rename corridor>/0<040:Rename room>/0<000:Help index>" } },
    // 40 rename room
    { { "Rename room gives a file a new name. ",
        "Make a file's name say what is in it. ",
        "Press Rename, click the room's door and type the new name. The ending that marks its type stays. ",
        "<037:Renaming>/0<038:Rename corridor>/0<039:Rename floor>/0<000:Help index>" } },
    // 41 snapshot help
    { { "The snapshot camera copies or moves rooms and corridors from one place to another. ",
        "Tidy files into the right corridors while you walk. ",
        "Take a snapshot with Copy or Cut, walk to the new place and Paste. ",
        "<043:Cut>/0<042:Copy>/0<044:Paste>/0<000:Help index>" } },
    // 42 snapshot copy
    { { "Copy takes a snapshot of an item so that it can be copied elsewhere. ",
        "Keep the original where it is and put a copy somewhere else. ",
        "Press Copy and click the item. Then walk to the new place and Paste. ",
        "<041:Snapshot>/0<043:Cut>/0<044:Paste>/0<515:Copy>/0<000:Help index>" } },
    // 43 snapshot cut
    { { "Cut takes a snapshot of an item so that it can be moved elsewhere. ",
        "Move an item to a better place. ",
        "Press Cut and click the item. Then walk to the new place and Paste. ",
        "<041:Snapshot>/0<042:Copy>/0<044:Paste>/0<518:Cut>/0<000:Help index>" } },
    // 44 snapshot paste
    { { "Paste puts the item in the snapshot into the corridor you choose. ",
        "Finish a copy or a move. ",
        "Press Paste and click the corridor. A folder cannot be pasted into itself. ",
        "<041:Snapshot>/0<042:Copy>/0<043:Cut>/0<018:Undo>/0<000:Help index>" } },
    // 45 Windows desktop
    { { "Desktop leaves the building for your usual desktop. ",
        "Use your other programs and come back later. ",
        "Click the button and answer Yes. Quib waits until you return. ",
        "<047:Desktop tools>/0<000:Help index>" } },
    { { "", "", "", "" } },
    // 47 Windows help
    { { "The desktop tools open programs that come with your computer. ",
        "Draw or write without leaving the building for long. ",
        "Choose one of the topics below. /0<045:Desktop>/0<048:Paint>/0<049:WordPad>",
        "<045:Desktop>/0<048:Paint>/0<049:WordPad>/0<000:Help index>" } },
    // 48 Paint
    { { "Paint opens a drawing program. ",
        "Draw or change a picture. ",
        "Click the button and the program opens over the building. ",
        "<047:Desktop tools>/0<049:WordPad>/0<000:Help index>" } },
    // 49 WordPad
    { { "WordPad opens a simple word processor. ",
        "Write a letter or a note. ",
        "Click the button and the program opens over the building. ",
        "<047:Desktop tools>/0<048:Paint>/0<570:Word Processing>/0<000:Help index>" } },
    // 50 floor (drive) map
    { { "The floor map shows every floor of the building, one for each drive. ",
        "Jump to another drive. ",
        "Click a floor on the map to go there. ",
        "<028:Overhead map>/0<051:Corridor map>/0<052:Room map>/0<000:Help index>" } },
    // 51 corridor (folder) map
    { { "The corridor map shows the corridors of the floor you are on. ",
        "Jump to another folder. ",
        "Click a corridor on the map to go there. ",
        "<028:Overhead map>/0<050:Floor map>/0<052:Room map>/0<000:Help index>" } },
    // 52 room (file) map
    { { "The room map shows the rooms of the corridor you are in. ",
        "Jump to a file. ",
        "Click a room on the map to go to its door. ",
        "<028:Overhead map>/0<050:Floor map>/0<051:Corridor map>/0<000:Help index>" } },
    // 53 elevator
    { { "The elevator carries you between floors. ",
        "Each floor is a drive, so the elevator takes you from drive to drive. ",
        "Walk in, choose a floor and walk out when the doors open. ",
        "<031:To the lobby>/0<050:Floor map>/0<035:New floor>/0<000:Help index>" } },
    // 54 Start Menu door
    { { "This door leads to the programs of your Start Menu. ",
        "Start a program from inside the building. ",
        "Walk through the door and open the room of the program. ",
        "<062:Doors>/0<566:Start Menu>/0<000:Help index>" } },
    // 55 rest-of-drive door
    { { "This door leads to the folders of the drive that have no corridor of their own. ",
        "Reach everything else on the drive. ",
        "Walk through the door to see the other folders. ",
        "<062:Doors>/0<063:Branches>/0<000:Help index>" } },
    // 56 recent-files door
    { { "This door leads to the files you opened most recently. ",
        "Return to recent work quickly. ",
        "Walk through the door and open a room. ",
        "<062:Doors>/0<000:Help index>" } },
    // 57 foyer door
    { { "This door leads back to the foyer of the floor. ",
        "The foyer is where the floor begins. ",
        "Walk through the door to return there. ",
        "<062:Doors>/0<031:To the lobby>/0<000:Help index>" } },
    // 58 video wall
    { { "The video wall shows pictures and films from your files. ",
        "Look at a file without opening it. ",
        "Walk up to the wall to watch. ",
        "<061:Billboards>/0<000:Help index>" } },
    // 59 corridors
    { { "A corridor is a folder. Its doors lead to the rooms and corridors inside it. ",
        "Walking a corridor is looking inside a folder. ",
        "Walk along it and read the names on the doors. ",
        "<060:Autopilot>/0<062:Doors>/0<063:Branches>/0<075:Corridor length>/0<000:Help index>" } },
    // 60 corridor autopilot
    { { "Autopilot walks you along a corridor by itself. ",
        "Read the doors without steering. ",
        "Choose the autopilot pointer with the right mouse button and click a place in the corridor. ",
        "<059:Corridors>/0<071:Mouse modes>/0<000:Help index>" } },
    // 61 preview billboards
    { { "Preview billboards show small pictures of the files behind the doors. ",
        "See what a file holds before you open it. ",
        "Walk past a door to see its billboard. ",
        "<082:Preview generator>/0<058:Video wall>/0<000:Help index>" } },
    // 62 doors
    { { "A door leads to a room, a file, or to another corridor, a folder. ",
        "Opening a door opens what is behind it. ",
        "Walk through a corridor door, or click a room door to open its file. ",
        "<059:Corridors>/0<029:Properties>/0<000:Help index>" } },
    // 63 branch segment
    { { "A branch is a side corridor for a folder inside the one you are in. ",
        "Go deeper into your folders. ",
        "Turn into the branch and walk on. ",
        "<059:Corridors>/0<062:Doors>/0<000:Help index>" } },
    // 64 LCD screen
    { { "The LCD screen on the panel shows messages and lists. ",
        "It tells you what to do next and what you can choose. ",
        "Point at a row to preview it, click to choose, and page with the arrows. ",
        "<002:Page down>/0<003:Page up>/0<000:Help index>" } },
    // 65 map scroll up
    { { "Scroll up moves the map up. ",
        "See the part of the map above. ",
        "Click and hold the arrow. ",
        "<028:Overhead map>/0<067:Scroll down>/0<069:Map reset>/0<000:Help index>" } },
    // 66 map scroll right
    { { "Scroll right moves the map to the right. ",
        "See the part of the map to the right. ",
        "Click and hold the arrow. ",
        "<028:Overhead map>/0<068:Scroll left>/0<069:Map reset>/0<000:Help index>" } },
    // 67 map scroll down
    { { "Scroll down moves the map down. ",
        "See the part of the map below. ",
        "Click and hold the arrow. ",
        "<028:Overhead map>/0<065:Scroll up>/0<069:Map reset>/0<000:Help index>" } },
    // 68 map scroll left
    { { "Scroll left moves the map to the left. ",
        "See the part of the map to the left. ",
        "Click and hold the arrow. ",
        "<028:Overhead map>/0<066:Scroll right>/0<069:Map reset>/0<000:Help index>" } },
    // 69 map reset
    { { "Map reset centres the map on where you are. ",
        "Find yourself again after scrolling. ",
        "Click the button once. ",
        "<028:Overhead map>/0<000:Help index>" } },
    // 70 about the makers
    { { "About shows who made Quib Zolt. ",
        "See the version and the credits. ",
        "Click the button and read the screen. ",
        "<000:Help index>" } },
    // 71 mouse modes
    { { "The pointer has four modes: plain, select, tips and autopilot. ",
        "Each mode makes a click do something different. ",
        "Click the right mouse button to change mode. In tips mode a click opens help about what you click. ",
        "<060:Autopilot>/0<072:Keyboard>/0<548:Mouse>/0<000:Help index>" } },
    // 72 keyboard movement
    { { "The arrow keys walk you through the building. ",
        "Move without the mouse. ",
        "Up walks forward, Down walks back, Left and Right turn. ",
        "<071:Mouse modes>/0<000:Help index>" } },
    // 73 graphics settings help
    { { "The graphics settings change how the 3D view is drawn. ",
        "Make the view faster or easier to see on your computer. ",
        "Choose one of the topics below. /0<074:Lobby design>/0<075:Corridor length>/0<076:Window size>/0<084:Brighter>/0<085:Darker>",
        "<074:Lobby design>/0<075:Corridor length>/0<076:Window size>/0<084:Brighter>/0<085:Darker>/0<000:Help index>" } },
    // 74 lobby design
    { { "Lobby design chooses the look of the lobby. ",
        "Make the start of every walk your own. ",
        "Choose a design from the list. ",
        "<073:Graphics settings>/0<020:Interior design>/0<000:Help index>" } },
    // 75 corridor length
    { { "Corridor length sets how many doors a corridor shows at once. ",
        "Short corridors draw faster; long ones show more. ",
        "Choose a length from the list. ",
        "<073:Graphics settings>/0<059:Corridors>/0<000:Help index>" } },
    // 76 3D window size
    { { "Window size sets how large the 3D view is drawn. ",
        "A smaller view draws faster on a slow computer. ",
        "Choose a size from the list. ",
        "<073:Graphics settings>/0<026:Frame rate>/0<000:Help index>" } },
    // 77 calculator
    { { "Calculator opens a calculator program. ",
        "Work out a sum without leaving the building for long. ",
        "Click the button and the program opens. ",
        "<047:Desktop tools>/0<000:Help index>" } },
    // 78 Windows tips
    { { "Desktop tips gives hints about using your computer. ",
        "Learn a little more each day. ",
        "Click the button to read a hint. ",
        "<047:Desktop tools>/0<000:Help index>" } },
    // 79 the 2D explorer
    { { "The 2D explorer shows your files as a flat list instead of a building. ",
        "Some jobs are quicker in a list. ",
        "Click the button to open it. ",
        "<045:Desktop>/0<027:Main menu>/0<000:Help index>" } },
    // 80 feedback
    { { "Feedback tells the makers what you think. ",
        "Your comments help make Quib Zolt better. ",
        "Click the button and write your message. ",
        "<070:About>/0<000:Help index>" } },
    // 81 tutorials
    { { "Tutorials are short illustrated lessons. ",
        "Learn the building step by step. ",
        "Choose a lesson from the list and page through it with Back and Next. ",
        "<032:User level>/0<000:Help index>" } },
    // 82 preview generator
    { { "The preview generator makes the small pictures shown on billboards. ",
        "Previews let you recognise files at a glance. ",
        "Start it and let it work through your files. ",
        "<061:Billboards>/0<000:Help index>" } },
    // 83 remove categorised drives
    { { "Remove categories takes away the floors that Categorize built. ",
        "Clear out sorted floors you no longer need. ",
        "Click the button. Your real files are not touched. ",
        "<006:Categorize>/0<008:Categorizing>/0<000:Help index>" } },
    // 84 brightness up
    { { "Brighter makes the 3D view lighter. ",
        "See better on a dark screen. ",
        "Click the button once for each step. ",
        "<073:Graphics settings>/0<085:Darker>/0<000:Help index>" } },
    // 85 brightness down
    { { "Darker makes the 3D view darker. ",
        "Rest your eyes on a bright screen. ",
        "Click the button once for each step. ",
        "<073:Graphics settings>/0<084:Brighter>/0<000:Help index>" } },
} };

}

// Looks up a tip by id in the static table, with no search: the id is the array index. The pointer
// refers to namespace-scope constexpr storage, so it stays valid for the whole run and the caller
// never frees it. HelpTipPage goes through this function, so both share one bounds rule. A link
// number taken from a page is not checked against the table until it comes here.
const zoltHelpTip* HelpTip(int id)
{
    // Negative ids and ids at or past kHelpTipCount give nullptr rather than indexing out of the
    // array. A link whose number is not below kHelpTipCount therefore resolves to no tip here.
    if (id < 0 || id >= kHelpTipCount)
        return nullptr;
    // The cast to std::size_t is done only after the sign check, so a negative id can never wrap
    // into a huge index. Ids of unused entries still return a tip, one whose pages are all empty
    // strings.
    return &kTips[std::size_t(id)];
}

// Returns one page of a tip as a view into the static table, numbered from 1 as in the file's
// opening comment. An unknown id and an out-of-range page both give an empty view, so callers have
// no separate error path. For example, HelpTipPage(5, 4) is the related-links page of Spin, and
// HelpTipPage(5, 0) is empty.
std::string_view HelpTipPage(int id, int page)
{
    // The id check is left to HelpTip, so the range rule lives in one place.
    const zoltHelpTip* tip = HelpTip(id);
    // Pages run from 1 to kHelpPageCount inclusive, and 0 or anything above is rejected. The empty
    // result looks the same as a blank page of an unused entry, so an empty view is not a reliable
    // sign that the request was invalid.
    if (!tip || page < 1 || page > kHelpPageCount)
        return {};
    // The 1-based page becomes a 0-based index, so page 1 reads pages[0] and page 4 reads
    // pages[3]. No copy is made: the view points straight into the constexpr table.
    return tip->pages[std::size_t(page - 1)];
}

}
