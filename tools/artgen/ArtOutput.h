#pragma once

// Where the generated art goes. Pictures become 24-bit BMP files in a folder per artwork store
// (packed into the store afterwards), program resources become files of their own, sounds RIFF
// WAVE files. Every picture is also remembered for the contact sheets.

#include "tools/artgen/Canvas.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace artgen::flat {

// The colour keys the programs load sheets with.
inline constexpr Rgb kKeyRed = 0xFF0000;
inline constexpr Rgb kKeyBlue = 0x0000FF;
inline constexpr Rgb kKeyBlack = 0x000000;
inline constexpr Rgb kKeyGrey = 0xB7BBB7;
inline constexpr Rgb kKeyDarkGrey = 0x636363;

struct SheetRecord {
    std::string group; // contact sheet it appears on
    std::string store; // "Artwork", "Artwork1", or "" for a program resource
    std::string name; // as the programs look it up
    int frames { 1 };
    std::optional<Rgb> key;
    Canvas picture;
};

struct SoundRecord {
    std::string name;
    int rate { 22050 };
    int bits { 16 };
    std::vector<float> samples; // -1..1, mono
};

class ArtOutput {
public:
    // Store sources go to <storeSources>/<store>/, resources to <programFolder>/res/.
    ArtOutput(std::filesystem::path storeSources, std::filesystem::path programFolder);
    // The contact sheet the resources made from now on appear on ("resources" at first).
    void SetResourceGroup(std::string group) { m_resourceGroup = std::move(group); }

    // The folder whose files become the named store.
    std::filesystem::path StoreFolder(std::string const& store) const;
    std::filesystem::path ResourceFolder() const;

    // A sheet of frames stacked top to bottom. Pixels that 16-bit colour would turn into the
    // key are nudged off it first, so only the pixels meant to be clear become clear.
    void Sheet(std::string const& group, std::string const& store, std::string const& name, int frames,
        std::optional<Rgb> key, Canvas picture);
    // A bitmap resource of the program ("res/bitmap_<id>.bmp"); a picture drawn transparently
    // names its key (its top-left pixel), which is then guarded as a sheet's is.
    void BitmapResource(int id, Canvas picture, std::optional<Rgb> key = std::nullopt);
    // A picture the program reads as a file of its own, beside it ("<programFolder>/<name>").
    void ProgramFile(std::string const& group, std::string const& name, std::optional<Rgb> key, Canvas picture);
    // An icon resource ("res/icon_<id>.ico") from pictures of 32 and 16 pixels; key marks the
    // clear pixels.
    void IconResource(int id, Canvas const& large, Canvas const& small, Rgb key);
    void Sound(SoundRecord sound);

    std::vector<SheetRecord> const& Sheets() const { return m_sheets; }
    std::vector<SoundRecord> const& Sounds() const { return m_sounds; }

private:
    std::filesystem::path m_stores;
    std::filesystem::path m_program;
    std::string m_resourceGroup { "resources" };
    std::vector<SheetRecord> m_sheets;
    std::vector<SoundRecord> m_sounds;
};

// File images, byte-stable.
std::vector<std::uint8_t> BmpFile(Canvas const& picture);
std::vector<std::uint8_t> IcoFile(Canvas const& large, Canvas const& small, Rgb key);
std::vector<std::uint8_t> WaveFile(SoundRecord const& sound);
bool WritePng(std::filesystem::path const& path, Canvas const& picture);
bool WriteFile(std::filesystem::path const& path, std::vector<std::uint8_t> const& bytes);

// Moves colours that a 5:6:5 or 5:5:5 surface would confuse with the key.
void GuardKey(Canvas& picture, Rgb key);

} // namespace artgen::flat
