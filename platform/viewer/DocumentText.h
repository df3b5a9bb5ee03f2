#pragma once
// The text of the documents the viewer shows: plain text and source code as they are, RTF with its
// control words and hidden groups taken out, HTML with its tags taken out and entities decoded.
// Results are UTF-8 with "\n" line ends. Only the start of a document is converted (a page never
// shows more), so hostile or huge inputs cost bounded time and memory.

#include "platform/core/TextEncoding.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace viewer {

enum class DocumentKind { PlainText,
    SourceCode,
    Rtf,
    Html };

// The kind for a path's extension (the part from its last dot, compared without regard to case);
// nothing for types the viewer cannot show.
std::optional<DocumentKind> KindOfPath(std::string_view path);
// The extensions the viewer shows, with their dots, lower case.
std::span<const std::string_view> ViewableExtensions();

// At most this many bytes of text come out of a conversion.
inline constexpr std::size_t kMaxDocumentText = 256 * 1024;

std::string TextFromPlain(std::span<const std::uint8_t> bytes);
std::string TextFromRtf(std::span<const std::uint8_t> bytes);
std::string TextFromHtml(std::span<const std::uint8_t> bytes);
std::string TextOfDocument(DocumentKind kind, std::span<const std::uint8_t> bytes);

using tarvik::AppendUtf8;

} // namespace viewer
