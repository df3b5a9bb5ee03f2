/*
 * Lays help text out as positioned pieces for a given width, line height and blank width,
 * measuring each piece with the caller's function. A running pen at x, y moves right by each
 * piece's width, plus a blank's width after a word. Line breaks reset x and add one line height.
 * Link pieces carry their target from HelpLinkTarget.
 */
#include "zolt/shell/HelpLayout.h"

#include <algorithm>

namespace zolt {
namespace {

// Three digits and ":" make an id; anything else marks the link as leading nowhere.
int HelpLinkTarget(std::string_view digits)
{
    if (digits.size() < 4 || digits[3] != ':')
        return -1;
    int id = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        if (digits[i] < '0' || digits[i] > '9')
            return -1;
        id = id * 10 + (digits[i] - '0');
    }
    return id;
}

}

HelpLayout LayoutHelpText(std::string_view text, const HelpLayoutRules& rules,
    const std::function<int(std::string_view)>& measure)
{
    HelpLayout layout;
    int x = 0;
    int y = 0;
    const auto place = [&](std::string_view piece, bool link, int target) {
        const int width = measure(piece);
        // With width 168, a 30-pixel word at x 150 moves to x 0 one line down. A piece wider than
        // 168 is never split, and it moves down a line even from x 0.
        if (x + width > rules.width) {
            x = 0;
            y += rules.lineHeight;
        }
        layout.pieces.push_back({ piece, x, y, width, link, target });
        x += width;
    };
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == '/') {
            x = 0;
            y += rules.lineHeight;
            at += 2;
        } else if (rules.links && text[at] == '<') {
            const std::size_t end = text.find('>', at);
            if (end == std::string_view::npos)
                break;
            const std::size_t titleStart = std::min(at + 5, end);
            place(text.substr(titleStart, end - titleStart), true, HelpLinkTarget(text.substr(at + 1, end - at - 1)));
            at = end + 1;
        } else {
            const std::size_t blank = text.find(' ', at);
            if (blank == std::string_view::npos)
                break;
            place(text.substr(at, blank - at), false, -1);
            x += rules.blankWidth;
            at = blank + 1;
        }
    }
    layout.lastLineY = y;
    return layout;
}

}
