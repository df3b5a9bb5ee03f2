#pragma once
// One TrueType face at one pixel size, with its glyphs rendered once and kept; characters the face
// lacks come from other installed faces.

#include "platform/gdi/Objects.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace gdi {

struct Glyph {
    int advance { 0 }; // pixels to the next pen position
    int left { 0 }; // from the pen position to the bitmap's left column
    int top { 0 }; // from the baseline up to the bitmap's top row
    int width { 0 };
    int height { 0 };
    std::vector<std::uint8_t> coverage; // width * height, 0 to 255 (0 or 255 for aliased fonts)
};

class FontFace {
public:
    // The face for a logical font: the mapped file, the size in pixels, the style.
    static std::shared_ptr<FontFace> For(const LogFont& font);
    ~FontFace();

    const Glyph& GlyphOf(char32_t codePoint);
    int ascent() const { return m_ascent; }
    int descent() const { return m_descent; }
    int height() const { return m_ascent + m_descent; }
    int emPixels() const { return m_em; }
    int averageWidth() const { return m_averageWidth; }
    int maxWidth() const { return m_maxWidth; }
    bool antialiased() const { return m_antialiased; }
    const std::string& familyName() const { return m_family; }
    const std::string& file() const { return m_file; }

private:
    FontFace() = default;
    Glyph Render(char32_t codePoint);

    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::array<std::unique_ptr<Glyph>, 256> m_latin; // the common characters, looked up directly
    std::unordered_map<char32_t, Glyph> m_others;
    int m_ascent { 0 };
    int m_descent { 0 };
    int m_em { 0 };
    int m_averageWidth { 0 };
    int m_maxWidth { 0 };
    bool m_antialiased { false };
    bool m_synthBold { false };
    int m_style { 0 }; // 1 bold, 2 italic: the style fallback faces are chosen in
    std::string m_family;
    std::string m_file;
};

// The installed file that stands in for a face name and style; empty when none is found.
std::string FontFileFor(std::string_view faceName, bool bold, bool italic);

// Code points of a text: UTF-8, with stray bytes read as Windows-1252.
std::u32string DecodeText(std::string_view text);
// The byte length of the first `characters` code points of a text (as DecodeText reads it).
std::size_t ByteLengthOf(std::string_view text, std::size_t characters);

} // namespace gdi
