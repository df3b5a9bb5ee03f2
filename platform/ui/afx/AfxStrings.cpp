// The class library's small helpers: strings from the table with %1 and %2 filled in, and the
// start of the component system, which this platform has nothing to do for.

#include "platform/ui/afx/AfxWin.h"

#include "platform/ui/Resources.h"

namespace {

// Replaces %1..%9 with the given texts; a number beyond them stays as written.
std::string FillPlaceholders(const std::string& pattern, std::initializer_list<LPCSTR> texts)
{
    std::string out;
    const std::vector<LPCSTR> values(texts);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const std::size_t n = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (n < values.size()) {
                out += values[n] != nullptr ? values[n] : "";
                ++i;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}

} // namespace

void AfxFormatString1(CString& out, UINT id, LPCSTR text1)
{
    const std::string* pattern = ui::FindString(id);
    out = pattern != nullptr ? FillPlaceholders(*pattern, { text1 }) : std::string();
}

void AfxFormatString2(CString& out, UINT id, LPCSTR text1, LPCSTR text2)
{
    const std::string* pattern = ui::FindString(id);
    out = pattern != nullptr ? FillPlaceholders(*pattern, { text1, text2 }) : std::string();
}

BOOL AfxOleInit()
{
    return TRUE;
}
