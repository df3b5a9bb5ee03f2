/*
 * Reads the start of a file, converts it to text by its kind, and paints it as a page with a
 * border and shadow on a desk background. View fills m_text, m_kind, m_path and m_rect; Paint
 * draws into a given DC, and RenderPage draws into a new 32-bit bitmap, both through PaintPage
 * using CurrentFont. Command changes m_sizeStep and m_faceOverride, which take effect on the next
 * paint. Clear drops the text but keeps the rectangle and font choices.
 */
#include "platform/viewer/FileViewer.h"

#include "platform/win32/Errors.h"
#include "platform/win32/Paths.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <vector>

namespace viewer {
namespace {

// m_sizeStep indexes this list; a negative step means kDefaultSizeStep.
constexpr std::array kPointSizes { 6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 36, 48 };
constexpr int kDefaultSizeStep = 4; // 10 points
// Cycled by the choose-font command when no chooser is set.
constexpr std::array<std::string_view, 3> kFaces { "Arial", "Times New Roman", "Courier New" };

// More than a page ever needs; a bigger file is read only this far.
constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;

std::string_view FaceFor(DocumentKind kind)
{
    // RTF and HTML get a proportional face; plain text and source code get a fixed-width one.
    return kind == DocumentKind::Rtf || kind == DocumentKind::Html ? "Arial" : "Courier New";
}

// Maps the path through win32::HostPathOf and reads at most kMaxFileBytes. On failure it returns
// nothing and, where set here, the last error explains why.
std::optional<std::vector<std::uint8_t>> ReadStart(std::string_view path)
{
    const auto host = win32::HostPathOf(path);
    if (!host)
        return std::nullopt;
    std::error_code error;
    // Only regular files: reading a pipe or a device could block or never end.
    if (!std::filesystem::is_regular_file(*host, error)) {
        // Missing files and directories both report ERROR_FILE_NOT_FOUND.
        SetLastError(ERROR_FILE_NOT_FOUND);
        return std::nullopt;
    }
    std::ifstream in(*host, std::ios::binary);
    if (!in) {
        SetLastError(ERROR_ACCESS_DENIED);
        return std::nullopt;
    }
    // Sized by the file: a buffer of the limit, zeroed for every small document, cost more than
    // reading it.
    const std::uintmax_t size = std::filesystem::file_size(*host, error);
    // When the size cannot be read, the buffer starts at the limit and the resize below shrinks it
    // to what was read.
    std::vector<std::uint8_t> bytes(error ? kMaxFileBytes : std::size_t(std::min<std::uintmax_t>(size, kMaxFileBytes)));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (in.bad())
        return std::nullopt;
    // Hitting the end of the file sets eof and fail but not bad, so a short read is kept and
    // trimmed to gcount.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

int Inset(int length, int divisor, int low, int high)
{
    // For example, a 640-pixel side divided by 32 gives 20, which is clamped to 12.
    return std::clamp(length / divisor, low, high);
}

} // namespace

RECT PageRectFor(int width, int height)
{
    // For a 400×200 area, the margin is 200 / 32 = 6, giving the page {6, 6, 394, 194}. An area
    // only 3 pixels wide has its 2-pixel margin cross over, so the whole area is used instead.
    const int margin = Inset(std::min(width, height), 32, 2, 12);
    RECT page { margin, margin, width - margin, height - margin };
    if (page.right <= page.left || page.bottom <= page.top)
        page = { 0, 0, std::max(width, 0), std::max(height, 0) };
    return page;
}

void PaintPage(HDC dc, const RECT& rect, std::string_view text, const PageFont& font)
{
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0)
        return;
    // Saving the DC lets RestoreDC undo both clip rectangles and all drawing settings at the end.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);

    HBRUSH desk = CreateSolidBrush(kDeskColour);
    FillRect(dc, &rect, desk);
    DeleteObject(desk);

    RECT page = PageRectFor(width, height);
    OffsetRect(&page, rect.left, rect.top);
    // The shadow is at most 2 pixels and never wider than the gap to the right edge. Both strips
    // are offset by the shadow width, so they meet at the corner.
    const int shadow = std::min(2, (rect.right - page.right));
    if (shadow > 0) {
        HBRUSH shade = CreateSolidBrush(kShadowColour);
        RECT right { page.right, page.top + shadow, page.right + shadow, page.bottom + shadow };
        RECT bottom { page.left + shadow, page.bottom, page.right + shadow, page.bottom + shadow };
        FillRect(dc, &right, shade);
        FillRect(dc, &bottom, shade);
        DeleteObject(shade);
    }
    HBRUSH paper = CreateSolidBrush(kPageColour);
    FillRect(dc, &page, paper);
    DeleteObject(paper);
    HBRUSH border = CreateSolidBrush(kBorderColour);
    FrameRect(dc, &page, border);
    DeleteObject(border);

    // A 388×188 page gets a padding of 188 / 14 = 13 pixels.
    const int padding = Inset(std::min(page.right - page.left, page.bottom - page.top), 14, 2, 48);
    RECT area { page.left + padding, page.top + padding, page.right - padding, page.bottom - padding };
    if (area.right > area.left && area.bottom > area.top && !text.empty()) {
        IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
        // A negative height asks for character height in pixels at 96 DPI: 10 points gives
        // -MulDiv(10, 96, 72) = -13.
        HFONT hfont = CreateFontA(-MulDiv(font.points, 96, 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET,
            OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, font.face.c_str());
        HGDIOBJ oldFont = SelectObject(dc, hfont);
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkMode(dc, TRANSPARENT);
        TEXTMETRICA metrics {};
        GetTextMetricsA(dc, &metrics);
        const int lineHeight = std::max<int>(1, metrics.tmHeight);
        // A paragraph never shows more characters than the area holds, so long lines cost little.
        const std::size_t maxShown = static_cast<std::size_t>(area.right - area.left + 1)
            * static_cast<std::size_t>((area.bottom - area.top) / lineHeight + 2);
        int y = area.top;
        std::size_t start = 0;
        // The <= test lets a text ending in "\n" take one more empty line; drawing stops once y
        // reaches the bottom.
        while (start <= text.size() && y < area.bottom) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos)
                end = text.size();
            const std::string_view line = text.substr(start, std::min(end - start, maxShown));
            if (line.empty()) {
                y += lineHeight;
            } else {
                RECT box { area.left, y, area.right, area.bottom };
                // DrawTextA returns the height of the wrapped paragraph, and y advances by that,
                // or by at least one line.
                const int drawn = DrawTextA(dc, line.data(), static_cast<int>(line.size()), &box,
                    DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
                y += std::max(drawn, lineHeight);
            }
            start = end + 1;
        }
        // The font is deselected before it is deleted, so the DC never holds a deleted object.
        SelectObject(dc, oldFont);
        DeleteObject(hfont);
    }
    RestoreDC(dc, saved);
}

// Returns 0 on success and 1 on failure, with the last error set. Members change only after a
// successful read, so a failed View leaves the previous document shown.
int FileViewer::View(std::string_view path, const RECT& rect)
{
    const auto kind = KindOfPath(path);
    if (!kind) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return 1;
    }
    auto bytes = ReadStart(path);
    if (!bytes)
        return 1;
    m_text = TextOfDocument(*kind, *bytes);
    m_kind = kind;
    m_path = std::string(path);
    m_rect = rect;
    return 0;
}

void FileViewer::Clear()
{
    m_kind.reset();
    m_path.clear();
    m_text.clear();
    // Shrinking releases the buffer of a large document instead of keeping it while nothing is
    // shown.
    m_text.shrink_to_fit();
}

PageFont FileViewer::CurrentFont() const
{
    PageFont font;
    // A chosen face takes precedence; otherwise the kind decides, and with no document the
    // plain-text face is used.
    font.face = !m_faceOverride.empty() ? m_faceOverride : std::string(FaceFor(m_kind.value_or(DocumentKind::PlainText)));
    font.points = kPointSizes[static_cast<std::size_t>(m_sizeStep < 0 ? kDefaultSizeStep : m_sizeStep)];
    return font;
}

// Returns TRUE for the three font commands and FALSE for any other id, which this viewer does not
// handle.
BOOL FileViewer::Command(int id)
{
    const int step = m_sizeStep < 0 ? kDefaultSizeStep : m_sizeStep;
    switch (id) {
    case kCommandGrowFont:
        // Steps are clamped to 0..14, so growing at 48 points stays at 48.
        m_sizeStep = std::min(step + 1, static_cast<int>(kPointSizes.size()) - 1);
        return TRUE;
    case kCommandShrinkFont:
        m_sizeStep = std::max(step - 1, 0);
        return TRUE;
    case kCommandChooseFont: {
        const PageFont current = CurrentFont();
        if (m_chooser) {
            const auto chosen = m_chooser(current);
            // A cancelled chooser or an empty face changes nothing.
            if (!chosen || chosen->face.empty())
                return TRUE; // cancelled
            m_faceOverride = chosen->face;
            // The nearest size the viewer steps through.
            const auto nearest = std::min_element(kPointSizes.begin(), kPointSizes.end(),
                [&](int a, int b) { return std::abs(a - chosen->points) < std::abs(b - chosen->points); });
            m_sizeStep = static_cast<int>(nearest - kPointSizes.begin());
            return TRUE;
        }
        const auto at = std::find(kFaces.begin(), kFaces.end(), current.face);
        // Without a chooser, the faces cycle Arial, Times New Roman, Courier New and back; a face
        // not in the list goes to Arial.
        const std::size_t next = at == kFaces.end() ? 0 : static_cast<std::size_t>(at - kFaces.begin() + 1) % kFaces.size();
        m_faceOverride = std::string(kFaces[next]);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

BOOL FileViewer::Paint(HDC dc) const
{
    if (!dc)
        return FALSE;
    PaintPage(dc, m_rect, m_text, CurrentFont());
    return TRUE;
}

HBITMAP FileViewer::RenderPage() const
{
    // The bitmap is the size of m_rect, and the page is drawn at its origin.
    const int width = m_rect.right - m_rect.left;
    const int height = m_rect.bottom - m_rect.top;
    if (width <= 0 || height <= 0)
        return nullptr;
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes the DIB top-down, so row 0 is the top of the page.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap)
        return nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) {
        DeleteObject(bitmap);
        return nullptr;
    }
    HGDIOBJ old = SelectObject(dc, bitmap);
    PaintPage(dc, RECT { 0, 0, width, height }, m_text, CurrentFont());
    // The bitmap is deselected before the DC is deleted so it survives; the caller owns the
    // returned bitmap and must delete it.
    SelectObject(dc, old);
    DeleteDC(dc);
    return bitmap;
}

} // namespace viewer
