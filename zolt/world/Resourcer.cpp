#include "fslib/PlatformTypes.h"

#include "zolt/world/Resourcer.h"

#include "zolt/world/LoadProgress.h"

#include "zolt/common/DebugLog.h"

#include "suite/layout/BrowserSettings.h"

#include "platform/win32/Profile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cctype>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace {

bool SameText(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// The value the settings program's default file gives a key (empty when it has none): what a
// good file holds, so a key lost from a damaged one reads as a fresh file would.
std::string_view TemplateValue(std::string_view section, std::string_view key)
{
    std::string_view text = suite::BrowserSettingsTemplate();
    bool inSection = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = Trimmed(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.starts_with('[')) {
            inSection = line.ends_with(']') && SameText(line.substr(1, line.size() - 2), section);
            continue;
        }
        const std::size_t equals = line.find('=');
        if (inSection && equals != std::string_view::npos && SameText(Trimmed(line.substr(0, equals)), key))
            return Trimmed(line.substr(equals + 1));
    }
    return {};
}

std::string ReadText(const char* section, const char* key)
{
    char text[64] {};
    GetPrivateProfileString(section, key, "", text, sizeof text, zoltResourcer::kProfileName);
    return text;
}

// The leading whole number of the text ("255;" is 255); nothing when it starts with none.
std::optional<int> LeadingInt(std::string_view text)
{
    text = Trimmed(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int value = 0;
    const auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc {})
        return std::nullopt;
    return value;
}

// The leading finite decimal of the text; nothing when it starts with none, so "nan" or "inf"
// in the file cannot reach the user's movement.
std::optional<double> LeadingDecimal(std::string_view text)
{
    text = Trimmed(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    const auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (error != std::errc {} || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// A whole-number key; missing or not a number, it keeps its default.
int ReadInt(const char* section, const char* key, int defaultValue)
{
    return LeadingInt(ReadText(section, key)).value_or(defaultValue);
}

// A decimal key; missing or not a number, it reads as the default file has it (0 where that has
// none). A back clip, an eye height or a speed of 0 would leave the building unseen or the user
// unable to walk.
double ReadDecimal(const char* section, const char* key)
{
    if (const auto value = LeadingDecimal(ReadText(section, key)))
        return *value;
    return LeadingDecimal(TemplateValue(section, key)).value_or(0.0);
}

// A value outside the range in which the browser still works (a picker that never opens, a
// panel that slides away for good, a view below the floor) is brought to the nearest end of it,
// and the log says so.
template<typename T>
T Within(const char* key, T value, T lowest, T highest)
{
    const T kept = std::clamp(value, lowest, highest);
    if (kept != value)
        DebugLog("\r\nzolt.ini: %s=%g is out of range (%g to %g); %g is used", key, double(value), double(lowest),
            double(highest), double(kept));
    return kept;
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
    filmControlScrollSpeed = Within("FilmControlScrollSpeed", ReadInt("Debug", "FilmControlScrollSpeed", 20), 1, 200);
    clipCameraScrollSpeed = Within("ClipCameraScrollSpeed", ReadInt("Debug", "ClipCameraScrollSpeed", 10), 1, 200);
    clipCameraOffset = Within("ClipCameraOffset", ReadInt("Debug", "ClipCameraOffset", 100), -400, 400);
    travellingPreviewRes = Within("TravellingPreviewRes", ReadInt("Debug", "TravellingPreviewRes", 64), 16, 256);
    pickerScrollRate = Within("PickerScrollRate", ReadInt("Debug", "PickerScrollRate", 4), 1, 100);
    userAltitude = float(Within("UserAltitude", ReadDecimal("Debug", "UserAltitude"), -1.0, 1.5));
    cameraAltitude = float(Within("CameraAltitude", ReadDecimal("Debug", "CameraAltitude"), 0.2, 2.5));

    directDrawDevice = ReadInt("Render", "DirectDrawDevice", 1);
    direct3DDevice = ReadInt("Render", "Direct3DDevice", 2);
    displayWidth = ReadInt("Render", "DisplayWidth", 640);
    displayHeight = ReadInt("Render", "DisplayHeight", 480);
    displayBitDepth = ReadInt("Render", "DisplayBitDepth", 16);
    shading = ReadInt("Render", "Shading", 1);
    bilinearFiltering = ReadInt("Render", "BilinearFiltering", 1);
    dithering = ReadInt("Render", "Dithering", 1);
    sound = ReadInt("Render", "Sound", 1);
    backClip = float(Within("BackClip", ReadDecimal("Render", "BackClip"), 5.0, 1000.0));

    for (int mode = 0; mode < 5; ++mode) {
        const std::string number = std::to_string(mode + 1);
        const std::string speedKey = "Speed" + number;
        const std::string accelKey = "Accel" + number;
        speed[mode] = Within(speedKey.c_str(), ReadDecimal("Browser", speedKey.c_str()), kSlowestSpeed, kSpeedLimit);
        accel[mode] = Within(accelKey.c_str(), ReadDecimal("Browser", accelKey.c_str()), kGentlestAccel, kAccelLimit);
    }
    moveTo = Within("MoveTo", ReadDecimal("Browser", "MoveTo"), kSlowestSpeed, kSpeedLimit);
    friction = Within("Friction", ReadDecimal("Browser", "Friction"), 0.0, 1.0);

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
