// Fuzz entry for the viewer's document converters: the same bytes as plain text, RTF and HTML.
// Each must come out bounded, with "\n" line ends only and no NUL that would cut a page short.

#include "platform/viewer/DocumentText.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    for (auto kind : { viewer::DocumentKind::PlainText, viewer::DocumentKind::Rtf, viewer::DocumentKind::Html }) {
        const std::string text = viewer::TextOfDocument(kind, bytes);
        // A conversion stops once the page's worth is reached; one character may straddle it.
        if (text.size() > viewer::kMaxDocumentText + 8)
            __builtin_trap();
        if (text.find('\r') != std::string::npos || text.find('\0') != std::string::npos)
            __builtin_trap();
    }
    return 0;
}
