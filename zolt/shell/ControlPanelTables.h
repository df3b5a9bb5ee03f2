#pragma once

// The control panel's fixed layout: its seventeen pages, the buttons of each, the width of each
// face's title strip and the page-to-picker tables.

#include <array>
#include <span>

namespace zolt::panel {

struct PageSpec {
    int id;
    int nextId;
    int otherId;
    int face;
    bool autoFlip;
    bool lcdPage;
};

// Command 0 with no frames is a label-only item.
struct ButtonSpec {
    int column;
    int row;
    int command;
    int normalFrame;
    int litFrame;
    int labelFrame;
    int tip;
    bool delayed = false;
    bool labelOnly = false;
};

inline constexpr int kPageCount = 17;
inline constexpr int kFaceCount = 10;
inline constexpr int kFirstPage = 9;

// In the order the pages are built.
std::span<const PageSpec> Pages();
// The buttons of a page, row by row and within a row by column, the column-3 buttons included.
std::span<const ButtonSpec> ButtonsOf(int pageId);

inline constexpr std::array<int, kFaceCount> kTitleWidths { 33, 29, 19, 57, 50, 36, 13, 24, 30, 31 };
inline constexpr std::array<int, 18> kPageToItem { 0, 0, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 7, 7, 8, 8, 9, 9 };
inline constexpr std::array<int, kFaceCount> kItemToPage { 0, 2, 3, 5, 7, 9, 11, 12, 14, 16 };

// The commands the panel's own navigation uses.
inline constexpr int kCmdSpin = 18;
inline constexpr int kCmdFlipUp = 19;
inline constexpr int kCmdFlipDown = 20;
inline constexpr int kCmdFlipSpin = 21;
inline constexpr int kCmdFrameRate = 24;
inline constexpr int kCmdCut = 32;
inline constexpr int kCmdCopy = 33;
inline constexpr int kCmdPaste = 34;
inline constexpr int kCmdExit = 22;
inline constexpr int kCmdGoStart = 23;
inline constexpr int kCmdHelpOptions = 25;
inline constexpr int kCmdInclusion = 26;
inline constexpr int kCmdCarpets = 27;
inline constexpr int kCmdWalls = 28;
inline constexpr int kCmdPosters = 29;
inline constexpr int kCmdPostersLandscape = 30;
inline constexpr int kCmdPostersPortrait = 31;
inline constexpr int kCmdBrighter = 35;
inline constexpr int kCmdDarker = 36;
inline constexpr int kCmdReset = 37;
inline constexpr int kCmdNewPicture = 54;
inline constexpr int kCmdNewDocument = 55;
inline constexpr int kCmdDesktop = 56;
inline constexpr int kCmdWinTips = 57;
inline constexpr int kCmdCalculator = 58;
inline constexpr int kCmdFirstDate = 46;
inline constexpr int kCmdThenDate = 47;
inline constexpr int kCmdFirstType = 48;
inline constexpr int kCmdThenType = 49;
inline constexpr int kCmdFirstName = 50;
inline constexpr int kCmdThenName = 51;
inline constexpr int kCmdCategorise = 52;
inline constexpr int kCmdUncategorise = 53;
inline constexpr int kCmdDelete = 59;
inline constexpr int kCmdMap = 60;
inline constexpr int kCmdNewFloor = 61;
inline constexpr int kCmdNewCorridor = 62;
inline constexpr int kCmdNewRoom = 63;
inline constexpr int kCmdRenameFloor = 64;
inline constexpr int kCmdRenameCorridor = 65;
inline constexpr int kCmdRenameRoom = 66;
inline constexpr int kCmdProperties = 67;
inline constexpr int kCmdLobbyFloors = 68;
inline constexpr int kCmdDesignPageUp = 69;
inline constexpr int kCmdDesignPageDown = 70;
inline constexpr int kCmdScreenSize = 71;
inline constexpr int kCmdCorridorSize = 72;
inline constexpr int kCmdTutorials = 73;
inline constexpr int kCmdOptionsPageUp = 74;
inline constexpr int kCmdOptionsPageDown = 75;
inline constexpr int kCmdPreviewer = 76;
inline constexpr int kCmdExplorer = 77;
inline constexpr int kCmdFeedback = 78;
inline constexpr int kCmdUserLevel = 79;
inline constexpr int kCmdUndo = 80;
inline constexpr int kTipSpin = 5;

}
