#pragma once
// The file viewer: shows the first page of a text-like document (plain text, source code, RTF and
// HTML as text) on a white page with a black border line, sized to the rectangle it is given.
//
// The viewer reads the whole of what it shows when the file is viewed and closes it at once, so
// it never holds a user's file open: viewing another file (or an empty one) lets go of the last.
// Font commands are the viewer frame's WM_COMMAND ids: 210 chooses the font, 211 grows it and
// 212 shrinks it.

#include "platform/gdi/Gdi.h"
#include "platform/viewer/DocumentText.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace viewer {

inline constexpr int kCommandChooseFont = 210;
inline constexpr int kCommandGrowFont = 211;
inline constexpr int kCommandShrinkFont = 212;

struct PageFont {
    std::string face; // a face name the drawing layer knows ("Arial", "Courier New", ...)
    int points { 10 };

    bool operator==(const PageFont&) const = default;
};

// Asked by the choose-font command with the font in use; nothing keeps it.
using FontChooser = std::function<std::optional<PageFont>(const PageFont& current)>;

// The colours of the page, for callers that look for its border.
inline constexpr COLORREF kDeskColour = RGB(128, 128, 128);
inline constexpr COLORREF kPageColour = RGB(255, 255, 255);
inline constexpr COLORREF kBorderColour = RGB(0, 0, 0);
inline constexpr COLORREF kShadowColour = RGB(64, 64, 64);

// Where the page lies in a rectangle of the given size (its border line included).
RECT PageRectFor(int width, int height);

class FileViewer {
public:
    FileViewer() = default;

    // Shows the file (a Windows path through the drive table) at the rectangle: 0 when shown,
    // 1 when it cannot be (missing, unreadable, or of a type this viewer does not show); then
    // what was shown before stays.
    int View(std::string_view path, const RECT& rect);
    // The page follows a new rectangle.
    void Move(const RECT& rect) { m_rect = rect; }
    // An empty page; nothing of the last document is kept.
    void Clear();

    // The font commands (210, 211, 212); FALSE for any other id.
    BOOL Command(int id);
    // Without a chooser, choosing the font steps through Arial, Times New Roman and Courier New.
    void SetFontChooser(FontChooser chooser) { m_chooser = std::move(chooser); }
    PageFont CurrentFont() const;

    bool HasDocument() const { return m_kind.has_value(); }
    const std::string& Path() const { return m_path; }
    const std::string& Text() const { return m_text; }
    const RECT& Rect() const { return m_rect; }

    // Paints the page at the rectangle into a device context (its coordinates).
    BOOL Paint(HDC dc) const;
    // A 32-bit bitmap of the page at the rectangle's size; null for an empty rectangle.
    HBITMAP RenderPage() const;

private:
    std::optional<DocumentKind> m_kind;
    std::string m_path;
    std::string m_text;
    RECT m_rect { 0, 0, 0, 0 };
    std::string m_faceOverride; // empty: the face for the document's kind
    int m_sizeStep { -1 }; // index into the point sizes; -1: the default size
    FontChooser m_chooser;
};

// Paints a page of text into a rectangle of a context with the given font.
void PaintPage(HDC dc, const RECT& rect, std::string_view text, const PageFont& font);

} // namespace viewer
