/*
 * Lays out LCD text as positioned words: a pen x and a line y advance word by word, and measured
 * widths decide when a word wraps to the next line.
 */
#include "zolt/shell/LcdText.h"

namespace zolt::panel {

std::vector<LcdWord> LayoutLcdText(std::string_view text, const std::function<int(std::string_view)>& measure)
{
    std::vector<LcdWord> words;
    int x = 0;
    int y = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == '/') {
            x = 0;
            y += kLcdLineStep;
            pos += 2;
            continue;
        }
        const size_t blank = text.find(' ', pos);
        if (blank == std::string_view::npos)
            break;
        const std::string_view word = text.substr(pos, blank - pos);
        const int width = measure(word);
        // With x at 120 and a 40-pixel word, 160 passes 150, so the word starts a new line at x 0
        // and y plus 12.
        if (width + x > kLcdWidth) {
            x = 0;
            y += kLcdLineStep;
        }
        words.push_back({ word, x, y });
        x += width + kLcdWordGap;
        pos = blank + 1;
    }
    return words;
}

}
