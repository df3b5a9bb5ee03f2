/*
 * Fills "%1" to "%9" in a single left-to-right scan into a new string, copying every other
 * character as it is.
 */
#include "korrel/dialogs/TemplateText.h"

#include <string>

namespace korrel {

CString FillTemplate(std::string_view templateText, std::initializer_list<std::string_view> texts)
{
    std::string out;
    out.reserve(templateText.size());
    for (std::size_t i = 0; i < templateText.size(); ++i) {
        const char c = templateText[i];
        if (c == '%' && i + 1 < templateText.size() && templateText[i + 1] >= '1' && templateText[i + 1] <= '9') {
            const auto index = static_cast<std::size_t>(templateText[i + 1] - '1');
            // Example: "%1 to %3" with two texts writes the first text, then " to %3" as written,
            // since index 2 is beyond the texts.
            if (index < texts.size()) {
                out += *(texts.begin() + index);
                // Skipping the digit means an inserted text is never scanned again for
                // placeholders.
                ++i;
                continue;
            }
        }
        out += c;
    }
    return CString(out);
}

} // namespace korrel
