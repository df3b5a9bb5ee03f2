#pragma once

// The map views' ground: a temporary machine with the drives a test asks for, the database
// manager over them, the views' pictures and icons from the generated artwork, the resourcer's
// fonts, and a 32-bit drawing surface to draw a view into and probe.

#include "zolt/world/testing/WorldFixture.h"

#include "platform/gdi/Gdi.h"

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace zolt::test {

// A top-down DIB section (32-bit unless asked otherwise) selected into a memory context.
class DrawSurface {
public:
    DrawSurface(int width, int height, int bitCount = 32);
    ~DrawSurface();
    DrawSurface(const DrawSurface&) = delete;
    DrawSurface& operator=(const DrawSurface&) = delete;

    HDC dc() const { return m_dc; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    // 0xRRGGBB.
    std::uint32_t At(int x, int y) const;
    void Fill(std::uint32_t rgb);
    // Whether any pixel of the rectangle has the colour.
    bool Has(const RECT& rect, std::uint32_t rgb) const;
    bool SavePng(const std::filesystem::path& path) const;

private:
    int m_width;
    int m_height;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
};

class MapViewFixture : public WorldFixture {
protected:
    // Enters the pictures before the test's views are made (they load them when made).
    MapViewFixture();
    void SetUp() override;
    void TearDown() override;

    // C: and drives of these letters, then the database manager's tree over them.
    void StartDrives(std::string_view letters);
    // Makes a folder, or an empty file, at a Windows path on one of the drives.
    void MakeFolder(std::string_view windowsPath);
    void MakeFile(std::string_view windowsPath);
    // The element of a Windows path, expanding the folders on the way; none when it is not there.
    CFileElement* Element(std::string_view windowsPath);
    // Where pictures for a person to look at go.
    static std::filesystem::path PicturesFolder();

    bool m_haveArt = false;
};

} // namespace zolt::test
