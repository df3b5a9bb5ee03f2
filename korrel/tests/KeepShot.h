#pragma once

// Keeps a window's picture as "<TARVIK_UI_SHOTS>/<name>" when that folder is set, for a person to
// look at; nothing otherwise.

#include "platform/ui/Paint.h"
#include "platform/ui/Windows.h"

#include <cstdlib>
#include <string>

inline void KeepKorrelShot(HWND window, const char* name)
{
    if (const char* folder = std::getenv("TARVIK_UI_SHOTS")) {
        ::UpdateWindow(window);
        ui::SaveWindowPng(window, std::string(folder) + "/" + name);
    }
}
