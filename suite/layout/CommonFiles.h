#pragma once

// The suite's layout as its programs see it from their own folder (each runs in
// "Program Files\Tarvik\<program>"): the files they share in the sibling folder "Common Files",
// the markers beside them and the programs' places. Every name is written once, here.
//
// A database's base name is what the file-system library and the stores are given (they add
// ".zydb", ".idx"); its file name is what a program deletes or measures; what it is, how a
// person is told of it.

namespace suite {

struct StoreName {
    const char* base;
    const char* file;
    const char* what;
};

// The file-system database of the drives tree (browser, explorer, preview generator).
inline constexpr StoreName kFileSystemDatabase { "..\\Common Files\\FileSystem", "..\\Common Files\\FileSystem.zydb", "file-system database" };
// The thumbnail store and its name index (written by the preview generator, read by the browser).
inline constexpr StoreName kThumbStore { "..\\Common Files\\Thumbs", "..\\Common Files\\Thumbs.zydb", "preview store" };
inline constexpr const char* kThumbIndexFile = "..\\Common Files\\Thumbs.idx";
// The browser's film of copied and cut clips.
inline constexpr StoreName kFilmClipsDatabase { "..\\Common Files\\FilmClips", "..\\Common Files\\FilmClips.zydb", "film-clip store" };
// The explorer's clipboard tree.
inline constexpr StoreName kPinBoardDatabase { "..\\Common Files\\PinBoard", "..\\Common Files\\PinBoard.zydb",
    "store of the copy and move clipboards" };
// The explorer's score (read by Feedback too), written back when the explorer ends.
inline constexpr const char* kExplorerScoreFile = "..\\Common Files\\Korrel.zyscr";
// The explorer's settings (its frame and panes), in the Windows folder, written back when it ends.
inline constexpr const char* kExplorerSettingsFile = "Explorer.ini";

// Present while one program hands the database over to the other: the one starting waits
// (bounded) until it goes; the one ending deletes it after its databases are written.
inline constexpr const char* kHandOverMarker = "..\\Common Files\\Share.txt";
// In a program's own folder while it runs; found at start, it tells of a run that did not end.
inline constexpr const char* kCrashMarker = "Crash.txt";
// The longest wait for the hand-over marker to go.
inline constexpr unsigned kHandOverWait = 15000;

// The programs, from a sibling program's folder. A program's file is named as the build names it
// ("zolt", "Korrel"; the ".exe" is dropped when the host file is looked for), and host names keep
// their case.
inline constexpr const char* kBrowserProgram = "..\\Zolt\\zolt.exe";
inline constexpr const char* kExplorerProgram = "..\\Korrel\\Korrel.exe";
inline constexpr const char* kPreviewProgram = "..\\Pixmill\\Pixmill.exe";
inline constexpr const char* kFeedbackProgram = "..\\Feedback\\Feedback.exe";
inline constexpr const char* kWatchdogProgram = "..\\Common Files\\Ostrel.exe";
// In the browser's folder.
inline constexpr const char* kSettingsProgram = "QuibSettings.exe";

} // namespace suite
