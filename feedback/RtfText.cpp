#include "feedback/RtfText.h"

#include "platform/richedit/RtfText.h"

namespace feedback {

namespace {

// The header every run starts with: code page 1252, one fallback character per \uN, one font.
constexpr std::string_view kRtfRunHeader = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1"
                                           "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}"
                                           "\\pard\\plain\\f0\\fs20";

} // namespace

void AppendRtfText(std::string& out, std::string_view text)
{
    richedit::AppendRtfText(out, text);
}

void AppendRtfRun(std::string& out, std::string_view text, const CHARFORMAT& format)
{
    out += kRtfRunHeader;
    // Only the attributes the mask names apply; the editor default has none of them.
    const DWORD on = format.dwMask & format.dwEffects;
    if (on & CFE_BOLD)
        out += "\\b";
    if (on & CFE_ITALIC)
        out += "\\i";
    if (on & CFE_UNDERLINE)
        out += "\\ul";
    out += ' ';
    AppendRtfText(out, text);
}

} // namespace feedback
