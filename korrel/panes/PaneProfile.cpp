/*
 * Reads and writes whole numbers in the explorer's profile file, including each pane's stored
 * width and height under the keys "x" and "y". A read that finds no number returns nothing, and
 * the size reader then falls back to the caller's default. Every size write first checks a counter
 * that StoredPaneSizesKept objects raise while they live, and writes nothing while it is above
 * zero.
 */
#include "korrel/panes/PaneProfile.h"

#include "platform/ui/afx/AfxExt.h"
#include "platform/win32/Profile.h"

#include <cctype>
#include <string>

namespace korrel {

namespace {

// Counts the live StoredPaneSizesKept objects; with two nested, writes resume only when both are
// gone.
int g_storedSizesKept = 0;

} // namespace

std::optional<int> ReadExplorerNumber(const char* section, const char* key)
{
    char text[64] = {};
    const DWORD length = GetPrivateProfileString(section, key, "", text, sizeof text, kExplorerProfile);
    std::string_view value(text, length);
    // Skips leading blanks and one sign, then needs a digit: " -12" passes, while "", "abc" and a
    // lone "-" give nothing; the full text, sign included, then goes to ProfileInteger.
    while (!value.empty() && std::isspace(static_cast<unsigned char>(value.front())))
        value.remove_prefix(1);
    if (!value.empty() && (value.front() == '-' || value.front() == '+'))
        value.remove_prefix(1);
    if (value.empty() || !std::isdigit(static_cast<unsigned char>(value.front())))
        return std::nullopt;
    return win32::ProfileInteger(text);
}

int ReadExplorerNumber(const char* section, const char* key, int fallback)
{
    return ReadExplorerNumber(section, key).value_or(fallback);
}

void WriteExplorerNumber(const char* section, const char* key, int value)
{
    WritePrivateProfileString(section, key, std::to_string(value).c_str(), kExplorerProfile);
}

CSize ReadPaneSize(const char* section, CSize defaults)
{
    const int x = ReadExplorerNumber(section, "x", defaults.cx);
    const int y = ReadExplorerNumber(section, "y", defaults.cy);
    // The fallback above only covers a missing key; a stored negative number such as -5 also gives
    // the default here.
    return CSize(x >= 0 ? x : defaults.cx, y >= 0 ? y : defaults.cy);
}

void WritePaneSize(const char* section, CWnd& pane)
{
    if (g_storedSizesKept > 0)
        return;
    CRect rect;
    pane.GetWindowRect(&rect);
    // A splitter draws its border inside a pane's cell, and takes the cell's size back at the
    // next start: that size is written, so a pane comes back as large as it went.
    if (dynamic_cast<CSplitterWnd*>(pane.GetParent()) != nullptr)
        rect.InflateRect(CSplitterWnd::kPaneBorder, CSplitterWnd::kPaneBorder);
    WriteExplorerNumber(section, "x", rect.Width());
    WriteExplorerNumber(section, "y", rect.Height());
}

StoredPaneSizesKept::StoredPaneSizesKept()
{
    ++g_storedSizesKept;
}

StoredPaneSizesKept::~StoredPaneSizesKept()
{
    --g_storedSizesKept;
}

} // namespace korrel
