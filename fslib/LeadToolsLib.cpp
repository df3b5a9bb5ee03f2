/*
 * Answers whether the imaging kit should load a path by matching the path's final extension
 * against a fixed list.
 */
#include "fslib/PlatformTypes.h"

#include "fslib/LeadToolsLib.h"

BOOL LeadToolsLib::CanLoad(const CString& path) const
{
    static constexpr const char* kTypes[] = { ".bmp", ".gif", ".jpg", ".jpeg", ".wmf", ".pcx", ".tga", ".png", ".tif",
        ".ppm", ".dib" };
    int dot = path.ReverseFind('.');
    if (dot < 0)
        return FALSE;
    // The slice keeps the dot, so "a.tar.gz" gives ".gz"; a dot that appears only in a folder name
    // gives a slice with a slash in it, which matches nothing.
    CString extension = path.Mid(dot);
    for (const char* type : kTypes) {
        if (extension == type)
            return TRUE;
    }
    return FALSE;
}
