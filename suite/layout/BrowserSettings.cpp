/*
 * Holds the default text of the 3D browser's settings file and keeps the marker file of an
 * unfinished first run. The template is one compile-time string handed out as a view. The marker's
 * state is only whether the file exists in the Windows folder, so it holds across runs and between
 * processes with nothing kept in memory.
 */
#include "suite/layout/BrowserSettings.h"

#include "platform/win32/Drives.h"
#include "platform/win32/Files.h"

#include <string>

namespace suite {

namespace {

// The file exactly as written: [Render], [Debug] and [Browser] in that order, lines starting with
// ";" are notes for a person reading it, and the text ends at "Friction=1.0" with no line break
// after it. Nothing here reads or checks the values; they are text, so a change to any of them
// changes what a fresh settings file and the browser's tests start from.
constexpr std::string_view kBrowserSettingsText = ";------------------------------------------------------------------------------\n"
                                                  "; zolt.ini - the QUIB Zolt settings file\n"
                                                  ";\n"
                                                  "; Notes\n"
                                                  "; -----\n"
                                                  "; Copy this to C:\\WINDOWS\n"
                                                  ";------------------------------------------------------------------------------\n"
                                                  "\n"
                                                  "[Render]\n"
                                                  "BackClip=60.0\n"
                                                  "DirectDrawDevice=0\n"
                                                  "Direct3DDevice=0\n"
                                                  "DisplayWidth=640\n"
                                                  "DisplayHeight=480\n"
                                                  "DisplayBitDepth=16\n"
                                                  "Shading=0\n"
                                                  "BilinearFiltering=0\n"
                                                  "Dithering=0\n"
                                                  "SoftwareRender=0\n"
                                                  "Sound=1\n"
                                                  "\n"
                                                  "[Debug]\n"
                                                  "UserAltitude=0.3\n"
                                                  "CameraAltitude=1.2\n"
                                                  "PickerScrollRate=4\n"
                                                  "TravellingPreviewRes=128\n"
                                                  "; FilmControlScrollSpeed: how fast the film control scrolls, in pixels per frame\n"
                                                  "FilmControlScrollSpeed=20\n"
                                                  "; ClipCameraScrollSpeed: how fast the clip camera scrolls, in pixels per frame\n"
                                                  "ClipCameraScrollSpeed=10\n"
                                                  "; ClipCameraOffset: the clip camera's offset from the film\n"
                                                  "ClipCameraOffset=100\n"
                                                  "; Cursor animation update rates in milliseconds (1000 = one second)\n"
                                                  "CursorPresenting=0\n"
                                                  "CursorPresentingBlink=0\n"
                                                  "CursorHoverToFlying=0\n"
                                                  "CursorFlying=0\n"
                                                  "CursorBazookaRunning=0\n"
                                                  "CursorBazookaRunningToKneeling=0\n"
                                                  "CursorBazookaKneelingToRunning=0\n"
                                                  "CursorWorkmanRunning=0\n"
                                                  "CursorWorkmanRunningToKneeling=0\n"
                                                  "CursorWorkmanDrilling=0\n"
                                                  "CursorWorkmanDrillingSilhouette=0\n"
                                                  "CursorWorkmanKneelingToRunning=0\n"
                                                  "LobbyLightState=0\n"
                                                  "CursorXalign=0\n"
                                                  "CursorYalign=0\n"
                                                  "BatchSize=2\n"
                                                  "Brightness=255;\n"
                                                  "AmbientLightRed=210;\n"
                                                  "AmbientLightGreen=210;\n"
                                                  "AmbientLightBlue=210;\n"
                                                  "LobbyLightRed=0.5\n"
                                                  "LobbyLightGreen=0.5\n"
                                                  "LobbyLightBlue=0.5\n"
                                                  "CorridorLightRed=0.5\n"
                                                  "CorridorLightGreen=0.5\n"
                                                  "CorridorLightBlue=0.5\n"
                                                  "\n"
                                                  "[Browser]\n"
                                                  "; Speed and acceleration in metres per second\n"
                                                  "; (miles per hour x 1.60934 / 3.6, 1 mile = 1.60934 km)\n"
                                                  "Speed1=3.129272\n"
                                                  "Accel1=18.775632\n"
                                                  "Speed2=4.470389\n"
                                                  "Accel2=26.822334\n"
                                                  "Speed3=5.364467\n"
                                                  "Accel3=32.186802\n"
                                                  "Speed4=6.258544\n"
                                                  "Accel4=37.551264\n"
                                                  "Speed5=8.940778\n"
                                                  "Accel5=53.644668\n"
                                                  "MoveTo=5.0\n"
                                                  "; Friction from 0.0 (fully sticky) to 1.0 (normal)\n"
                                                  "Friction=1.0";

} // namespace

// A view of a constant with static storage: it stays valid for the whole run, so a caller may keep
// it, and giving it out never allocates or fails.
std::string_view BrowserSettingsTemplate()
{
    return kBrowserSettingsText;
}

namespace {

// Built afresh on each call from the folder GetWindowsDirectory reports, so the three functions
// below all look at the same file, "<Windows folder>\zolt.ini.unfinished", beside zolt.ini. The
// buffer holds MAX_PATH characters and is zero-filled before the call.
std::string UnfinishedMarkerPath()
{
    char folder[MAX_PATH] {};
    GetWindowsDirectory(folder, sizeof folder);
    return std::string(folder) + "\\" + std::string(kBrowserSettingsUnfinishedName);
}

} // namespace

// Presence is all that counts: a file or folder of that name makes this true whatever it holds,
// and an attribute query that fails for any reason reads as a finished run.
bool BrowserSettingsUnfinished()
{
    return GetFileAttributes(UnfinishedMarkerPath().c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Writes the marker with no contents, replacing one already there, so marking twice leaves the
// same state as marking once; ReplaceFileContents' BOOL becomes the result.
bool MarkBrowserSettingsUnfinished()
{
    return ReplaceFileContents(UnfinishedMarkerPath().c_str(), "", 0) != FALSE;
}

void ClearBrowserSettingsUnfinished()
{
    // DeleteFile's result is not looked at: a marker that was never made or is already gone leaves
    // the same state as one just removed.
    DeleteFile(UnfinishedMarkerPath().c_str());
}

} // namespace suite
