#pragma once

// The artwork of the suite's other programs: the explorer, the preview generator, the watchdog,
// the settings, benchmark and demonstration programs and Feedback. Each program gets a folder of
// its own under the output ("<output>/Korrel/", ...) with its resources in "res/" as the 3D
// browser's are, and its stores and model files beside them.

#include "tools/artgen/ArtOutput.h"
#include "tools/artgen/Canvas.h"

#include <string>
#include <string_view>
#include <vector>

namespace artgen::flat {

// Dialog units in pixels, counted from the dialog font as the window system counts them.
struct DialogUnits {
    int baseX;
    int baseY;
    int X(int du) const { return du * baseX / 4; }
    int Y(int du) const { return du * baseY / 8; }
};
DialogUnits DialogBase();

// The look of a bitmap push button's face.
enum class FaceStyle { Grey,
    Navy,
    Brass,
    Red };

// A bitmap push button's face of w by h pixels with its caption, raised or pressed in.
Canvas ButtonFace(int w, int h, std::string_view caption, FaceStyle style, bool pressed, int textHeight = 12);
// The face for a button of cx by cy dialog units (a pixel less on each side than the button).
Canvas DialogButtonFace(int cx, int cy, std::string_view caption, FaceStyle style, bool pressed = false);

// The small programs' icons: the porter's badge with a mark of what the program does.
enum class IconMark { Gauge,
    Slide,
    Mill,
    Watch,
    Letter };
inline constexpr Rgb kProgramIconKey = 0xFF00FF;
Canvas ProgramIcon(int size, IconMark mark);
void ProgramIconResource(ArtOutput& out, int id, IconMark mark);

// A wave resource of the program ("res/wave_<id>.wav").
void WaveResource(ArtOutput& out, int id, SoundRecord const& sound);

void MakeKorrelPaneArt(ArtOutput& out); // drive storeys, band, folder outline, previews, clipboard board
void MakeKorrelToolbarArt(ArtOutput& out); // toolbar buttons, score panel and badges, help window buttons
void MakeKorrelNoticeArt(ArtOutput& out); // splash, guardian, congratulations, notices, icons, sound
void MakeKorrelTables(ArtOutput& out); // strings, menus, accelerators and dialogs as the resource script
struct DialogResource;
std::vector<DialogResource> KorrelDialogs(); // the file operations', help's and panes' dialogs
void MakeSettingsArt(ArtOutput& out); // the settings dialog's background and button faces
void WriteSettingsScene(ArtOutput const& out, char const* folder); // the dialog put together
// The benchmark's store and mock-up room (the model beside the program); false when a file
// cannot be written.
bool MakeBenchmarkArt(ArtOutput& out, std::string& error);
void MakeMirrinArt(ArtOutput& out); // the demonstration slide and icon
void MakeFeedbackArt(ArtOutput& out); // the paper tile, margin and send buttons, page pictures, icon
void WriteFeedbackScene(ArtOutput const& out, char const* folder); // a page put together
void MakePixmillArt(ArtOutput& out); // the scan dialog's tile, status strip, button faces, icon
void MakeOstrelArt(ArtOutput& out); // the monitor dialog's picture and icon
// The dialog templates of those programs as their resource scripts.
void MakePixmillTables(ArtOutput& out);
void MakeSettingsTables(ArtOutput& out);
void MakeFeedbackTables(ArtOutput& out);
void MakeOstrelTables(ArtOutput& out);

// The explorer's panes and toolbar put together from its pictures, as PNG pages.
void WriteKorrelScenes(ArtOutput const& out, char const* folder);

// The other programs' art as one part of the generator (programFolder is the 3D browser's folder;
// the others stand beside it).
bool WriteProgramArt(std::string const& programFolder, std::string const& storeSources, std::string& error);

} // namespace artgen::flat
