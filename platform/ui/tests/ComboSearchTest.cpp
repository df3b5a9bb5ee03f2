// A drop-down list chooses by the first letter typed: the next item starting with it, round to
// the top, telling its parent of each change.

#include "UiFixture.h"

namespace ui::test {
namespace {

using ComboSearchTest = UiTest;

TEST_F(ComboSearchTest, ATypedLetterChoosesTheNextItemStartingWithIt)
{
    HWND parent = MakeWindow();
    HWND combo = MakeWindow("ComboBox", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, { 10, 10, 150, 100 }, parent, 20);
    for (const char* item : { "640 x 480", "800 x 600", "1024 x 768", "Best", "best fit", "Window", "\xC3\x89"
                                                                                                    "cran",
             "\xCE\xA9mega" })
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    struct Step {
        char32_t letter;
        int chosen;
    };
    // "b" twice walks the two B items, a third time comes round; a letter nothing starts with changes
    // nothing. Letters beyond ASCII come as code points and match in either case too.
    const Step steps[] = { { 'b', 3 }, { 'B', 4 }, { 'b', 3 }, { 'z', 3 }, { '8', 1 }, { 'w', 5 }, { '6', 0 },
        { U'\u00E9', 6 }, { U'\u03C9', 7 } };
    int changes = 0;
    for (const Step& step : steps) {
        Log().clear();
        SendMessageA(combo, WM_CHAR, static_cast<WPARAM>(step.letter), 0);
        EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), step.chosen) << static_cast<unsigned>(step.letter);
        for (const Recorded& r : Log())
            if (r.window == parent && r.message == WM_COMMAND && HIWORD(r.wParam) == CBN_SELCHANGE)
                ++changes;
    }
    EXPECT_EQ(changes, 8);
}

} // namespace
} // namespace ui::test
