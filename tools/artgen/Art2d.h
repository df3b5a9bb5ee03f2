#pragma once

// The 2D half of the generator: each function draws one family of sheets, pictures or sounds
// into the output.

#include "tools/artgen/Canvas.h"

#include <optional>
#include <string>
#include <string_view>

namespace artgen::flat {

class ArtOutput;

void MakePanelArt(ArtOutput& out); // control panel, picker, tutorial swatches, frame-rate gauge, clock
void MakeSwatchArt(ArtOutput& out); // list samples from the building's textures; sponsor cards
void MakeDialogArt(ArtOutput& out); // dialog backgrounds, buttons, inclusion and progress pieces
void MakeMascotArt(ArtOutput& out); // the porter's pointer and animation sheets, tarpaulin, blast
void MakeCameraArt(ArtOutput& out); // clip camera and film strip
void MakeOverlayArt(ArtOutput& out); // splash, signs, poster and sponsor cards, help boxes
void MakeTutorialArt(ArtOutput& out); // tutorial background, pages and buttons
// The words of a tutorial page (by its picture's name), nothing for a page there is not.
std::optional<std::string_view> TutorialPageText(std::string_view pageName);
void MakeResourceArt(ArtOutput& out); // program bitmaps and icons
void MakeSounds(ArtOutput& out);
// The icons the file-system library asks every program showing its trees for: 156 for the
// folders of virtual drives, 157 for those of categorised drives.
void MakeLibraryFolderIcons(ArtOutput& out);

// The frame-rate gauge (11 frames, white is clear) and the clock's plate, which the benchmark
// shows too.
Canvas FrameRateGaugeSheet();
Canvas CalendarPlateSheet();

inline void Make2dArt(ArtOutput& out)
{
    MakePanelArt(out);
    MakeSwatchArt(out);
    MakeDialogArt(out);
    MakeMascotArt(out);
    MakeCameraArt(out);
    MakeOverlayArt(out);
    MakeTutorialArt(out);
    MakeResourceArt(out);
    MakeSounds(out);
}

// PNG pages showing every sheet and picture (clear pixels as a checker), for a person to judge.
void WriteContactSheets(ArtOutput const& out, char const* folder);
// The pieces put together as the programs draw them (panel, dialog, pointer, camera, film, tutorial).
void WriteScenes(ArtOutput const& out, char const* folder);

// The whole 2D half as one part of the generator; with a sheet folder set, the contact sheets too.
bool Write2dArt(std::string const& programFolder, std::string const& storeSources, std::string& error);
void SetContactSheetFolder(std::string folder);
std::string const& ContactSheetFolder(); // empty when no sheets are asked for

} // namespace artgen::flat
