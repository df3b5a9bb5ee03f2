/*
 * Maps a logical font's face name and style to an installed font file through a fixed family
 * table, opens it with FreeType sized so its cell or em matches the requested height, and shares
 * the resulting FontFace objects through a cache keyed by file, height, antialiasing and boldness.
 * Glyphs are rendered on first request and kept in the face: code points below 256 in a direct
 * array, the rest in a map. A character the face lacks is taken from a per-style list of fallback
 * faces: the named fallback files first, then every face file found under the system font root,
 * each opened lazily and kept for the process. One mutex serialises the FreeType library, the face
 * cache and the fallback lists. UTF-8 decoding helpers read stray bytes as Windows-1252, and
 * ByteLengthOf steps through bytes exactly as DecodeText does, so a character count maps back to a
 * byte count.
 */
#include "platform/gdi/FontFace.h"
#include "platform/gdi/Gdi.h"
#include "platform/core/TextEncoding.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_OUTLINE_H

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <deque>
#include <map>
#include <mutex>
#include <tuple>

namespace gdi {
namespace {

// How many of the faces made last are kept alive.
constexpr std::size_t kKeptFaces = 32;

// The names list ends at its first nullptr, so it holds at most seven names. The files are indexed
// by style, bold adding 1 and italic adding 2.
struct Family {
    const char* names[8]; // lower-case face names that map here
    const char* files[4]; // regular, bold, italic, bold italic
};

// Metric-compatible stand-ins for the faces the programs ask for.
constexpr Family kFamilies[] = {
    { { "arial", "helvetica", "ms sans serif", "ms shell dlg", "tahoma", "verdana", "system", nullptr },
        { "LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf", "LiberationSans-Italic.ttf",
            "LiberationSans-BoldItalic.ttf" } },
    { { "times new roman", "times", "ms serif", "georgia", nullptr },
        { "LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf", "LiberationSerif-Italic.ttf",
            "LiberationSerif-BoldItalic.ttf" } },
    { { "courier new", "courier", "fixedsys", "terminal", "lucida console", nullptr },
        { "LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf", "LiberationMono-Italic.ttf",
            "LiberationMono-BoldItalic.ttf" } },
    { { "symbol", "wingdings", "marlett", nullptr },
        { "DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf" } },
};

// Where the faces for characters the chosen face lacks come from, in this order: a face of the same
// style with many scripts, then faces for Chinese, Japanese and Korean, then one with emoji and
// symbols. Every other face installed follows them.
constexpr const char* kFallbackFiles[][4] = {
    { "DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf" },
    { "DroidSansFallbackFull.ttf", nullptr, nullptr, nullptr },
    { "Symbola_hint.ttf", nullptr, nullptr, nullptr },
};

// The folder holding every installed face, searched for characters the named ones lack.
constexpr const char* kSystemFontRoot = "/usr/share/fonts";

// Rebuilt on each call. The folder from the environment comes first, so a file placed there
// shadows the same name in the system folders.
std::vector<std::filesystem::path> FontFolders()
{
    std::vector<std::filesystem::path> folders;
    if (const char* own = std::getenv("TARVIK_FONT_DIR"))
        folders.emplace_back(own);
    for (const char* folder : { "/usr/share/fonts/truetype/liberation2", "/usr/share/fonts/truetype/liberation",
             "/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype/droid",
             "/usr/share/fonts/truetype/ancient-scripts", "/usr/share/fonts/TTF", "/usr/share/fonts/liberation" })
        folders.emplace_back(folder);
    return folders;
}

// The first folder holding the file as a regular file wins. The error_code overload keeps a
// missing folder from throwing. The result is empty when no folder has the file.
std::string Find(const char* file)
{
    for (const auto& folder : FontFolders()) {
        std::error_code ec;
        const auto path = folder / file;
        if (std::filesystem::is_regular_file(path, ec))
            return path.string();
    }
    return {};
}

// Lowers byte by byte; the cast to unsigned char keeps bytes at 0x80 and above out of tolower's
// undefined negative range.
std::string Lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Initialised once, thread-safely, as a function-local static. It is null if initialisation
// failed, and callers check for that before use. It is never released.
FT_Library Library()
{
    static FT_Library library = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0)
            return static_cast<FT_Library>(nullptr);
        return made;
    }();
    return library;
}

std::mutex& FaceLock()
{
    static std::mutex lock;
    return lock;
}

// Length of the valid UTF-8 sequence at the start of s, or 0.
std::size_t Utf8Length(std::string_view s, char32_t& out)
{
    // s must not be empty, since s[0] is read before any size check. For example, the bytes C3 A9
    // give n = 2 and cp = (0x03 << 6) | 0x29 = 0xE9. A continuation byte (0x80 to 0xBF) or a byte
    // of 0xF8 or above as the lead gives 0.
    const auto b0 = static_cast<unsigned char>(s[0]);
    std::size_t n = b0 < 0x80 ? 1 : (b0 & 0xE0) == 0xC0 ? 2
        : (b0 & 0xF0) == 0xE0                           ? 3
        : (b0 & 0xF8) == 0xF0                           ? 4
                                                        : 0;
    // A sequence cut off by the end of the text counts as invalid rather than being read past the
    // end.
    if (n == 0 || n > s.size())
        return 0;
    char32_t cp = n == 1 ? b0 : n == 2 ? (b0 & 0x1F)
        : n == 3                       ? (b0 & 0x0F)
                                       : (b0 & 0x07);
    for (std::size_t i = 1; i < n; ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if ((b & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms and surrogates are not valid.
    if ((n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF))
        || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    out = cp;
    return n;
}

} // namespace

// Each step consumes at least one byte, so reserving text.size() code points is an upper bound. A
// byte that does not start a valid sequence becomes exactly one code point through the
// Windows-1252 table. For example, "caf\xE9" ends with a lead byte that wants three bytes when
// only one is left, so that byte is decoded alone.
std::u32string DecodeText(std::string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    while (!text.empty()) {
        char32_t cp = 0;
        std::size_t n = Utf8Length(text, cp);
        if (n == 0) {
            const auto b = static_cast<unsigned char>(text[0]);
            cp = tarvik::FromWindows1252(b);
            n = 1;
        }
        out.push_back(cp);
        text.remove_prefix(n);
    }
    return out;
}

// Uses the same step sizes as DecodeText: valid sequences advance by their length and invalid
// bytes by one. The loop also stops at the end of the text, so the result never exceeds
// text.size(). For example, "a\xC3\xA9b" with characters = 2 gives 1 + 2 = 3 bytes.
std::size_t ByteLengthOf(std::string_view text, std::size_t characters)
{
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < characters && bytes < text.size(); ++i) {
        char32_t cp = 0;
        const std::size_t n = Utf8Length(text.substr(bytes), cp);
        bytes += n == 0 ? 1 : n;
    }
    return bytes;
}

// An unknown name falls back to the first family. Styles are tried as asked, then bold alone
// (dropping italic), then regular. For italic without bold that means style 2, then 0, then 0. If
// none of the family's files is found, the regular file of any family is taken. The result is
// empty only when no listed file exists at all.
std::string FontFileFor(std::string_view faceName, bool bold, bool italic)
{
    const std::string name = Lower(faceName);
    const Family* family = &kFamilies[0];
    for (const Family& f : kFamilies)
        for (const char* const* n = f.names; *n != nullptr; ++n)
            if (name == *n)
                family = &f;
    const int style = (bold ? 1 : 0) + (italic ? 2 : 0);
    for (int s : { style, bold ? 1 : 0, 0 })
        if (std::string path = Find(family->files[s]); !path.empty())
            return path;
    // Anything at all rather than no text.
    for (const Family& f : kFamilies)
        if (std::string path = Find(f.files[0]); !path.empty())
            return path;
    return {};
}

// Owns the FreeType face and releases it when the FontFace is destroyed.
struct FontFace::Impl {
    FT_Face face { nullptr };
    ~Impl()
    {
        if (face)
            FT_Done_Face(face);
    }
};

FontFace::~FontFace() = default;

// Resolves the file outside the lock, then returns a live cached face or builds a new one. Ascent,
// descent and em size come from the face's OS/2 Windows metrics.
std::shared_ptr<FontFace> FontFace::For(const LogFont& font)
{
    // A weight of FW_SEMIBOLD or more counts as bold.
    const bool bold = font.weight >= FW_SEMIBOLD;
    const bool italic = font.italic;
    const bool antialiased = font.quality == ANTIALIASED_QUALITY || font.quality == CLEARTYPE_QUALITY;
    const std::string file = FontFileFor(font.faceName, bold, italic);
    if (file.empty() || Library() == nullptr)
        return nullptr;
    using Key = std::tuple<std::string, LONG, bool, bool>;
    // Holds weak references, so the cache alone does not keep a face alive. An expired entry stays
    // in the map and is replaced when its key is made again.
    static std::map<Key, std::weak_ptr<FontFace>> cache;
    std::lock_guard guard(FaceLock());
    const Key key { file, font.height == 0 ? 16 : font.height, antialiased, bold };
    // operator[] inserts an empty weak_ptr for a new key; lock() then yields null, and the code
    // falls through to build the face.
    if (auto existing = cache[key].lock())
        return existing;

    auto made = std::shared_ptr<FontFace>(new FontFace());
    made->m_impl = std::make_unique<Impl>();
    if (FT_New_Face(Library(), file.c_str(), 0, &made->m_impl->face) != 0)
        return nullptr;
    FT_Face face = made->m_impl->face;
    // Uses the Windows ascent and descent from the OS/2 table when present. Otherwise it uses
    // FreeType's ascender and descender, negating the descender because it is stored as a negative
    // number.
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const double winAscent = os2 ? os2->usWinAscent : face->ascender;
    const double winDescent = os2 ? os2->usWinDescent : -face->descender;
    // Falls back to 2048 units per em when the face reports zero, so the divisions below never
    // divide by zero.
    const double units = face->units_per_EM ? face->units_per_EM : 2048;
    const LONG height = font.height == 0 ? 16 : font.height;
    // For example, with ascent 1800, descent 200 and 2000 units, height 16 gives em = 16 × 2000 /
    // 2000 = 16, ascent = round(14.4) = 14 and descent = 2.
    if (height > 0) {
        // A positive height is the cell: ascent plus descent.
        made->m_em = std::max(1, static_cast<int>(std::lround(height * units / (winAscent + winDescent))));
        made->m_ascent = static_cast<int>(std::lround(height * winAscent / (winAscent + winDescent)));
        made->m_descent = height - made->m_ascent;
    } else {
        // A negative height is the em size itself. For example, -12 with the metrics above gives
        // em 12, ascent = round(10.8) = 11 and descent = round(1.2) = 1.
        made->m_em = std::max(1, static_cast<int>(-height));
        made->m_ascent = static_cast<int>(std::lround(winAscent * made->m_em / units));
        made->m_descent = static_cast<int>(std::lround(winDescent * made->m_em / units));
    }
    // Only the em is capped at 1000 pixels; the ascent and descent already computed keep their
    // uncapped values.
    made->m_em = std::min(made->m_em, 1000);
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(made->m_em));
    made->m_antialiased = antialiased;
    made->m_family = face->family_name ? face->family_name : "";
    made->m_file = file;
    // Bold is synthesised only when the chosen file is not itself bold, for example when a bold
    // request fell back to the regular file.
    made->m_synthBold = bold && !(face->style_flags & FT_STYLE_FLAG_BOLD);
    made->m_style = (bold ? 1 : 0) + (italic ? 2 : 0);
    // Falls back to half the em when the OS/2 table is missing or its average width is not
    // positive.
    made->m_averageWidth = os2 && os2->xAvgCharWidth > 0
        ? static_cast<int>(std::lround(os2->xAvgCharWidth * made->m_em / units))
        : made->m_em / 2;
    made->m_maxWidth = static_cast<int>(std::lround(face->max_advance_width * made->m_em / units));
    cache[key] = made;
    // A program that makes a font around each drawing would otherwise open the face and render
    // its glyphs anew every time: the faces made last stay alive, their glyphs with them.
    static std::deque<std::shared_ptr<FontFace>> kept;
    // Each newly built face gets a strong reference here, and the oldest is dropped beyond
    // kKeptFaces. A face returned from the cache is not pushed again, so this holds the faces
    // built most recently rather than those used most recently.
    kept.push_back(made);
    if (kept.size() > kKeptFaces)
        kept.pop_front();
    return made;
}

namespace {

// opened becomes true after the first attempt, and face stays null if that attempt failed, so an
// unreadable file is tried only once.
struct FallbackFace {
    std::string file;
    FT_Face face { nullptr };
    bool opened { false }; // opened, or found unreadable
};

// Matches the extension case-insensitively, so ".TTF" counts too.
bool IsFaceFile(const std::filesystem::path& path)
{
    const std::string ext = Lower(path.extension().string());
    return ext == ".ttf" || ext == ".otf" || ext == ".ttc";
}

// The faces that stand in for missing characters, per style (regular, bold, italic, bold italic):
// listed once, each opened when first asked and kept for the process. Called under FaceLock.
std::vector<FallbackFace>& FallbackFaces(int style)
{
    // Each style's list is built once. Because callers hold FaceLock, building it and opening
    // faces later are serialised.
    static std::array<std::vector<FallbackFace>, 4> faces;
    static std::array<bool, 4> listed {};
    std::vector<FallbackFace>& list = faces[static_cast<std::size_t>(style)];
    if (listed[static_cast<std::size_t>(style)])
        return list;
    listed[static_cast<std::size_t>(style)] = true;
    std::vector<std::string> files;
    for (const auto& named : kFallbackFiles) {
        // A fallback entry with no file for this style uses its regular file.
        const char* wanted = named[style] != nullptr ? named[style] : named[0];
        if (std::string path = Find(wanted); !path.empty())
            files.push_back(path);
    }
    std::vector<std::string> others;
    // Scans recursively. An error stops the scan of that root silently, keeping whatever was
    // collected so far.
    std::vector<std::filesystem::path> roots { kSystemFontRoot };
    if (const char* own = std::getenv("TARVIK_FONT_DIR"))
        roots.emplace_back(own);
    for (const auto& root : roots) {
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (it->is_regular_file(ec) && IsFaceFile(it->path()))
                others.push_back(it->path().string());
    }
    // Sorting makes the order of the remaining fallback faces independent of directory order.
    // Files already named above are skipped by exact path string, so none appears twice.
    std::sort(others.begin(), others.end());
    for (std::string& path : others)
        if (std::find(files.begin(), files.end(), path) == files.end())
            files.push_back(std::move(path));
    for (std::string& path : files)
        list.push_back(FallbackFace { std::move(path) });
    return list;
}

// Renders glyph `index` of a face set to its size; false when the face cannot (a face of fixed
// bitmap sizes only, a broken outline).
bool RenderGlyph(FT_Face face, FT_UInt index, bool antialiased, FT_Pos embolden, Glyph& g)
{
    // Loads with monochrome hinting when the face is not antialiased, so the shapes match the
    // one-bit rendering below.
    const FT_Int32 load = antialiased ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO;
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | load) != 0)
        return false;
    // The strength is in 26.6 fixed point, so em × 2 gives em / 32 pixels. For example, em 16
    // gives a strength of 32, which is half a pixel.
    if (embolden != 0 && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE)
        FT_Outline_Embolden(&face->glyph->outline, embolden);
    if (FT_Render_Glyph(face->glyph, antialiased ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0)
        return false;
    const FT_GlyphSlot slot = face->glyph;
    // Rounds the 26.6 advance to the nearest pixel. For example, 600 becomes (600 + 32) >> 6 = 9.
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(slot->bitmap.width);
    g.height = static_cast<int>(slot->bitmap.rows);
    g.coverage.assign(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height), 0);
    for (int y = 0; y < g.height; ++y) {
        const unsigned char* row = slot->bitmap.buffer + static_cast<std::ptrdiff_t>(y) * slot->bitmap.pitch;
        for (int x = 0; x < g.width; ++x) {
            // A mono bitmap packs eight pixels per byte with the first pixel in the top bit; each
            // pixel is expanded to 0 or 255 so both modes fill coverage the same way.
            const std::uint8_t value = slot->bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                ? ((row[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0)
                : row[x];
            g.coverage[static_cast<std::size_t>(y) * g.width + x] = value;
        }
    }
    return true;
}

} // namespace

// Runs under FaceLock, because both the face and the fallback lists are shared with other
// FontFaces.
Glyph FontFace::Render(char32_t codePoint)
{
    Glyph g;
    std::lock_guard guard(FaceLock());
    FT_Face face = m_impl->face;
    FT_UInt index = FT_Get_Char_Index(face, codePoint);
    // For example, 0xF041 is looked up again as 0x41.
    if (index == 0 && codePoint >= 0xF020 && codePoint <= 0xF0FF)
        index = FT_Get_Char_Index(face, codePoint - 0xF000); // symbol fonts' private-use range
    // Control characters below 0x20 skip the fallback search and are drawn with the face's own
    // glyph 0.
    if (index == 0 && codePoint >= 0x20) {
        // A character the face lacks is drawn from the first installed face that has it, at the
        // same size and on the same baseline; only where none has it does the face's box show.
        for (FallbackFace& fallback : FallbackFaces(m_style)) {
            if (!fallback.opened) {
                fallback.opened = true;
                if (FT_New_Face(Library(), fallback.file.c_str(), 0, &fallback.face) != 0)
                    fallback.face = nullptr;
            }
            if (fallback.face == nullptr)
                continue;
            const FT_UInt found = FT_Get_Char_Index(fallback.face, codePoint);
            // The size is set before each use, because a fallback face is shared by FontFaces of
            // every size.
            if (found == 0 || FT_Set_Pixel_Sizes(fallback.face, 0, static_cast<FT_UInt>(m_em)) != 0)
                continue;
            // Only bold is synthesised on a fallback; italic is not.
            const bool bold = (m_style & 1) != 0 && !(fallback.face->style_flags & FT_STYLE_FLAG_BOLD);
            if (RenderGlyph(fallback.face, found, m_antialiased, bold ? m_em * 2 : 0, g))
                return g;
            // Clears any partial result that a failed render left before the next face is tried.
            g = Glyph {};
        }
    }
    // If the face cannot render, the glyph is empty, so it has zero advance and draws nothing.
    if (!RenderGlyph(face, index, m_antialiased, m_synthBold ? m_em * 2 : 0, g))
        return Glyph {};
    return g;
}

// The returned reference stays valid while the face lives. Array slots hold heap glyphs, and
// unordered_map references survive rehashing.
const Glyph& FontFace::GlyphOf(char32_t codePoint)
{
    if (codePoint < m_latin.size()) {
        auto& slot = m_latin[codePoint];
        if (!slot)
            slot = std::make_unique<Glyph>(Render(codePoint));
        return *slot;
    }
    auto it = m_others.find(codePoint);
    if (it == m_others.end())
        it = m_others.emplace(codePoint, Render(codePoint)).first;
    return it->second;
}

} // namespace gdi
