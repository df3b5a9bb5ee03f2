// Omvar Help's knowledge base, "Korrel.zyhlp": the topics (name, explanation, the controls and
// regions that lead to them, the rules that add a sentence about what is under the mouse now)
// and the phrases the rules are made of, compiled into the file the explorer reads at start.
//
// Topic numbers: a pane's regions lead to the topic of the same number without the sign (the
// drag help reads the pane from the hundred: 2xx clipboard, 3xx drive, 4xx file, 5xx folder,
// 7xx preview pane); the filter dialog's regions 6xx, the help window's 8xx; toolbar button i
// 1100 + i and the bar itself 1128; menu commands their command number (pane menus with the
// pane's offset added, as the explorer reports them); the top-level menus 1000; the categorize
// dialog its control numbers, its background 1154, OK 105 and Cancel 106.
#include "tools/artgen/korrel/KorrelHelp.h"

#include "suite/help/HelpKnowledge.h"

#include "platform/core/CArchive.h"
#include "platform/core/CFile.h"

#include <map>

namespace artgen::flat {

namespace korrel_help {

// Conditions the explorer writes (see the explorer's help for their meaning).
enum Condition : int {
    // Each value here is written into the help file as a single byte (see CompileHelp), so every
    // one must stay within 0 to 255. In the rules below, kAlways is either the condition of a
    // topic's only rule or the condition of its last rule, after the more particular ones.
    kAlways = 65,
    kOneSelected = 68,
    // kSeveralSelected is used by the file topic and by the Delete and Properties toolbar buttons,
    // each time with phrase 15 and each time ahead of a kAlways rule.
    kSeveralSelected = 69,
    kVirtualDrive = 71,
    kRealDrive = 72,
    kCategorisedDrive = 73,
    kHasSubfolders = 77,
    kDriveRoot = 78,
    kPickedDrive = 83,
    kPickedEntry = 84,
    kPickedFile = 87,
    kPickedFolder = 88,
    kCanUndo = 86,
    // kFontButtons is used only by the preview pane topic, where it adds phrase 23 after phrase
    // 22.
    kFontButtons = 89,
    kBeginner = 90,
    kRowNotTicked = 99,
    kGaps = 100,
    // kHeld brings in the same phrase, 19, for both the help window topic 800 and the Hold button
    // topic 808.
    kHeld = 103,
    // The panes' verdicts on a drop over them: it moves (0), it copies or pins (1), or nothing
    // can be dropped there (-1).
    kDropMoves = 109,
    // DropRules pairs kDropAllowed with the copy or pin phrase, kDropMoves with the move phrase
    // and kDropImpossible with phrase 10, so every drop topic has a rule for each of the three
    // verdicts.
    kDropAllowed = 110,
    kDropImpossible = 111,
};

// Phrases filled in by the explorer as it runs.
enum Slot : int {
    // Slot numbers sit in a rule's phrase list beside fixed phrase numbers, as in { 1, kDriveName,
    // 4, 7 }, so they share one number space with Phrases and are kept apart from the numbers it
    // uses, 1 to 35.
    kFileName = 37,
    kFolderName = 38,
    kDriveName = 39,
    kEntryName = 46,
    kUndoText = 50,
    // kFilterExtension is used only by the filter dialog's type rows, topics 602 and 604.
    kFilterExtension = 70,
};

// Returns the fixed phrases keyed by number; a rule lists these numbers, mixed with slots, in the
// order its sentence is made of. CompileHelp stores each by its number, so a repeated number would
// keep only the last text. Number 30 is not used.
std::vector<HelpPhrase> Phrases()
{
    // Many entries are fragments that only make a sentence inside a rule: for a real drive, topic
    // 301 puts 1 "The drive", the drive's name slot, 4 and 7 together.
    return {
        { 1, "The drive" },
        { 2, "The folder" },
        { 3, "The file" },
        { 4, "is one of your PC's own drives." },
        { 5, "is a virtual drive: a drive of your own, made of folders and references to your files." },
        { 6, "is a categorized drive: your files regrouped by name, type or date." },
        { 7, "Double-click it to open it." },
        { 8, "Drag it to another pane to copy it there." },
        { 9, "Let go here to put a reference to it on this virtual drive." },
        { 10, "It cannot be dropped here." },
        { 11, "Let go here to copy it here." },
        { 12, "The entry" },
        { 13, "stands for a file or folder on your drives." },
        { 14, "Nothing is selected yet: click something first." },
        { 15, "Several items are selected; what you do now happens to all of them." },
        { 16, "Click Undo to take back:" },
        { 17, "You are a Beginner, so Korrel will not let you change the folders Windows needs." },
        { 18, "You are an Expert: Korrel asks before changing the folders Windows needs, but lets you." },
        { 19, "The topic is held. Press F1 to let it go." },
        { 20, "has folders inside it; click the box beside it to open or close them." },
        { 21, "is the top of its drive." },
        { 22, "Pictures and documents you select are shown here." },
        { 23, "The font buttons on the toolbar make the text larger or smaller." },
        { 24, "Files of type" },
        { 25, "are hidden now; click the box to show them." },
        { 26, "are shown now; click the box to hide them." },
        { 27, "The floors are drawn with gaps between them now." },
        { 28, "There is nothing to undo yet." },
        { 29, "Let go here to put it on the clipboard." },
        { 31, "You are dragging a drive." },
        { 32, "You are dragging a folder." },
        { 33, "You are dragging a file." },
        { 34, "You are dragging a clipboard entry." },
        { 35, "Let go here to move it here." },
    };
}

// Builds one rule from the phrase numbers, fixed or slot, and the conditions it depends on. Both
// vectors are taken by value and moved into the rule, so a braced list at the call site is built
// only once.
HelpRule When(std::vector<int> phrases, std::vector<int> conditions)
{
    return { std::move(phrases), std::move(conditions) };
}

// The rules every drop target shares: what a release there does, by the pane's verdict.
std::vector<HelpRule> DropRules(int allowedPhrase, int movePhrase)
{
    // Always returns three rules in this order: the allowed phrase under kDropAllowed, the move
    // phrase under kDropMoves and phrase 10 under kDropImpossible. For RealDropRules that gives 11
    // "copy it here" for 110, 35 "move it here" for 109 and 10 for 111.
    return { When({ allowedPhrase }, { kDropAllowed }), When({ movePhrase }, { kDropMoves }), When({ 10 }, { kDropImpossible }) };
}

// A release over a virtual drive or folder puts a reference there whether the drag copies or
// moves; one over a real drive or folder copies or moves the item; one over the clipboard pins it.
std::vector<HelpRule> VirtualDropRules()
{
    // Passing 9 twice makes the copy and move verdicts give the same sentence, since both put a
    // reference on the virtual drive.
    return DropRules(9, 9);
}

std::vector<HelpRule> RealDropRules()
{
    // 11 is the copy sentence, given under kDropAllowed; 35 is the move sentence, given under
    // kDropMoves.
    return DropRules(11, 35);
}

std::vector<HelpRule> PinDropRules()
{
    // Phrase 29 serves both verdicts: whether the drag would copy or move, a release puts the item
    // on the clipboard.
    return DropRules(29, 29);
}

// Gathers every topic in three ways. A literal list covers the panes, the filter dialog, the help
// window and a few fixed controls. Tables for the categorize dialog and the toolbar are turned
// into topics in loops. The menu commands are added once per menu, with that menu's offset.
// CompileHelp reads the returned vector in this order.
std::vector<HelpTopic> Topics()
{
    // Each entry is { topic, controls, name, explanation, rules }. Pane regions use the topic
    // number with a minus sign as their control, so region -401 reaches topic 401. The categorize
    // background and the top-level menus use positive controls instead, 154 and 1000.
    std::vector<HelpTopic> topics = {
        // Drive pane.
        { 300, { -300 }, "The drive pane", "Every drive Korrel knows stands here as a storey of the building: your PC's drives, your virtual drives and the categorized drives. Click a storey to see its folders in the folder pane.", {} },
        { 301, { -301 }, "A drive", "One of the drives of your PC. Click it to see its folders; right-click it for what you can do with it.",
            { When({ 1, kDriveName, 4, 7 }, { kRealDrive }), When({ 1, kDriveName, 5 }, { kVirtualDrive }), When({ 1, kDriveName, 6 }, { kCategorisedDrive }) } },
        { 302, { -302 }, "A categorized drive", "A drive Korrel made by regrouping your files, for example by type or by year. Its folders hold references to your real files.",
            { When({ 1, kDriveName, 6 }, { kAlways }) } },
        { 303, { -303 }, "A virtual drive", "A drive of your own: fill it with folders and references to the files you use most. Deleting it leaves your real files alone.",
            { When({ 1, kDriveName, 5 }, { kAlways }) } },
        { 310, { -310 }, "Dragging a drive", "Drag the drive onto the clipboard pane to remember it there.", { When({ 31 }, { kPickedDrive }) } },
        { 212, { -212 }, "A clipboard entry over a virtual drive", "Dropping a clipboard entry on a virtual drive puts a reference to it there.", VirtualDropRules() },
        { 213, { -213 }, "A clipboard entry over a drive", "Dropping a clipboard entry on a drive copies the file or folder there.", RealDropRules() },
        { 312, { -312 }, "A drive over a virtual drive", "Dropping a drive on a virtual drive puts a reference to it there.", VirtualDropRules() },
        { 413, { -413 }, "A file over a virtual drive", "Dropping a file on a virtual drive puts a reference to it there.", VirtualDropRules() },
        { 414, { -414 }, "A file over a drive", "Dropping a file on a drive copies it to the top of that drive.", RealDropRules() },
        { 513, { -513 }, "A folder over a virtual drive", "Dropping a folder on a virtual drive puts a reference to it there.", VirtualDropRules() },
        { 514, { -514 }, "A folder over a drive", "Dropping a folder on a drive copies it, with everything in it, to the top of that drive.", RealDropRules() },
        { 709, { -709 }, "The previewed file over a virtual drive", "Dropping the previewed file on a virtual drive puts a reference to it there.", VirtualDropRules() },
        { 710, { -710 }, "The previewed file over a drive", "Dropping the previewed file on a drive copies it there.", RealDropRules() },
        // Folder pane.
        { 500, { -500 }, "The folder pane", "The folders of the selected drive, built up like the corridors of a building: the drive at the bottom, its folders above it.", {} },
        { 501, { -501 }, "A folder", "Click a folder to see its files in the file pane. Drag it to copy it; right-click it for more.",
            { When({ 2, kFolderName, 21 }, { kDriveRoot }), When({ 2, kFolderName, 20 }, { kHasSubfolders }), When({ 2, kFolderName, 7 }, { kAlways }) } },
        { 509, { -509 }, "The open and close box", "The box beside a folder opens it to show the folders inside it, or closes it again.", {} },
        { 510, { -510 }, "Dragging a folder", "Drop the folder on another folder or drive to copy it there, or on the clipboard to remember it.", { When({ 32 }, { kPickedFolder }) } },
        // The folder pane leads a drag over a real drive's rows to 214, 415, 515 and 711, over a
        // virtual drive's rows to 215, 416, 516 and 712.
        { 214, { -214 }, "A clipboard entry over a folder", "Dropping a clipboard entry on a folder puts the file or folder into it.", RealDropRules() },
        { 215, { -215 }, "A clipboard entry over a virtual folder", "Dropping a clipboard entry on a folder of a virtual drive puts a reference to it there.", VirtualDropRules() },
        { 415, { -415 }, "A file over a folder", "Dropping a file on a folder puts it into that folder.", RealDropRules() },
        { 416, { -416 }, "A file over a virtual folder", "Dropping a file on a folder of a virtual drive puts a reference to it there.", VirtualDropRules() },
        { 515, { -515 }, "A folder over a folder", "Dropping a folder on another folder puts it inside.", RealDropRules() },
        { 516, { -516 }, "A folder over a virtual folder", "Dropping a folder on a folder of a virtual drive puts a reference to it there.", VirtualDropRules() },
        { 711, { -711 }, "The previewed file over a folder", "Dropping the previewed file on a folder puts it there.", RealDropRules() },
        { 712, { -712 }, "The previewed file over a virtual folder", "Dropping the previewed file on a folder of a virtual drive puts a reference to it there.", VirtualDropRules() },
        // File pane.
        { 400, { -400 }, "The file pane", "The files of the selected folder, as the rooms along a corridor. Click one to preview it, double-click it to open it.", {} },
        { 401, { -401 }, "A file", "Click a file to see it in the preview pane; double-click it to open it with its program; drag it to copy it.",
            { When({ 15 }, { kSeveralSelected }), When({ 3, kFileName, 7 }, { kAlways }) } },
        { 417, { -417 }, "A dead link", "This entry refers to a file that can no longer be found. Delete the entry, or put the file back.", {} },
        { 410, { -410 }, "Dragging a file", "Drop the file on a folder or drive to copy it there, or on the clipboard to remember it.", { When({ 33 }, { kPickedFile }) } },
        { 216, { -216 }, "A clipboard entry over the files of a virtual folder", "Dropping a clipboard entry here puts a reference to it in the shown folder.", VirtualDropRules() },
        { 217, { -217 }, "A clipboard entry over the files", "Dropping a clipboard entry here puts it into the shown folder.", RealDropRules() },
        { 713, { -713 }, "The previewed file over the files of a virtual folder", "Dropping the previewed file here puts a reference to it in the shown folder.", VirtualDropRules() },
        { 714, { -714 }, "The previewed file over the files", "Dropping the previewed file here puts it into the shown folder.", RealDropRules() },
        // Preview pane.
        { 700, { -700 }, "The preview pane", "The file you selected last, shown as a picture or a page without opening its program.",
            { When({ 22, 23 }, { kFontButtons }), When({ 22 }, { kAlways }) } },
        // Clipboard pane.
        { 200, { -200 }, "The clipboard pane", "Two clipboards hold the files and folders you want to copy or move: click MOVE or COPY on the board to switch between them.", {} },
        { 201, { -201 }, "A clipboard entry", "Drag the entry onto a folder or drive to copy or move the file or folder it stands for.", { When({ 12, kEntryName, 13 }, { kAlways }) } },
        { 209, { -209 }, "The copy clipboard", "Files and folders on the copy clipboard are copied when you drag them out; the originals stay where they are.", {} },
        { 210, { -210 }, "The move clipboard", "Files and folders on the move clipboard are moved when you drag them out: they leave their old place.", {} },
        { 211, { -211 }, "Dragging a clipboard entry", "Drop the entry on a folder or drive to copy or move it there.", { When({ 34 }, { kPickedEntry }) } },
        { 218, { -218 }, "A dead clipboard entry", "This entry refers to a file or folder that can no longer be found.", {} },
        { 311, { -311 }, "A drive over the clipboard", "Dropping a drive on the clipboard remembers it there.", PinDropRules() },
        { 411, { -411 }, "A file over the copy clipboard", "Dropping a file here puts it on the copy clipboard.", PinDropRules() },
        { 412, { -412 }, "A file over the move clipboard", "Dropping a file here puts it on the move clipboard.", PinDropRules() },
        { 511, { -511 }, "A folder over the copy clipboard", "Dropping a folder here puts it on the copy clipboard.", PinDropRules() },
        { 512, { -512 }, "A folder over the move clipboard", "Dropping a folder here puts it on the move clipboard.", PinDropRules() },
        // Filter dialog.
        { 600, { -600 }, "The Inclusion List", "Choose the kinds of file Korrel shows. Ticked types are shown in every pane; the others are hidden.", {} },
        { 601, { -601 }, "The file types", "Every type of file Korrel knows, with its description.", {} },
        { 602, { -602 }, "A file type", "The box before a type says whether Korrel shows files of that type.",
            { When({ 24, kFilterExtension, 25 }, { kRowNotTicked }), When({ 24, kFilterExtension, 26 }, { kAlways }) } },
        { 603, { -603 }, "The chosen types", "The types you have chosen to show.", {} },
        { 604, { -604 }, "A chosen type", "Click the box to take this type off the list again.", { When({ 24, kFilterExtension, 26 }, { kAlways }) } },
        { 605, { -605 }, "OK", "Keeps the list as it is now and closes the dialog.", {} },
        { 606, { -606 }, "New Type", "Adds a type of file that Korrel does not know yet.", {} },
        { 607, { -607 }, "Reset to default", "Puts back the list Korrel came with.", {} },
        { 608, { -608 }, "Cancel", "Closes the dialog and forgets the changes.", {} },
        { 609, { -609 }, "Select All", "Selects every type in the list.", {} },
        // Help window.
        { 800, { -800 }, "Omvar Help", "Omvar Help tells you about whatever the mouse points at. Mark a topic as known and it stays quiet about it.", { When({ 19 }, { kHeld }) } },
        { 801, { -801 }, "The help window's title", "Drag the title to move Omvar Help out of the way.", {} },
        { 802, { -802 }, "The help window's frame", "Drag the frame to make Omvar Help larger or smaller.", {} },
        { 803, { -803 }, "The topic's name", "The name of the topic Omvar Help is telling you about.", {} },
        { 804, { -804 }, "The explanation", "What the thing under the mouse is and what you can do with it.", {} },
        { 805, { -805 }, "The scroll bars", "Scroll a long explanation up and down.", {} },
        { 806, { -806 }, "The sentence about now", "A sentence about the thing under the mouse as it is at the moment.", {} },
        { 807, { -807 }, "I already know this", "Push it, or F2, when you know the topic: your score goes up and the topic stays quiet.", {} },
        { 808, { -808 }, "Hold", "Push it, or F1, to keep the topic while you move the mouse; the red light shows it is held.", { When({ 19 }, { kHeld }) } },
        // Categorize dialog.
        { 1154, { 154 }, "Categorize", "Korrel regroups your files into categorized drives: by name, type or date, then by a second choice.", {} },
        { 105, { -105 }, "OK", "Builds the categorized drives with these choices.", {} },
        { 106, { -106 }, "Cancel", "Closes the dialog and leaves the drives as they are.", {} },
        // The top-level menus.
        { 1000, { 1000 }, "The menus", "Everything Korrel can do, by subject. Point at an entry to hear what it does.", {} },
    };
    // One row of the categorize and toolbar tables: the control number, the topic's name and its
    // explanation. The rows live in static constexpr arrays, so the two pointers point at string
    // literals.
    struct Control {
        int id;
        char const* name;
        char const* text;
    };
    // Each control number here doubles as its topic number, so "By year" is topic 1047 with
    // control 1047. These numbers lie between the top-level menus' 1000 and the toolbar's 1100 to
    // 1128.
    static constexpr Control kCategorize[] = {
        { 1044, "By filename", "One drive per first letter of the files' names." },
        { 1045, "Include local drives", "Take the files of your PC's own hard disks." },
        { 1046, "By type", "One drive per type of file: documents, pictures, programs and so on." },
        { 1047, "By year", "One drive per year, from the date you choose below." },
        { 1048, "Include CD-ROMs", "Take the files of the CD-ROM drives too." },
        { 1049, "Include network drives", "Take the files of the network drives too." },
        { 1050, "Include removable drives", "Take the files of floppy and removable disks too." },
        { 1051, "By year and month", "One drive per year, with a folder per month." },
        { 1052, "By year, month and week", "One drive per year, with folders per month and week." },
        { 1053, "Then by filename", "Inside each drive, folders by first letter." },
        { 1054, "Not at all", "No categorized drives." },
        { 1055, "Then by type", "Inside each drive, folders by type of file." },
        { 1056, "Then by year", "Inside each drive, folders by year." },
        { 1057, "Then by year and month", "Inside each drive, folders by year and month." },
        { 1058, "Using date", "Which of the files' dates the grouping by date uses." },
        { 1059, "The date", "Created, modified or last accessed." },
        { 1060, "Then by year, month and week", "Inside each drive, folders by year, month and week." },
        { 1061, "Then not at all", "No second grouping." },
    };
    // None of these controls gets a rule; their topics carry only a name and an explanation.
    for (Control const& c : kCategorize)
        topics.push_back({ c.id, { c.id }, c.name, c.text, {} });
    // The toolbar, by button index.
    static constexpr Control kToolbar[] = {
        { 0, "Delete", "Sends the selected items to the Scrapyard. It lights up when something can be deleted." },
        { 1, "Properties", "Shows the size, dates and kind of the selected item." },
        { 2, "Undo", "Takes back the last copy, move, rename or delete." },
        { 3, "Larger text", "Makes the text of a previewed document larger." },
        { 4, "Smaller text", "Makes the text of a previewed document smaller." },
        { 5, "Preview font", "Chooses the font a previewed document is shown in." },
        { 6, "Remove Categorization", "Takes the categorized drives away again; your files stay where they are." },
        { 7, "Categorize", "Regroups your files into categorized drives." },
        { 8, "New Virtual Drive", "Makes a drive of your own for the files you use most." },
        { 9, "Inclusion List", "Chooses the kinds of file Korrel shows." },
        { 10, "View Style", "Switches between the building's pictures and the plain lists of Windows." },
        { 11, "Floor Gaps", "Draws the floors of the drive pane apart or together." },
        { 12, "Skill Level", "Switches between Beginner and Expert. A Beginner cannot change the folders Windows needs." },
        { 13, "Omvar Help", "Shows or hides this help window." },
        { 14, "Your score", "How many help topics you know, your rank and how long you have used Korrel." },
        { 15, "Feedback", "Tell us what you think of Korrel." },
        { 16, "Overview", "Opens the Korrel overview documents." },
        { 17, "Launch QUIB! Zolt", "Starts the 3D browser, where your drives are the floors of a hotel." },
    };
    // Rules are attached by button index after the topic is built, because the table rows hold no
    // rules.
    for (Control const& c : kToolbar) {
        // Button index i becomes topic 1100 + i with control i, so Undo, at index 2, is topic 1102
        // and is reached through control 2.
        HelpTopic t { 1100 + c.id, { c.id }, c.name, c.text, {} };
        // Undo names what it would take back through the kUndoText slot under kCanUndo, with
        // phrase 28 under kAlways as its other rule.
        if (c.id == 2)
            t.rules = { When({ 16, kUndoText }, { kCanUndo }), When({ 28 }, { kAlways }) };
        // Delete and Properties both act on the selection, so they share the selection rules:
        // phrase 15 for several items and phrase 14 under kAlways.
        if (c.id == 0 || c.id == 1)
            t.rules = { When({ 15 }, { kSeveralSelected }), When({ 14 }, { kAlways }) };
        // Floor Gaps has a single rule and no kAlways rule; its only sentence depends on kGaps.
        if (c.id == 11)
            t.rules = { When({ 27 }, { kGaps }) };
        // Skill Level pairs phrase 17 with kBeginner and phrase 18 with kAlways, matching the two
        // levels its explanation names.
        if (c.id == 12)
            t.rules = { When({ 17 }, { kBeginner }), When({ 18 }, { kAlways }) };
        // The ifs test different indices, so each button gets at most one rule set. The other
        // buttons keep the empty rules from the initializer.
        topics.push_back(std::move(t));
    }
    // The bar itself lies outside the button indices 0 to 17, with topic 1128 and control 128.
    topics.push_back({ 1128, { 128 }, "The toolbar", "Buttons for what you do most. Point at one to hear what it does.", {} });
    // Menu commands: the main menu's, and the panes' menus with their offsets.
    struct Command {
        // The command number as the main menu reports it; addMenu adds a pane menu's offset to it.
        int id;
        char const* name;
        char const* text;
    };
    // A command that appears in several menus is listed once here and reused for each menu.
    // Different numbers with the same name, such as 32805 and 32816, are separate rows used by
    // different menus.
    static constexpr Command kCommands[] = {
        { 32796, "Open", "Opens the selected item with its program." },
        { 32797, "Delete", "Sends the selected items to the Scrapyard." },
        { 32798, "Rename", "Gives the selected item a new name." },
        { 32799, "Properties", "Shows the size, dates and kind of the selected item." },
        { 32805, "New Virtual Drive", "Makes a drive of your own." },
        { 32812, "Categorize", "Regroups your files into categorized drives." },
        { 32815, "File Inclusion", "Chooses the kinds of file Korrel shows." },
        { 32816, "New Virtual Drive", "Makes a drive of your own." },
        { 32817, "Categorize", "Regroups your files into categorized drives." },
        { 32818, "Inclusion List", "Chooses the kinds of file Korrel shows." },
        { 32822, "New Folder", "Makes a new folder in the selected one." },
        { 32830, "Send to Move Clipboard", "Moves the selected entries over to the move clipboard." },
        { 32831, "Send to Copy Clipboard", "Moves the selected entries over to the copy clipboard." },
        { 32832, "Show Copy Clipboard", "Shows the copy clipboard on the board." },
        { 32833, "Show Move Clipboard", "Shows the move clipboard on the board." },
        { 32835, "Refresh View", "Draws the files of the folder afresh." },
        { 32837, "Copy", "Puts the selected items on the copy clipboard." },
        { 32840, "Show as Standard View", "Shows the files as a plain list instead of rooms." },
        { 32841, "Delete Drive", "Deletes the selected virtual or categorized drives; your real files stay." },
        { 32844, "Move (cut)", "Puts the selected items on the move clipboard." },
        { 32853, "Empty Scrapyard", "Deletes for good what you sent to the Scrapyards of your drives." },
        { 32854, "Remove Categorization", "Takes the categorized drives away again." },
        { 32855, "Undo", "Takes back the last file operation." },
        { 32858, "Reset Score to Zero", "Forgets which help topics you know." },
        { 32859, "Feedback", "Tell us what you think of Korrel." },
        { 32862, "Overview", "Opens the Korrel overview documents." },
        { 32863, "Launch QUIB! Zolt", "Closes Korrel and starts QUIB! Zolt, the 3D browser of your files." },
        { 32864, "New File", "Makes a new file in the shown folder." },
        { 40996, "Rename", "Gives the selected item a new name." },
        { 57664, "About Korrel", "Shows Korrel's version." },
        { 57665, "Exit", "Closes Korrel." },
    };
    // Lookup from command number to row. Each number occurs once in kCommands, so no row
    // overwrites another.
    std::map<int, Command> byId;
    for (Command const& c : kCommands)
        byId[c.id] = c;
    // Appends one topic per listed command, using offset + command number as both topic and
    // control. The lists below name only numbers present in kCommands; at() would throw
    // std::out_of_range for any other.
    auto addMenu = [&](int offset, std::vector<int> const& ids) {
        for (int id : ids) {
            Command const& c = byId.at(id);
            topics.push_back({ offset + id, { offset + id }, c.name, c.text, {} });
        }
    };
    // With offset 0, the main menu's commands keep their own numbers as topics; Undo, for example,
    // is topic 32855.
    addMenu(0, { 32822, 32805, 32797, 40996, 32799, 32837, 32844, 32863, 57665, 32855, 32853, 32854, 32817, 32818, 32859, 32862, 32858, 57664 });
    // File pane menu. The offset's hundred-thousands digit matches the pane's hundred in the
    // region numbers, so Open here is topic and control 400000 + 32796 = 432796.
    addMenu(400000, { 32796, 32797, 32798, 32837, 32844, 32864, 32799, 32835, 32840 });
    // Folder pane menu, offset 500000: Open becomes 532796, kept apart from the file pane's
    // 432796.
    addMenu(500000, { 32796, 32822, 32797, 32798, 32837, 32844, 32799 });
    // Clipboard pane menu, offset 200000: Show Copy Clipboard becomes 232832.
    addMenu(200000, { 32796, 32797, 32799, 32832, 32831, 32833, 32830 });
    // Drive pane menu, offset 300000. It uses 32816, 32812 and 32815 for New Virtual Drive,
    // Categorize and the inclusion list, where the main menu uses 32805, 32817 and 32818.
    addMenu(300000, { 32799, 32837, 32841, 32798, 32822, 32816, 32812, 32815 });
    // All topic numbers built here are distinct, as are all control numbers, so CompileHelp never
    // merges two topics or remaps a control.
    return topics;
}

} // namespace korrel_help

// Returns a fresh list on each call, since Topics builds it anew.
std::vector<HelpTopic> KorrelHelpTopics()
{
    return korrel_help::Topics();
}

// Returns a fresh list on each call, since Phrases builds it anew.
std::vector<HelpPhrase> KorrelHelpPhrases()
{
    return korrel_help::Phrases();
}

// Turns the topics and phrases into the bytes of the help file. It fills a suite::HelpKnowledge
// with control-to-topic, name, explanation and rule tables keyed by topic, adds the phrases, then
// stores the whole into a memory file through an archive.
std::vector<std::uint8_t> CompileHelp(std::vector<HelpTopic> const& topics, std::vector<HelpPhrase> const& phrases)
{
    suite::HelpKnowledge knowledge;
    // Topics are read in order. If two topics used the same control, the later one would win. A
    // repeated topic number would keep the later name and text, while the rules of both collect
    // under it.
    for (HelpTopic const& t : topics) {
        // A topic may list several controls, and each of them maps to it.
        for (int control : t.controls)
            knowledge.controls[control] = t.id;
        knowledge.names[t.id] = t.name.c_str();
        knowledge.texts[t.id] = t.text.c_str();
        for (HelpRule const& rule : t.rules) {
            suite::HelpRule stored;
            // Copies only as many phrases as the stored rule has room for; any beyond that are
            // left out of the file without notice.
            for (std::size_t i = 0; i < rule.phrases.size() && i < stored.phrases.size(); ++i)
                stored.phrases[i] = rule.phrases[i];
            // Conditions are copied the same way, each narrowed to a byte. All the values in
            // Condition fit.
            for (std::size_t i = 0; i < rule.conditions.size() && i < stored.conditions.size(); ++i)
                stored.conditions[i] = BYTE(rule.conditions[i]);
            // Rules are appended in the order the topic lists them, so that order reaches the file
            // unchanged.
            knowledge.rules[t.id].push_back(stored);
        }
    }
    // Phrases are keyed by number. Only the fixed phrases get an entry here; slot numbers get
    // none.
    for (HelpPhrase const& p : phrases)
        knowledge.phrases[p.id] = p.text.c_str();
    CMemFile file;
    // The archive writes into the memory file, and knowledge.Store fills it.
    CArchive ar(&file, CArchive::store);
    knowledge.Store(ar);
    // Close ends the archive's work on the file before Detach takes the file's bytes out.
    ar.Close();
    const auto bytes = file.Detach();
    // The detached contents are copied byte by byte into the returned vector.
    return { bytes.begin(), bytes.end() };
}

void MakeKorrelHelp(ArtOutput& out)
{
    // Writes the compiled bytes as Korrel.zyhlp into the parent of the resource folder, not into
    // the resource folder itself.
    WriteFile(out.ResourceFolder().parent_path() / "Korrel.zyhlp", CompileHelp(KorrelHelpTopics(), KorrelHelpPhrases()));
}

} // namespace artgen::flat
