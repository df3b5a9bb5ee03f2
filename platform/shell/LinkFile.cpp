/*
 * Turns the bytes of a ".lnk" file and the text of a ".url" file into plain values, with every
 * string as UTF-8. ParseLinkFile walks the binary layout in order (header, optional item-id list,
 * link information, counted strings), reading each field through a bounds-checked Reader and
 * handing the link information to ReadLinkInfo over its own sub-span. Any read that does not fit
 * stops the parse and leaves its reason in the caller's error text. LinkTargetPath then picks a
 * usable target from the parsed parts.
 */
#include "platform/shell/LinkFile.h"

#include "platform/core/TextEncoding.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace shell {
namespace {

// The shell-link class id as it is stored: {00021401-0000-0000-C000-000000000046}.
constexpr std::array<std::uint8_t, 16> kLinkClassId {
    0x01,
    0x14,
    0x02,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0xC0,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x46,
};

std::string FromSingleByte(std::span<const std::uint8_t> bytes)
{
    // Each byte maps to one code point, so a byte such as 0x80 becomes a multi-byte UTF-8
    // sequence.
    std::string out;
    for (std::uint8_t b : bytes)
        tarvik::AppendUtf8(out, tarvik::FromWindows1252(b));
    return out;
}

std::string FromUtf16(std::span<const std::uint8_t> bytes)
{
    std::string out;
    // Stepping two bytes at a time, a trailing odd byte is dropped.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t unit = static_cast<char32_t>(bytes[i] | bytes[i + 1] << 8);
        // A high surrogate joins the next unit only when a low surrogate follows. For example,
        // D83D then DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. An unpaired surrogate is
        // passed through alone.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
            const char32_t low = static_cast<char32_t>(bytes[i + 2] | bytes[i + 3] << 8);
            if (low >= 0xDC00 && low < 0xE000) {
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        tarvik::AppendUtf8(out, unit);
    }
    return out;
}

// Bounds-checked little-endian reads within one span.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes)
        : m_bytes(bytes)
    {
    }

    bool Has(std::size_t offset, std::size_t count) const
    {
        // Comparing against size minus offset, rather than adding offset and count, keeps a huge
        // offset from wrapping past the check.
        return offset <= m_bytes.size() && count <= m_bytes.size() - offset;
    }
    std::optional<std::uint32_t> U32(std::size_t offset) const
    {
        if (!Has(offset, 4))
            return std::nullopt;
        // Little-endian: bytes 4C 00 00 00 read as 0x4C.
        return static_cast<std::uint32_t>(m_bytes[offset] | m_bytes[offset + 1] << 8 | m_bytes[offset + 2] << 16)
            | static_cast<std::uint32_t>(m_bytes[offset + 3]) << 24;
    }
    std::optional<std::uint16_t> U16(std::size_t offset) const
    {
        if (!Has(offset, 2))
            return std::nullopt;
        return static_cast<std::uint16_t>(m_bytes[offset] | m_bytes[offset + 1] << 8);
    }
    // A NUL-terminated single-byte string that ends inside the span.
    std::optional<std::string> CString(std::size_t offset) const
    {
        if (offset >= m_bytes.size())
            return std::nullopt;
        const auto begin = m_bytes.begin() + static_cast<std::ptrdiff_t>(offset);
        const auto end = std::find(begin, m_bytes.end(), 0);
        // No NUL before the end of the span counts as damage rather than a string cut short.
        if (end == m_bytes.end())
            return std::nullopt;
        return FromSingleByte({ begin, end });
    }
    // A NUL-terminated UTF-16 string that ends inside the span.
    std::optional<std::string> WString(std::size_t offset) const
    {
        // The scan stays on two-byte steps from `offset`, so a terminator has to sit on that
        // alignment.
        for (std::size_t at = offset; Has(at, 2); at += 2) {
            if (m_bytes[at] == 0 && m_bytes[at + 1] == 0)
                return FromUtf16(m_bytes.subspan(offset, at - offset));
        }
        return std::nullopt;
    }
    std::span<const std::uint8_t> Sub(std::size_t offset, std::size_t count) const { return m_bytes.subspan(offset, count); }
    std::size_t Size() const { return m_bytes.size(); }

private:
    std::span<const std::uint8_t> m_bytes;
};

bool Fail(std::string* error, const char* reason)
{
    if (error)
        *error = reason;
    return false;
}

std::string JoinPath(std::string base, std::string_view suffix)
{
    // Adds one separator only when neither side already has one. For example, "C:\Dir" and "a.txt"
    // give "C:\Dir\a.txt", while "C:\" and "a.txt" give "C:\a.txt". An empty side adds nothing.
    if (!base.empty() && !suffix.empty() && base.back() != '\\' && suffix.front() != '\\')
        base += '\\';
    base += suffix;
    return base;
}

bool HasControlCharacters(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// The link-information structure: the local base path with its suffix, or a network path.
bool ReadLinkInfo(const Reader& info, LinkData& link, std::string* error)
{
    const auto headerSize = info.U32(4);
    const auto flags = info.U32(8);
    const auto localOffset = info.U32(0x10);
    const auto networkOffset = info.U32(0x14);
    const auto suffixOffset = info.U32(0x18);
    // Offsets here are relative to the link-information structure itself. A header under 0x1C
    // bytes cannot hold the five fields read above.
    if (!headerSize || !flags || !localOffset || !networkOffset || !suffixOffset || *headerSize < 0x1C
        || *headerSize > info.Size())
        return Fail(error, "link information header damaged");
    // Strings lie after the header; an offset into the header is damage.
    const auto outsideHeader = [&](std::uint32_t offset) { return offset == 0 || offset >= *headerSize; };
    if (!outsideHeader(*localOffset) || !outsideHeader(*networkOffset) || !outsideHeader(*suffixOffset))
        return Fail(error, "link information offset inside its header");
    // Only a header of at least 0x24 bytes holds the two Unicode offsets at 0x1C and 0x20.
    const bool unicodeOffsets = *headerSize >= 0x24;
    std::optional<std::string> suffix;
    if (unicodeOffsets) {
        const auto suffixUnicode = info.U32(0x20);
        const auto baseUnicode = info.U32(0x1C);
        if (!suffixUnicode || !baseUnicode || !outsideHeader(*suffixUnicode) || !outsideHeader(*baseUnicode))
            return Fail(error, "link information header damaged");
        // A Unicode suffix wins. When it is absent, or has no terminator, the single-byte one is
        // read, and a zero single-byte offset means an empty suffix.
        if (*suffixUnicode)
            suffix = info.WString(*suffixUnicode);
    }
    if (!suffix)
        suffix = *suffixOffset ? info.CString(*suffixOffset) : std::string();
    if (!suffix)
        return Fail(error, "common path suffix runs past the link information");

    // When both flags are set, the local path is used and the network path is never read.
    if (*flags & kVolumeIdAndLocalBasePath) {
        std::optional<std::string> base;
        if (unicodeOffsets) {
            const auto baseUnicode = info.U32(0x1C);
            if (baseUnicode && *baseUnicode)
                base = info.WString(*baseUnicode);
        }
        if (!base)
            base = info.CString(*localOffset);
        if (!base)
            return Fail(error, "local base path runs past the link information");
        link.basePath = JoinPath(*base, *suffix);
    } else if (*flags & kCommonNetworkRelativeLinkAndPathSuffix) {
        // The network structure starts with its own size, and the name offset at 8 is relative to
        // that structure, not to the link information.
        const auto size = info.U32(*networkOffset);
        if (!size || *size < 0x14 || !info.Has(*networkOffset, *size))
            return Fail(error, "network link damaged");
        const Reader network(info.Sub(*networkOffset, *size));
        const auto nameOffset = network.U32(8);
        const auto name = nameOffset ? network.CString(*nameOffset) : std::nullopt;
        if (!name)
            return Fail(error, "network name runs past its structure");
        link.basePath = JoinPath(*name, *suffix);
    }
    // Neither flag leaves the base path empty, which passes this check.
    if (HasControlCharacters(link.basePath))
        return Fail(error, "target path holds control characters");
    return true;
}

} // namespace

std::optional<LinkData> ParseLinkFile(std::span<const std::uint8_t> bytes, std::string* error)
{
    if (bytes.size() > kMaxLinkFileSize) {
        Fail(error, "too large for a shortcut");
        return std::nullopt;
    }
    const Reader file(bytes);
    // The header checks run before any dereference below, so the fixed-offset reads at 0x14 to
    // 0x3C always find their bytes.
    if (file.U32(0) != kLinkHeaderSize || !file.Has(0, kLinkHeaderSize)
        || !std::equal(kLinkClassId.begin(), kLinkClassId.end(), bytes.begin() + 4)) {
        Fail(error, "not a shortcut file");
        return std::nullopt;
    }
    LinkData link;
    link.flags = *file.U32(0x14);
    link.fileAttributes = *file.U32(0x18);
    link.fileSize = *file.U32(0x34);
    link.iconIndex = static_cast<std::int32_t>(*file.U32(0x38));
    link.showCommand = *file.U32(0x3C);
    std::size_t at = kLinkHeaderSize;

    if (link.flags & kHasLinkTargetIdList) {
        const auto size = file.U16(at);
        if (!size || !file.Has(at + 2, *size)) {
            Fail(error, "item-id list runs past the end");
            return std::nullopt;
        }
        // The item-id list is skipped, not decoded. Its size counts the bytes after its two-byte
        // length.
        at += 2 + *size;
    }
    if (link.flags & kHasLinkInfo) {
        const auto size = file.U32(at);
        if (!size || *size < 0x1C || !file.Has(at, *size)) {
            Fail(error, "link information runs past the end");
            return std::nullopt;
        }
        LinkData fromInfo;
        // The link information is still checked when kForceNoLinkInfo is set, so damaged
        // information fails the parse even though its path is then ignored.
        if (!ReadLinkInfo(Reader(file.Sub(at, *size)), fromInfo, error))
            return std::nullopt;
        if (!(link.flags & kForceNoLinkInfo))
            link.basePath = std::move(fromInfo.basePath);
        at += *size;
    }
    const std::size_t unitSize = (link.flags & kIsUnicode) ? 2 : 1;
    // The strings follow one another in this fixed order, each present only when its flag is set.
    const std::pair<std::uint32_t, std::string*> strings[] {
        { kHasName, &link.name },
        { kHasRelativePath, &link.relativePath },
        { kHasWorkingDir, &link.workingFolder },
        { kHasArguments, &link.arguments },
        { kHasIconLocation, &link.iconLocation },
    };
    for (const auto& [flag, out] : strings) {
        if (!(link.flags & flag))
            continue;
        const auto count = file.U16(at);
        // The count is in characters, not bytes. For example, a Unicode count of 5 covers 10
        // bytes, and `at` moves on by 12.
        if (!count || !file.Has(at + 2, std::size_t { *count } * unitSize)) {
            Fail(error, "string data runs past the end");
            return std::nullopt;
        }
        const auto text = file.Sub(at + 2, std::size_t { *count } * unitSize);
        *out = unitSize == 2 ? FromUtf16(text) : FromSingleByte(text);
        at += 2 + text.size();
    }
    // Only these two paths are checked here. The description, arguments and icon location may hold
    // any characters.
    if (HasControlCharacters(link.relativePath) || HasControlCharacters(link.workingFolder)) {
        Fail(error, "path holds control characters");
        return std::nullopt;
    }
    return link;
}

std::optional<std::string> ParseInternetShortcut(std::string_view text)
{
    bool inSection = false;
    while (!text.empty()) {
        // CR and LF each end a line, so CRLF leaves an empty line between, which is skipped.
        const auto end = text.find_first_of("\r\n");
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        if (line.starts_with('[')) {
            const auto close = line.find(']');
            // A section line without ']' gives an empty name, which leaves the section.
            const std::string_view name = line.substr(1, close == std::string_view::npos ? 0 : close - 1);
            // The section name matches case-insensitively and must be exactly 16 characters, so
            // "[InternetShortcut ]" does not match.
            inSection = name.size() == 16
                && std::equal(name.begin(), name.end(), "internetshortcut",
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
            continue;
        }
        // Four characters is the length of "URL=", the shortest line that could carry the key.
        if (!inSection || line.size() < 4)
            continue;
        const auto equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        std::string_view key = line.substr(0, equals);
        while (!key.empty() && (key.back() == ' ' || key.back() == '\t'))
            key.remove_suffix(1);
        // The first URL key in the section decides the result. An empty or control-laden value
        // returns nothing rather than letting a later line be tried.
        if (key.size() == 3 && std::tolower(static_cast<unsigned char>(key[0])) == 'u'
            && std::tolower(static_cast<unsigned char>(key[1])) == 'r' && std::tolower(static_cast<unsigned char>(key[2])) == 'l') {
            std::string_view value = line.substr(equals + 1);
            while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
                value.remove_prefix(1);
            if (value.empty() || HasControlCharacters(value))
                return std::nullopt;
            return std::string(value);
        }
    }
    return std::nullopt;
}

std::string LinkTargetPath(const LinkData& link, std::string_view linkPath)
{
    if (!link.basePath.empty())
        return link.basePath;
    // For example, link "C:\Links\a.lnk" with relative path "..\b.txt" gives "C:\Links\..\b.txt".
    // The ".." is not folded away.
    if (link.relativePath.empty())
        return {};
    const auto slash = linkPath.find_last_of("\\/");
    const std::string_view folder = slash == std::string_view::npos ? std::string_view() : linkPath.substr(0, slash);
    // A link path with no separator, or with its only separator at the start, leaves the relative
    // path as it is.
    if (folder.empty())
        return link.relativePath;
    return JoinPath(std::string(folder), link.relativePath);
}

} // namespace shell
