#pragma once

// Shared set-up for the library object, surface, sprite and sound tests: a headless display,
// the library log in a temporary folder, the platform entry points restored after each test,
// bitmap makers and surface read-back.

#include "TempFolder.h"

#include "testkit/Bitmap.h"

#include "rtzy/rtzyDirectDraw4.h"
#include "rtzy/rtzyDirectDrawSurface4.h"
#include "rtzy/rtzyDirectX.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The library log of one test, read back as text.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    std::string Text() const;
    const std::string& Folder() const { return m_folder.Path(); }

private:
    TempFolder m_folder;
};

class GraphicsTest : public testing::Test {
protected:
    GraphicsTest();
    ~GraphicsTest() override;

    // An initialised library object and the DirectDraw object of device 0.
    rtzyDirectX& Library();
    rtzyDirectDraw4& DirectDraw();
    // An off-screen surface in system memory at the display's format or the given 16/24/32-bit one.
    std::unique_ptr<rtzyDirectDrawSurface4> MakeSurface(int width, int height, int bitCount = 0);

    LogCapture m_log;
    std::unique_ptr<rtzyDirectX> m_library;
    std::unique_ptr<rtzyDirectDraw4> m_directDraw;
};

// The pixels of a surface as 0xRRGGBB, rows top-down.
std::vector<std::uint32_t> SurfaceColors(rtzyDirectDrawSurface4& surface, int& width, int& height);
std::uint32_t SurfaceColorAt(rtzyDirectDrawSurface4& surface, int x, int y);
bool SaveSurfacePng(rtzyDirectDrawSurface4& surface, const std::string& path);
// Where tests put pictures for a person to look at: $RTZY_PICTURES when set, else nothing.
std::string PictureFolder();
