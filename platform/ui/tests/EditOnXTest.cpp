// An edit control of a program on the real window back end, driven through a virtual X server:
// text typed on the keyboard reaches it as the characters typed, and its cut, copy and paste meet
// other programs through the desktop's clipboard (xclip stands for them).

#include "testkit/TempFolder.h"
#include "testkit/VirtualScreen.h"
#include "testkit/XInput.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string ReadWhole(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// "\n" line ends as an edit control holds them: "\r\n".
std::string WithCrLf(std::string_view text)
{
    std::string out;
    for (char c : text)
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

std::size_t CharactersOf(std::string_view text)
{
    std::size_t count = 0;
    for (char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

class EditOnX : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testkit::OnPath("Xvfb") || !testkit::OnPath("xclip"))
            GTEST_SKIP() << "Xvfb or xclip is not installed (tools/setup-deps.sh installs them)";
        server = std::make_unique<testkit::VirtualServer>(folder / "screen", 640, 480);
        ASSERT_FALSE(server->Display().empty()) << "the virtual X server did not start";
        input = std::make_unique<testkit::XInput>(server->Display());
        ASSERT_TRUE(input->Connected());
        fs::create_directories(folder / "run");
        fs::permissions(folder / "run", fs::perms::owner_all, fs::perm_options::replace);
    }

    // Starts the edit program ("single", "multi" or "multi-unlimited"), with the edit holding
    // `initial`, all of it selected, and the keyboard.
    void StartEdit(const char* kind, const std::string& initial = {})
    {
        program = std::make_unique<testkit::ChildProcess>();
        const std::string display = server->Display();
        const std::string out = (folder / "edit.txt").string();
        const std::string runtime = (folder / "run").string();
        fs::remove(out + ".ready");
        program->Start([&] {
            setenv("DISPLAY", display.c_str(), 1);
            setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
            unsetenv("TARVIK_DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
            execl(UI_TEXT_HELPER, UI_TEXT_HELPER, kind, out.c_str(), initial.c_str(), static_cast<char*>(nullptr));
        });
        const auto end = Clock::now() + std::chrono::seconds(20);
        while (!fs::exists(out + ".ready") && Clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_TRUE(fs::exists(out + ".ready")) << "the edit program did not come up";
        std::istringstream(ReadWhole(out + ".ready")) >> edit.left >> edit.top >> edit.right >> edit.bottom;
        edit.right += edit.left;
        edit.bottom += edit.top;
        input->MovePointer(220, 140); // over its window
    }

    // The edit's text once it is `wanted`, else what it was after 10 s.
    std::string EditTextOnceIt(const std::string& wanted)
    {
        std::string text;
        const auto end = Clock::now() + std::chrono::seconds(10);
        do {
            text = ReadWhole(folder / "edit.txt");
            if (text == wanted)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } while (Clock::now() < end);
        return text;
    }

    std::string Clipboard() const
    {
        std::string out;
        server->Run({ "xclip", "-o", "-selection", "clipboard" }, &out, std::chrono::seconds(10));
        return out;
    }

    // The clipboard once it holds `wanted`, else what it held after 10 s.
    std::string ClipboardOnceIt(const std::string& wanted) const
    {
        std::string text;
        const auto end = Clock::now() + std::chrono::seconds(10);
        do {
            text = Clipboard();
            if (text == wanted)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } while (Clock::now() < end);
        return text;
    }

    // Another program (xclip) puts text on the clipboard and holds it.
    void PutOnClipboard(const std::string& text)
    {
        const fs::path file = folder / "clip.txt";
        std::ofstream(file, std::ios::binary) << text;
        const unsigned long before = input->ClipboardOwner();
        // xclip stays to answer requests for the text until another program takes the clipboard or
        // the server goes: it runs on in the background, its output nowhere, so that Run returns.
        server->Run({ "bash", "-c", "xclip -selection clipboard -i \"$0\" </dev/null >/dev/null 2>&1 &", file.string() });
        // It takes the clipboard once it has read the whole text, however long a loaded machine
        // takes to start it: a new owner has the text to give.
        unsigned long owner = before;
        const auto end = Clock::now() + std::chrono::seconds(60);
        while ((owner == before || owner == 0) && Clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            owner = input->ClipboardOwner();
        }
        ASSERT_TRUE(owner != before && owner != 0) << "xclip did not take the clipboard";
    }

    testkit::TempFolder folder { "edit-on-x" };
    std::unique_ptr<testkit::VirtualServer> server;
    std::unique_ptr<testkit::XInput> input;
    std::unique_ptr<testkit::ChildProcess> program;
    struct {
        int left = 0, top = 0, right = 0, bottom = 0;
    } edit; // the edit's client area on the screen
};

// Every character typed arrives as that character, whatever its script and however many bytes its
// UTF-8 takes; the keys that edit move and delete whole characters.
TEST_F(EditOnX, TypedCharactersReachTheEditAsTypedAndTheKeysTakeWholeCharacters)
{
    struct Case {
        const char* kind;
        const char* typed;
        const char* keys; // pressed after typing, one chord after another
        const char* left; // the edit's text after them
    } cases[] = {
        { "single", "€“”‘’–—…™ αβγ 中文 عربي 😀", "BackSpace BackSpace Home Delete Right Delete",
            "“‘’–—…™ αβγ 中文 عربي" },
        // A line break goes whole.
        { "multi", "Größe: 5 €\nΩμέγα 中", "BackSpace Left Left Delete Left Left Left Left BackSpace",
            "Größe: 5 €Ωμέγ " },
    };
    for (const Case& c : cases) {
        StartEdit(c.kind);
        ASSERT_TRUE(input->Type(c.typed));
        EXPECT_EQ(EditTextOnceIt(WithCrLf(c.typed)), WithCrLf(c.typed)) << c.kind;
        std::string keys = c.keys;
        for (std::size_t at = 0; at < keys.size();) {
            const std::size_t end = std::min(keys.find(' ', at), keys.size());
            EXPECT_TRUE(input->Keys(keys.substr(at, end - at)));
            at = end + 1;
        }
        EXPECT_EQ(EditTextOnceIt(c.left), c.left) << c.kind;
    }
}

// Text another program put on the clipboard is pasted by Ctrl+V and by Shift+Insert; a single-line
// edit takes its first line.
TEST_F(EditOnX, TextOnTheDesktopsClipboardIsPastedByCtrlVAndShiftInsert)
{
    const std::string copied = "Grüße € “quoted” 中文 😀\nzweite Zeile";
    struct Case {
        const char* kind;
        const char* chord;
        std::string pasted;
    } cases[] = {
        { "multi", "ctrl+v", WithCrLf(copied) },
        { "multi", "shift+Insert", WithCrLf(copied) },
        { "single", "ctrl+v", "Grüße € “quoted” 中文 😀" },
    };
    for (const Case& c : cases) {
        StartEdit(c.kind, "replaced");
        PutOnClipboard(copied);
        EXPECT_TRUE(input->Keys(c.chord));
        EXPECT_EQ(EditTextOnceIt(c.pasted), c.pasted) << c.kind << " " << c.chord;
    }
}

// Copy and cut put the selection on the desktop's clipboard, where other programs read it with the
// desktop's line ends; cut takes it out of the edit. Shift with the arrows selects whole characters.
TEST_F(EditOnX, CopyAndCutPutTheSelectionOnTheDesktopsClipboard)
{
    const std::string initial = "Kopie: αβγ € 中文\r\nZeile 2";
    struct Case {
        const char* select; // keys pressed before the chord ("" keeps everything selected)
        const char* chord;
        const char* clipboard;
        const char* left;
    } cases[] = {
        { "", "ctrl+c", "Kopie: αβγ € 中文\nZeile 2", "Kopie: αβγ € 中文\r\nZeile 2" },
        { "", "ctrl+Insert", "Kopie: αβγ € 中文\nZeile 2", "Kopie: αβγ € 中文\r\nZeile 2" },
        { "", "ctrl+x", "Kopie: αβγ € 中文\nZeile 2", "" },
        { "", "shift+Delete", "Kopie: αβγ € 中文\nZeile 2", "" },
        { "ctrl+Home Right Right Right Right Right Right Right shift+Right shift+Right shift+Right", "ctrl+x", "αβγ",
            "Kopie:  € 中文\r\nZeile 2" },
    };
    for (const Case& c : cases) {
        StartEdit("multi", initial);
        std::string keys = c.select;
        for (std::size_t at = 0; at < keys.size();) {
            const std::size_t end = std::min(keys.find(' ', at), keys.size());
            EXPECT_TRUE(input->Keys(keys.substr(at, end - at)));
            at = end + 1;
        }
        EXPECT_TRUE(input->Keys(c.chord));
        EXPECT_EQ(ClipboardOnceIt(c.clipboard), c.clipboard) << c.chord;
        EXPECT_EQ(EditTextOnceIt(c.left), c.left) << c.chord;
    }
}

// A paste of a megabyte (which the clipboard hands over in pieces) keeps every character up to the
// edit's limit: all of them once the program lifted it, the first 30,000 by default.
TEST_F(EditOnX, AMegabytePasteKeepsEveryCharacterUpToTheLimit)
{
    std::string big;
    for (int line = 0; big.size() < (1u << 20) + 4096; ++line)
        big += "Zeile " + std::to_string(line) + ": αβγ € “x” 中文 😀 and some plain text\n";
    const std::string whole = WithCrLf(big);

    StartEdit("multi-unlimited");
    PutOnClipboard(big);
    EXPECT_TRUE(input->Keys("ctrl+v"));
    const std::string all = EditTextOnceIt(whole);
    EXPECT_EQ(all.size(), whole.size());
    EXPECT_TRUE(all == whole) << "the pasted text differs";

    StartEdit("multi");
    PutOnClipboard(big);
    EXPECT_TRUE(input->Keys("shift+Insert"));
    std::string limited;
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (limited.empty() && Clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        limited = ReadWhole(folder / "edit.txt");
    }
    EXPECT_EQ(whole.compare(0, limited.size(), limited), 0) << "not the start of the text";
    // 30,000 characters, or one fewer where the last would have been half a line break.
    EXPECT_GE(CharactersOf(limited), 29999u);
    EXPECT_LE(CharactersOf(limited), 30000u);
}

// A click puts the caret where it is, Shift with a click selects from the caret to there, and Home
// and End go to the ends of the caret's line (with Ctrl, of the whole text): what is typed next
// lands there.
TEST_F(EditOnX, AClickPlacesTheCaretAndHomeAndEndKeepToTheLine)
{
    // A point 5 px below a line's top, at 15 px a line, stays on that line for fonts of 13 to
    // 17 px.
    struct Case {
        const char* kind;
        const char* initial;
        // "click L 0" or "click R 1" (the left or right end of line n), "shift-click ..." or a
        // key chord
        std::vector<std::string> steps;
        const char* typed;
        const char* left;
    } cases[] = {
        { "single", "middle", { "click L 0" }, "X", "Xmiddle" },
        { "single", "middle", { "click L 0", "click R 0" }, "X", "middleX" },
        { "multi", "one\r\ntwo", { "click R 0" }, "X", "oneX\r\ntwo" },
        { "multi", "one\r\ntwo", { "click L 1" }, "X", "one\r\nXtwo" },
        { "multi", "one\r\ntwo", { "click L 0", "shift-click R 0" }, "X", "X\r\ntwo" },
        { "multi", "one\r\ntwo\r\nthree", { "click L 1", "End" }, "X", "one\r\ntwoX\r\nthree" },
        { "multi", "one\r\ntwo\r\nthree", { "click R 2", "Home" }, "X", "one\r\ntwo\r\nXthree" },
        { "multi", "one\r\ntwo\r\nthree", { "click L 1", "ctrl+End" }, "X", "one\r\ntwo\r\nthreeX" },
    };
    for (const Case& c : cases) {
        StartEdit(c.kind, c.initial);
        const int lineHeight = std::string_view(c.kind) == "single" ? 0 : 15;
        for (const std::string& step : c.steps) {
            if (step.find("click") == std::string::npos) {
                EXPECT_TRUE(input->Keys(step));
                continue;
            }
            const bool shift = step.rfind("shift-", 0) == 0;
            const bool right = step.find(" R ") != std::string::npos;
            const int line = step.back() - '0';
            const int x = right ? edit.right - 6 : edit.left + 1;
            const int y = lineHeight == 0 ? (edit.top + edit.bottom) / 2 : edit.top + 5 + line * lineHeight;
            input->MovePointer(x, y);
            if (shift)
                input->Key("Shift_L", true);
            EXPECT_TRUE(input->Click(1));
            if (shift)
                input->Key("Shift_L", false);
        }
        EXPECT_TRUE(input->Type(c.typed));
        EXPECT_EQ(EditTextOnceIt(c.left), c.left) << c.kind << " " << c.initial;
    }
}

// Ctrl with the arrows moves by words (with Shift it selects them), Ctrl+A selects the whole
// text, and Shift with Home or End selects to the text's ends: what is typed next replaces the
// selection.
TEST_F(EditOnX, CtrlMovesAndSelectsByWordsAndCtrlASelectsAll)
{
    struct Case {
        const char* kind;
        const char* keys; // chords pressed one after another
        const char* left;
    } cases[] = {
        { "single", "End ctrl+Left", "Ταξίδια στο Xνησί" },
        { "single", "End ctrl+Left ctrl+Left", "Ταξίδια Xστο νησί" },
        { "single", "Home ctrl+Right", "Ταξίδια Xστο νησί" },
        { "single", "Home ctrl+Right ctrl+Right ctrl+Right", "Ταξίδια στο νησίX" },
        { "single", "Home ctrl+Right ctrl+shift+Right", "Ταξίδια Xνησί" },
        { "single", "End ctrl+shift+Left ctrl+shift+Left", "Ταξίδια X" },
        { "single", "Home ctrl+a", "X" },
        { "single", "Home Right Right shift+End", "ΤαX" },
        { "single", "End Left Left shift+Home", "Xσί" },
        // A line break is a gap between words.
        { "multi", "ctrl+Home ctrl+Right ctrl+Right", "Ταξίδια στο\r\nXνησί" },
    };
    for (const Case& c : cases) {
        StartEdit(c.kind, std::string_view(c.kind) == "single" ? "Ταξίδια στο νησί" : "Ταξίδια στο\r\nνησί");
        std::string keys = c.keys;
        for (std::size_t at = 0; at < keys.size();) {
            const std::size_t end = std::min(keys.find(' ', at), keys.size());
            EXPECT_TRUE(input->Keys(keys.substr(at, end - at)));
            at = end + 1;
        }
        EXPECT_TRUE(input->Type("X"));
        EXPECT_EQ(EditTextOnceIt(c.left), c.left) << c.keys;
    }
}

} // namespace
