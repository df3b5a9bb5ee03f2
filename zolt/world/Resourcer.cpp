#include "fslib/PlatformTypes.h"

#include "zolt/world/Resourcer.h"

#include "zolt/world/LoadProgress.h"

#include "zolt/common/DebugLog.h"

#include "platform/win32/Profile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

int ReadInt(const char* section, const char* key, int defaultValue)
{
    // The profile's integer read answers unsigned; negatives come back through the cast.
    return int(GetPrivateProfileInt(section, key, defaultValue, zoltResourcer::kProfileName));
}

// A decimal key: read as text, missing or unreadable gives 0 (as atof does). Only finite values
// are taken, so "nan" or "inf" in the file cannot reach the user's movement.
double ReadDecimal(const char* section, const char* key)
{
    char text[64] {};
    GetPrivateProfileString(section, key, "", text, sizeof text, zoltResourcer::kProfileName);
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p == '+')
        ++p;
    double value = 0;
    const char* end = text + std::char_traits<char>::length(text);
    auto [rest, error] = std::from_chars(p, end, value, std::chars_format::general);
    if (error != std::errc {} || !std::isfinite(value))
        return 0;
    return value;
}

HFONT MakeFont(int height, int weight)
{
    return CreateFont(height, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
        PROOF_QUALITY, VARIABLE_PITCH, "Arial");
}

} // namespace

zoltResourcer& TheResourcer()
{
    static auto* resourcer = new zoltResourcer;
    return *resourcer;
}

zoltResourcer::zoltResourcer()
{
    DebugLog("\r\nzoltResourcer::zoltResourcer()");
}

zoltResourcer::~zoltResourcer()
{
    DeleteFonts();
}

void zoltResourcer::DeleteFonts()
{
    for (HFONT* font : { &fontSmall, &fontBold, &fontNormal }) {
        if (*font)
            DeleteObject(*font);
        *font = nullptr;
    }
    fontHuge.DeleteObject();
    fontTiny.DeleteObject();
    fontMedium.DeleteObject();
    fontMini.DeleteObject();
}

bool zoltResourcer::ReadSettings()
{
    brightness = ReadInt("Debug", "Brightness", 255);
    if (brightness > kBrightnessLimit)
        brightness = kBrightnessLimit;
    filmControlScrollSpeed = ReadInt("Debug", "FilmControlScrollSpeed", 20);
    clipCameraScrollSpeed = ReadInt("Debug", "ClipCameraScrollSpeed", 10);
    clipCameraOffset = ReadInt("Debug", "ClipCameraOffset", 100);
    travellingPreviewRes = ReadInt("Debug", "TravellingPreviewRes", 64);
    pickerScrollRate = ReadInt("Debug", "PickerScrollRate", 4);
    userAltitude = float(ReadDecimal("Debug", "UserAltitude"));
    cameraAltitude = float(ReadDecimal("Debug", "CameraAltitude"));

    directDrawDevice = ReadInt("Render", "DirectDrawDevice", 1);
    direct3DDevice = ReadInt("Render", "Direct3DDevice", 2);
    displayWidth = ReadInt("Render", "DisplayWidth", 640);
    displayHeight = ReadInt("Render", "DisplayHeight", 480);
    displayBitDepth = ReadInt("Render", "DisplayBitDepth", 16);
    shading = ReadInt("Render", "Shading", 1);
    bilinearFiltering = ReadInt("Render", "BilinearFiltering", 1);
    dithering = ReadInt("Render", "Dithering", 1);
    sound = ReadInt("Render", "Sound", 1);
    backClip = float(ReadDecimal("Render", "BackClip"));

    for (int mode = 0; mode < 5; ++mode) {
        const std::string number = std::to_string(mode + 1);
        speed[mode] = std::min(ReadDecimal("Browser", ("Speed" + number).c_str()), kSpeedLimit);
        accel[mode] = std::min(ReadDecimal("Browser", ("Accel" + number).c_str()), kAccelLimit);
    }
    moveTo = ReadDecimal("Browser", "MoveTo");
    friction = ReadDecimal("Browser", "Friction");

    DeleteFonts();
    fontSmall = MakeFont(12, FW_NORMAL);
    fontBold = MakeFont(14, FW_BOLD);
    fontNormal = MakeFont(14, FW_NORMAL);
    fontHuge.CreatePointFont(280, "Arial");
    fontTiny.CreatePointFont(80, "Arial");
    fontMedium.CreatePointFont(120, "Arial");
    fontMini.CreatePointFont(70, "Arial");

    textures.SetStoreName(kArtworkStore);
    return true;
}

void zoltResourcer::Status(const char* text)
{
    if (m_progress)
        m_progress->SetStatusText(text);
}

void zoltResourcer::Step()
{
    if (m_progress)
        m_progress->Increment();
}

bool zoltResourcer::Close()
{
    DebugLog("\r\n--->>>Closing Resourcer.");
    models.DeleteAll();
    DebugLog("\r\n--->>>Deleting Props.");
    groups.DeleteAll();
    DebugLog("\r\n--->>>Deleting DIBs.");
    dibs.DeleteAll();
    DebugLog("\r\n--->>>Deleting Sprites.");
    sprites.DeleteAll();
    DebugLog("\r\n--->>>Deleting Textures.");
    textures.DeleteAll();
    return true;
}
