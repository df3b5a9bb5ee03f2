// The walk-through panel's wording: numbered steps for a tip, one line break before each step.
// The places the maps and the building's doors tell about themselves (50-72) and the tutorial list
// (81) have none.

#include "zolt/shell/HelpTexts.h"

namespace zolt {
namespace {

// Indexed by tip id, with the comment above each entry naming its tip; adjacent literals join into
// one string, and the pieces end in spaces so words across them stay apart. An entry is a title
// ending in ": ", then the marker /0 twice before step 1 and once before each later step, with the
// step number written straight after the marker: "/010." is the marker followed by "10.". Because
// this is a std::array, listing more entries than kHelpTipCount does not compile, and any slots
// left unlisted hold empty views.
constexpr std::array<std::string_view, kHelpTipCount> kWalkThroughTexts {
    // 0 top-level help index
    "Getting help: "
    "/0/01. Click the right mouse button until the porter holds a question mark: he now gives tips. "
    "/02. Click any button of the control panel, or anything in the building. "
    "/03. The help box opens on what the thing you clicked is. "
    "/04. Press Why use it? to learn what it is good for. "
    "/05. Press How do I...? to learn how it works. "
    "/06. Press Related for topics that go with it. "
    "/07. Click a red title to open that topic. "
    "/08. Press Glossary for the list of computer words, and click a word to read what it means. "
    "/09. Use the arrows beside the text to read a long page: the outer arrows move a line at a time, the inner ones a little. "
    "/010. Press Walk-through to see steps like these while you work. Tips you ask for now come here. "
    "/011. Use the arrows on this panel to read more, and the cross to close it and go back to the help box. "
    "/012. Close the help box with the cross in its corner. "
    "/013. Click the right mouse button again to give the porter his next job. ",
    // 1 control panel flip down
    "Back to the front page: "
    "/0/01. Press FLIP DN on a face whose cover is up. "
    "/02. The cover closes over the second page. "
    "/03. The front page of the face shows again. ",
    // 2 help page down
    "Paging down a list: "
    "/0/01. Open a list on the LCD screen, such as CARPETS. "
    "/02. Press PAGE DN. "
    "/03. The list slides down by four rows. "
    "/04. On the last page nothing more happens. ",
    // 3 help page up
    "Paging up a list: "
    "/0/01. Page down a list on the LCD screen first. "
    "/02. Press PAGE UP. "
    "/03. The list slides up by four rows. "
    "/04. On the first page nothing more happens. ",
    // 4 control panel flip up
    "Showing a second page: "
    "/0/01. Spin the panel to a face with a FLIP UP button. "
    "/02. Press FLIP UP. "
    "/03. The cover lifts and shows the face's second page. "
    "/04. Press FLIP DN to close it again. ",
    // 5 control panel spin
    "Turning the panel: "
    "/0/01. Press SPIN on the control panel. "
    "/02. The panel turns to its next face. "
    "/03. Or click a face's name in the picker above the panel to go straight to it. ",
    // 6 categorize
    "Categorizing your files: "
    "/0/01. Spin the panel to the CATEGORY face and open its second page. "
    "/02. Choose FIRST BY: DATE, NAME or TYPE. "
    "/03. Choose THEN BY if you want a second level. "
    "/04. Press GO and wait. Escape stops it. "
    "/05. Take the elevator to the new floor. ",
    // 7 categorization by date
    "Sorting by date: "
    "/0/01. Spin the panel to the CATEGORY face and open its second page. "
    "/02. Press DATE in the FIRST BY row. "
    "/03. Press GO. "
    "/04. Each corridor of the new floor holds the files of one period. ",
    // 8 categorization help
    "Building a sorted floor: "
    "/0/01. Spin the panel to the CATEGORY face and open its second page. "
    "/02. Choose how to sort. "
    "/03. Press GO. "
    "/04. Visit the new floor by elevator. Your files have not moved. ",
    // 9 categorization by name
    "Sorting by name: "
    "/0/01. Spin the panel to the CATEGORY face and open its second page. "
    "/02. Press NAME in the FIRST BY row. "
    "/03. Press GO. "
    "/04. Each corridor of the new floor holds one letter. ",
    // 10 second-level categorization
    "Sorting twice: "
    "/0/01. Spin the panel to the CATEGORY face and open its second page. "
    "/02. Choose the first way in the FIRST BY row. "
    "/03. Choose a different way in the THEN BY row. "
    "/04. Press GO. "
    "/05. Each corridor now branches into the second groups. ",
    // 11 categorization by type
    "Sorting by type: "
    "/0/01. Spin the panel to the CATEGORY face and open its second page. "
    "/02. Press TYPE in the FIRST BY row. "
    "/03. Press GO. "
    "/04. Pictures, letters and music each get a corridor of their own. ",
    // 12 database help
    "Keeping the building up to date: "
    "/0/01. Spin the panel to the FILTER face. "
    "/02. Press FILTER to choose the kinds of file shown. "
    "/03. Press OK. The building is brought up to date. ",
    // 13 inclusion list
    "Choosing the files shown: "
    "/0/01. Spin the panel to the FILTER face. "
    "/02. Press FILTER. "
    "/03. Tick the kinds of file you want to see, untick the others. "
    "/04. Click a column's title to sort the list. "
    "/05. Press OK to keep the list, or Cancel to leave it as it was. ",
    // 14, 15 empty
    "",
    "",
    // 16 delete
    "Deleting a room: "
    "/0/01. Spin the panel to the ERASE face and press FLIP UP. "
    "/02. Press DELETE. The porter becomes a target. "
    "/03. Click the door of the room or corridor. "
    "/04. Answer Yes. "
    "/05. It goes to the Scrapyard of its drive. ",
    // 17 delete help
    "Deleting safely: "
    "/0/01. Spin the panel to the ERASE face and press FLIP UP. "
    "/02. Press DELETE and click the item. "
    "/03. Answer Yes. The item goes to the Scrapyard. "
    "/04. Changed your mind? Press UNDO at once. ",
    // 18 undo the last file operation
    "Undoing: "
    "/0/01. Delete, move or paste something. "
    "/02. Spin the panel to the CLIPS face, or to the ERASE face and press FLIP UP. "
    "/03. Press UNDO. "
    "/04. The last operation is taken back. ",
    // 19 carpets
    "Changing the carpet: "
    "/0/01. Spin the panel to the DECORATE face and press FLIP UP. "
    "/02. Press CARPETS. "
    "/03. Point at a carpet in the list to see a sample. "
    "/04. Click the one you like. ",
    // 20 interior design help
    "Decorating the hotel: "
    "/0/01. Spin the panel to the DECORATE face and press FLIP UP. "
    "/02. Press CARPETS, WALLS or POSTERS. "
    "/03. Choose from the list on the LCD screen. "
    "/04. Your choice is kept for your next visit. ",
    // 21 posters
    "Changing a poster: "
    "/0/01. Spin the panel to the DECORATE face and press FLIP UP. "
    "/02. Press POSTERS. "
    "/03. Click a poster on a wall. "
    "/04. Choose its new picture from the list. ",
    // 22 walls
    "Changing the walls: "
    "/0/01. Spin the panel to the DECORATE face and press FLIP UP. "
    "/02. Press WALLS. "
    "/03. Point at a pattern in the list to see a sample. "
    "/04. Click the one you like. ",
    // 23, 24 empty
    "",
    "",
    // 25 exit
    "Leaving Quib Zolt: "
    "/0/01. Spin the panel to the OPTIONS face. "
    "/02. Press EXIT. "
    "/03. Answer Yes. Your settings are saved. ",
    // 26 frame-rate display
    "Showing the frame rate: "
    "/0/01. Spin the panel to the OPTIONS face. "
    "/02. Press FPS. The number appears on the screen. "
    "/03. Press FPS again to hide it. ",
    // 27 main menu help
    "Using the options: "
    "/0/01. Spin the panel to the OPTIONS face. "
    "/02. Press FLIP UP for the second page. "
    "/03. Click the button you need. "
    "/04. Open its topic in this help for the steps. ",
    // 28 overhead map
    "Travelling by map: "
    "/0/01. Press MAP on the control panel. "
    "/02. Scroll the map with its arrows. "
    "/03. Click a floor, corridor or room. "
    "/04. You are taken there at once. ",
    // 29 properties
    "Reading the details of a room: "
    "/0/01. Spin the panel to the OPTIONS face and press FLIP UP. "
    "/02. Press PROPS. "
    "/03. Click a door. "
    "/04. Its name, size, type and dates appear. "
    "/05. Click anywhere to close them. ",
    // 30 reset
    "Starting afresh: "
    "/0/01. Spin the panel to the OPTIONS face and press FLIP UP. "
    "/02. Press RESET. "
    "/03. Answer Yes. "
    "/04. The building gets its first look again. Your files are not changed. ",
    // 31 to the lobby
    "Back to the lobby: "
    "/0/01. Spin the panel to the OPTIONS face. "
    "/02. Press START. "
    "/03. You stand in the lobby at once. ",
    // 32 user level
    "Choosing your level: "
    "/0/01. Spin the panel to the OPTIONS face and press FLIP UP. "
    "/02. Press LEVEL. "
    "/03. Choose Beginner or Power user. "
    "/04. Beginners are asked before each step and see more lessons. ",
    // 33 new help
    "Adding to the building: "
    "/0/01. Spin the panel to the NEW face. "
    "/02. Press FLOOR, CORRIDOR or ROOM. "
    "/03. Click where it should go, if asked. "
    "/04. Type its name and press OK. ",
    // 34 new corridor
    "Making a folder: "
    "/0/01. Spin the panel to the NEW face. "
    "/02. Press CORRIDOR. "
    "/03. Click the door it should open from. "
    "/04. Type its name and press OK. ",
    // 35 new floor
    "Making a floor of your own: "
    "/0/01. Spin the panel to the NEW face. "
    "/02. Press FLOOR. "
    "/03. Type its name and press OK. "
    "/04. The elevator now stops at your floor. ",
    // 36 new room
    "Making a file: "
    "/0/01. Spin the panel to the NEW face. "
    "/02. Press ROOM and choose a kind. "
    "/03. Click the corridor it should go in. "
    "/04. Type its name and press OK. ",
    // 37 rename help
    "Renaming: "
    "/0/01. Spin the panel to the RENAME face and press FLIP UP. "
    "/02. Press FLOOR, CORRIDOR or ROOM. "
    "/03. Click the item's door. "
    "/04. Type the new name and press OK. ",
    // 38 rename corridor
    "Renaming a folder: "
    "/0/01. Spin the panel to the RENAME face and press FLIP UP. "
    "/02. Press CORRIDOR. "
    "/03. Click the corridor's door. "
    "/04. Type the new name and press OK. ",
    // 39 rename floor
    "Renaming your floor: "
    "/0/01. Spin the panel to the RENAME face and press FLIP UP. "
    "/02. Press FLOOR. "
    "/03. Click the floor's door. Only floors of your own can be renamed. "
    "/04. Type the new name and press OK. ",
    // 40 rename room
    "Renaming a file: "
    "/0/01. Spin the panel to the RENAME face and press FLIP UP. "
    "/02. Press ROOM. "
    "/03. Click the room's door. "
    "/04. Type the new name and press OK. The ending that marks its type stays. ",
    // 41 snapshot help
    "Copying or moving: "
    "/0/01. Spin the panel to the CLIPS face. "
    "/02. Press COPY or CUT and click the item. "
    "/03. Walk to the corridor where it should go. "
    "/04. Press PASTE and click that corridor. ",
    // 42 snapshot copy
    "Copying a room: "
    "/0/01. Spin the panel to the CLIPS face. "
    "/02. Press COPY. "
    "/03. Click the room's door. A snapshot is taken. "
    "/04. Walk to the new place and PASTE. ",
    // 43 snapshot cut
    "Moving a room: "
    "/0/01. Spin the panel to the CLIPS face. "
    "/02. Press CUT. "
    "/03. Click the room's door. A snapshot is taken. "
    "/04. Walk to the new place and PASTE. ",
    // 44 snapshot paste
    "Pasting: "
    "/0/01. Take a snapshot with COPY or CUT. "
    "/02. Walk to the corridor where it should go. "
    "/03. Spin the panel to the CLIPS face and press PASTE. "
    "/04. Click the corridor. The item arrives there. ",
    // 45 Windows desktop
    "Visiting the desktop: "
    "/0/01. Spin the panel to the WINDOWS face and press FLIP UP. "
    "/02. Press DESKTOP. "
    "/03. Answer Yes. "
    "/04. Quib Zolt waits until you come back. ",
    // 46 empty
    "",
    // 47 Windows help
    "Opening a desktop tool: "
    "/0/01. Spin the panel to the WINDOWS face and press FLIP UP. "
    "/02. Press the tool you need. "
    "/03. It opens over the building. "
    "/04. Close it to come back. ",
    // 48 Paint
    "Drawing a picture: "
    "/0/01. Spin the panel to the WINDOWS face and press FLIP UP. "
    "/02. Press PICTURE. "
    "/03. The drawing program opens. ",
    // 49 WordPad
    "Writing a letter: "
    "/0/01. Spin the panel to the WINDOWS face and press FLIP UP. "
    "/02. Press the word processor's button. "
    "/03. The word processor opens. ",
    // 50-72: the maps and the building's places
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    // 73 graphics settings help
    "Changing the view: "
    "/0/01. Spin the panel to the DISPLAY SETUP face. "
    "/02. Press FLIP UP for more settings. "
    "/03. Press the setting you want to change. ",
    // 74 lobby design
    "Choosing the lobby: "
    "/0/01. Spin the panel to the DISPLAY SETUP face. "
    "/02. Choose a design from the list on the LCD screen. "
    "/03. The lobby is rebuilt in that design. ",
    // 75 corridor length
    "Setting the corridor length: "
    "/0/01. Spin the panel to the DISPLAY SETUP face and press FLIP UP. "
    "/02. Press HALLWAY. "
    "/03. Choose a length from the list. Longer corridors show more doors at once. ",
    // 76 3D window size
    "Setting the view's size: "
    "/0/01. Spin the panel to the DISPLAY SETUP face and press FLIP UP. "
    "/02. Press SCREEN. "
    "/03. Choose a size from the list. A smaller view moves faster. ",
    // 77 calculator
    "Doing a sum: "
    "/0/01. Spin the panel to the WINDOWS face and press FLIP UP. "
    "/02. Press CALC. "
    "/03. The calculator opens. ",
    // 78 Windows tips
    "Reading a desktop tip: "
    "/0/01. Spin the panel to the WINDOWS face and press FLIP UP. "
    "/02. Press the tips button. "
    "/03. Read the hint it shows. ",
    // 79 the 2D explorer
    "Opening the 2D explorer: "
    "/0/01. Spin the panel to the OPTIONS face. "
    "/02. Press the explorer's button. "
    "/03. Quib Zolt closes and the explorer opens on the same files. ",
    // 80 feedback
    "Telling the makers: "
    "/0/01. Spin the panel to the OPTIONS face. "
    "/02. Press the feedback button. "
    "/03. Write your message and send it. ",
    // 81 tutorials
    "",
    // 82 preview generator
    "Making preview pictures: "
    "/0/01. Spin the panel to the OPTIONS face. "
    "/02. Press the preview button. "
    "/03. Let it work through your files. "
    "/04. The pictures appear on the billboards by the doors. ",
    // 83 remove categorised drives
    "Removing sorted floors: "
    "/0/01. Spin the panel to the CATEGORY face and open its second page. "
    "/02. Press UNDO. "
    "/03. The floors that Categorize built are taken away. Your files stay. ",
    // 84 brightness up
    "Making the view lighter: "
    "/0/01. Spin the panel to the DISPLAY SETUP face and press FLIP UP. "
    "/02. Press BRIGHTER once for each step. ",
    // 85 brightness down
    "Making the view darker: "
    "/0/01. Spin the panel to the DISPLAY SETUP face and press FLIP UP. "
    "/02. Press DARKER once for each step. ",
};

}

// Returns a view into the table; the literals have static storage, so the view stays valid for the
// whole run and needs no copy.
std::string_view WalkThroughText(int id)
{
    // Rejects both ends before indexing: a negative id such as -1 would otherwise become a huge
    // index after the cast to std::size_t, and std::array's operator[] does no bounds check. An id
    // out of range gives an empty view, which a caller cannot tell apart from a tip that has no
    // steps.
    if (id < 0 || id >= kHelpTipCount)
        return {};
    // The cast is only reached with 0 <= id < kHelpTipCount, so it cannot wrap.
    return kWalkThroughTexts[std::size_t(id)];
}

}
