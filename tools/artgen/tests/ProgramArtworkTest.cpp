// The other programs' generated art against what they look up: every bitmap, icon and sound
// resource by id, with the size, the colour key and the frames each program uses.
#include "platform/ui/Dialogs.h"
#include "rtzy/ZyDataStore.h"
#include "rtzy/rtzyModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::filesystem::path const kArtRoot = ARTGEN_OUTPUT;

using Rgb = std::uint32_t;

struct Bitmap {
    int width { 0 };
    int height { 0 };
    std::vector<Rgb> pixels; // top row first
    Rgb At(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

std::vector<std::uint8_t> FileBytes(std::filesystem::path const& path)
{
    std::ifstream file(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
}

std::uint32_t Le32At(std::vector<std::uint8_t> const& b, std::size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}

// A 24-bit bottom-up DIB starting at `header` (a file's or a store record's), the only kind the
// generator writes.
std::optional<Bitmap> DecodeBitmap(std::vector<std::uint8_t> const& b, std::size_t header)
{
    if (b.size() < header + 40 || Le32At(b, header) != 40 || (b[header + 14] | b[header + 15] << 8) != 24)
        return std::nullopt;
    Bitmap p;
    p.width = int(Le32At(b, header + 4));
    p.height = int(Le32At(b, header + 8));
    std::size_t const stride = (std::size_t(p.width) * 3 + 3) & ~std::size_t(3);
    std::size_t const rows = header + 40;
    if (p.width <= 0 || p.height <= 0 || b.size() < rows + stride * std::size_t(p.height))
        return std::nullopt;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            std::size_t const at = rows + stride * std::size_t(p.height - 1 - y) + std::size_t(x) * 3;
            p.pixels.push_back(Rgb(b[at + 2]) << 16 | Rgb(b[at + 1]) << 8 | b[at]);
        }
    return p;
}

std::optional<Bitmap> ReadBitmap(std::filesystem::path const& path)
{
    auto const b = FileBytes(path);
    if (b.size() < 14 || b[0] != 'B' || b[1] != 'M')
        return std::nullopt;
    return DecodeBitmap(b, 14);
}

std::uint32_t As565(Rgb c)
{
    return (c >> 19 & 31) << 11 | (c >> 10 & 63) << 5 | (c >> 3 & 31);
}

// Pixels a 16-bit surface would turn into the key although they are not it.
int StraysOfKey(Bitmap const& p, Rgb key)
{
    int strays = 0;
    for (Rgb c : p.pixels)
        strays += c != key && As565(c) == As565(key);
    return strays;
}

std::filesystem::path Resource(char const* program, char const* kind, int id, char const* extension)
{
    return kArtRoot / program / "res" / (std::string(kind) + "_" + std::to_string(id) + extension);
}

// Dialog units in pixels as the window system lays the programs' dialogs out.
int DuX(int du)
{
    return du * ui::DialogBaseUnits().cx / 4;
}
int DuY(int du)
{
    return du * ui::DialogBaseUnits().cy / 8;
}

enum class Fit { Exact,
    Within }; // sizes the programs only place pictures into

struct BitmapCase {
    char const* program;
    int id;
    int width, height;
    Fit fit;
    bool transparent; // drawn with its top-left pixel's colour see-through
};

std::vector<BitmapCase> KorrelBitmaps()
{
    std::vector<BitmapCase> cases = {
        // Drive pane storeys, normal and selected; the roofs are see-through round the sky.
        { "Korrel", 136, 100, 29, Fit::Exact, false },
        { "Korrel", 133, 100, 29, Fit::Exact, false },
        { "Korrel", 137, 100, 66, Fit::Exact, true },
        { "Korrel", 134, 100, 66, Fit::Exact, true },
        { "Korrel", 150, 100, 55, Fit::Exact, false },
        { "Korrel", 151, 100, 55, Fit::Exact, false },
        { "Korrel", 135, 100, 21, Fit::Exact, false },
        { "Korrel", 132, 100, 21, Fit::Exact, false },
        { "Korrel", 159, 64, 72, Fit::Exact, false },
        // Folder outline.
        { "Korrel", 138, 15, 13, Fit::Exact, true },
        { "Korrel", 224, 16, 13, Fit::Exact, true },
        { "Korrel", 226, 15, 13, Fit::Exact, true },
        { "Korrel", 227, 16, 13, Fit::Exact, true },
        { "Korrel", 143, 9, 9, Fit::Exact, false },
        { "Korrel", 144, 9, 9, Fit::Exact, false },
        // Preview notices.
        { "Korrel", 167, 256, 256, Fit::Exact, false },
        { "Korrel", 299, 256, 256, Fit::Exact, false },
        { "Korrel", 305, 256, 256, Fit::Exact, false },
        // Clipboard board.
        { "Korrel", 170, 14, 20, Fit::Exact, false },
        { "Korrel", 171, 24, 20, Fit::Exact, false },
        { "Korrel", 172, 64, 20, Fit::Exact, false },
        { "Korrel", 173, 27, 272, Fit::Exact, false },
        { "Korrel", 174, 143, 27, Fit::Exact, false },
        { "Korrel", 175, 14, 51, Fit::Exact, false },
        { "Korrel", 176, 24, 51, Fit::Exact, false },
        { "Korrel", 177, 64, 51, Fit::Exact, false },
        { "Korrel", 179, 24, 20, Fit::Exact, false },
        { "Korrel", 180, 64, 20, Fit::Exact, false },
        { "Korrel", 181, 171, 21, Fit::Exact, false },
        { "Korrel", 182, 173, 20, Fit::Exact, false },
        // Score panel and the help window's buttons.
        { "Korrel", 240, 288, 25, Fit::Exact, false },
        { "Korrel", 248, 288, 25, Fit::Exact, false },
        { "Korrel", 188, 23, 23, Fit::Exact, false },
        { "Korrel", 189, 23, 23, Fit::Exact, false },
        { "Korrel", 190, 23, 23, Fit::Exact, false },
        { "Korrel", 191, 23, 23, Fit::Exact, false },
        // The splash fills its dialog; the guardian's banner stands above the warning at y 75.
        { "Korrel", 238, DuX(300), DuY(219), Fit::Exact, true },
        { "Korrel", 287, 256 - 25, 75 - 3, Fit::Within, true },
        { "Korrel", 295, 400, 300, Fit::Within, false },
        { "Korrel", 300, 640, 480, Fit::Within, false },
        { "Korrel", 303, 640, 480, Fit::Within, false },
        { "Korrel", 302, DuX(50), DuY(14), Fit::Within, false },
    };
    for (int id : { 241, 242, 243, 244, 245, 246, 247, 249 })
        cases.push_back({ "Korrel", id, 18, 18, Fit::Exact, false });
    // Toolbar buttons: inside the 25 by 25 buttons' edges, the launch button's 68 wide.
    for (int id : { 198, 199, 200, 201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212, 213, 214, 215, 216, 217,
             218, 219, 220, 221, 256, 257, 264, 265, 273, 274, 291, 292 })
        cases.push_back({ "Korrel", id, 21, 21, Fit::Within, false });
    cases.push_back({ "Korrel", 293, 64, 21, Fit::Within, false });
    cases.push_back({ "Korrel", 294, 64, 21, Fit::Within, false });
    return cases;
}

void CheckBitmaps(std::vector<BitmapCase> const& cases)
{
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " bitmap " + std::to_string(c.id));
        auto const p = ReadBitmap(Resource(c.program, "bitmap", c.id, ".bmp"));
        ASSERT_TRUE(p.has_value()) << "missing or not a 24-bit BMP";
        if (c.fit == Fit::Exact) {
            EXPECT_EQ(p->width, c.width);
            EXPECT_EQ(p->height, c.height);
        } else {
            EXPECT_LE(p->width, c.width);
            EXPECT_LE(p->height, c.height);
            EXPECT_GE(p->width, c.width / 3) << "too small to read";
        }
        if (!c.transparent)
            continue;
        Rgb const key = p->At(0, 0);
        int clear = 0;
        for (Rgb px : p->pixels)
            clear += px == key;
        EXPECT_GT(clear, 1) << "nothing see-through beyond the corner";
        EXPECT_LT(clear, int(p->pixels.size()) / 10 * 9) << "hardly anything drawn";
        EXPECT_EQ(StraysOfKey(*p, key), 0) << "pixels the key would swallow at 16 bits";
    }
}

// An icon file with its 32 and 16 pixel pictures.
void CheckIcons(char const* program, std::vector<int> const& ids)
{
    for (int id : ids) {
        SCOPED_TRACE(std::string(program) + " icon " + std::to_string(id));
        auto const b = FileBytes(Resource(program, "icon", id, ".ico"));
        ASSERT_GE(b.size(), 6u + 2 * 16);
        EXPECT_EQ(b[2], 1); // an icon
        ASSERT_EQ(b[4], 2); // two pictures
        EXPECT_EQ(b[6], 32);
        EXPECT_EQ(b[6 + 16], 16);
    }
}

TEST(ProgramArtwork, ExplorerBitmapsHaveTheirSizesAndKeys)
{
    CheckBitmaps(KorrelBitmaps());
}

TEST(ProgramArtwork, ExplorerIconsAndSound)
{
    CheckIcons("Korrel", { 128, 142, 143, 144, 145, 146, 147, 148, 164, 165, 233, 235 });
    auto const wave = FileBytes(Resource("Korrel", "wave", 298, ".wav"));
    ASSERT_GE(wave.size(), 44u);
    EXPECT_EQ(std::memcmp(wave.data(), "RIFF", 4), 0);
    EXPECT_EQ(std::memcmp(wave.data() + 8, "WAVE", 4), 0);
    EXPECT_GT(Le32At(wave, 40), 22050u) << "a fanfare of more than half a second";
}

// The clipboard board's tiles repeat without a seam: each edge tile is the same along its run,
// so a tile meets the next and the corner pieces line up with it.
TEST(ProgramArtwork, ExplorerBoardTilesHaveNoSeams)
{
    struct Tile {
        int id;
        bool alongX; // tiled left to right
    };
    for (Tile t : { Tile { 170, true }, Tile { 175, true }, Tile { 179, false }, Tile { 180, false } }) {
        SCOPED_TRACE(t.id);
        auto const p = ReadBitmap(Resource("Korrel", "bitmap", t.id, ".bmp"));
        ASSERT_TRUE(p.has_value());
        for (int y = 0; y < p->height; ++y)
            for (int x = 0; x < p->width; ++x)
                ASSERT_EQ(p->At(x, y), t.alongX ? p->At(0, y) : p->At(x, 0)) << x << "," << y;
    }
    // The top edge's run ends in the corners: their rows next to the tiles match the tile.
    auto const top = ReadBitmap(Resource("Korrel", "bitmap", 175, ".bmp"));
    auto const left = ReadBitmap(Resource("Korrel", "bitmap", 176, ".bmp"));
    ASSERT_TRUE(top && left);
    for (int y = 0; y < top->height; ++y)
        EXPECT_EQ(left->At(left->width - 1, y), top->At(0, y)) << y;
}

// The explorer's knowledge base as the explorer reads it: five blocks of counts, ids and archived
// texts, the rules as 13 phrase ids and 4 condition bytes.
struct HelpFile {
    std::map<int, int> controls;
    std::map<int, std::string> names, texts, phrases;
    std::map<int, std::vector<std::pair<std::vector<int>, std::vector<int>>>> rules;
};

class HelpReader {
public:
    explicit HelpReader(std::vector<std::uint8_t> bytes)
        : m_bytes(std::move(bytes))
    {
    }
    bool Ok() const { return m_ok; }
    bool AtEnd() const { return m_at == m_bytes.size(); }
    std::int32_t Int()
    {
        if (m_at + 4 > m_bytes.size()) {
            m_ok = false;
            return 0;
        }
        auto const v = std::int32_t(Le32At(m_bytes, m_at));
        m_at += 4;
        return v;
    }
    int Byte()
    {
        if (m_at >= m_bytes.size()) {
            m_ok = false;
            return 0;
        }
        return m_bytes[m_at++];
    }
    std::string Text()
    {
        std::size_t length = std::size_t(Byte());
        if (length == 0xFF) {
            length = std::size_t(Byte()) | std::size_t(Byte()) << 8;
            if (length == 0xFFFF)
                length = std::size_t(Int());
        }
        if (m_at + length > m_bytes.size()) {
            m_ok = false;
            return {};
        }
        std::string text(m_bytes.begin() + std::ptrdiff_t(m_at), m_bytes.begin() + std::ptrdiff_t(m_at + length));
        m_at += length;
        return text;
    }

private:
    std::vector<std::uint8_t> m_bytes;
    std::size_t m_at { 0 };
    bool m_ok { true };
};

std::optional<HelpFile> ReadHelpFile(std::filesystem::path const& path)
{
    HelpReader r(FileBytes(path));
    HelpFile help;
    for (int n = r.Int(); n > 0 && r.Ok(); --n) {
        int const control = r.Int();
        help.controls[control] = r.Int();
    }
    for (auto* block : { &help.names, &help.texts, &help.phrases })
        for (int n = r.Int(); n > 0 && r.Ok(); --n) {
            int const id = r.Int();
            (*block)[id] = r.Text();
        }
    for (int n = r.Int(); n > 0 && r.Ok(); --n) {
        int const topic = r.Int();
        for (int m = r.Int(); m > 0 && r.Ok(); --m) {
            std::vector<int> phrases, conditions;
            for (int i = 0; i < 13; ++i)
                phrases.push_back(r.Int());
            for (int i = 0; i < 4; ++i)
                conditions.push_back(r.Byte());
            help.rules[topic].emplace_back(phrases, conditions);
        }
    }
    if (!r.Ok() || !r.AtEnd())
        return std::nullopt;
    return help;
}

// Every control and region the explorer reports leads to a named, explained topic; a pane's
// regions lead to topics in that pane's hundred, which the drag help reads.
TEST(ProgramArtwork, ExplorerHelpCoversEveryControlItReports)
{
    auto const help = ReadHelpFile(kArtRoot / "Korrel" / "Korrel.zyhlp");
    ASSERT_TRUE(help.has_value()) << "missing, short or with bytes after its last block";
    std::vector<int> controls = { 128, 154, -105, -106, 1000 };
    for (int i = 0; i <= 17; ++i)
        controls.push_back(i);
    for (int i = 0; i <= 8; ++i)
        controls.push_back(-800 - i);
    for (int i = 0; i <= 9; ++i)
        controls.push_back(-600 - i);
    for (int id : { 1044, 1045, 1046, 1047, 1048, 1049, 1050, 1051, 1052, 1053, 1054, 1055, 1056, 1057, 1059, 1060, 1061 })
        controls.push_back(id);
    for (int id : { 32822, 32805, 32797, 40996, 32799, 32837, 32844, 57665, 32855, 32853, 32854, 32817, 32818, 32859, 32858, 57664 })
        controls.push_back(id);
    for (int id : { 32796, 32797, 32799, 32832, 32831, 32833, 32830 })
        controls.push_back(200000 + id);
    for (int id : { 32796, 32797, 32798, 32837, 32844, 32864, 32799, 32835, 32840 })
        controls.push_back(400000 + id);
    struct PaneRegion {
        int control;
        int hundred; // the pane's
    };
    std::vector<PaneRegion> const panes = { { -300, 3 }, { -301, 3 }, { -302, 3 }, { -303, 3 }, { -400, 4 }, { -401, 4 },
        { -417, 4 }, { -500, 5 }, { -501, 5 }, { -509, 5 }, { -700, 7 }, { -200, 2 }, { -201, 2 }, { -218, 2 } };
    for (auto const& p : panes)
        controls.push_back(p.control);
    for (int id : { -310, -212, -213, -312, -413, -414, -513, -514, -709, -710, -510, -214, -215, -415, -416, -515, -516,
             -711, -712, -410, -216, -217, -713, -714, -209, -210, -211, -311, -411, -412, -511, -512 })
        controls.push_back(id);
    for (int control : controls) {
        SCOPED_TRACE(control);
        auto const topic = help->controls.find(control);
        ASSERT_NE(topic, help->controls.end()) << "no topic";
        EXPECT_FALSE(help->names.at(topic->second).empty());
        EXPECT_FALSE(help->texts.at(topic->second).empty());
    }
    for (auto const& p : panes)
        EXPECT_EQ(help->controls.at(p.control) / 100, p.hundred) << p.control;
    // Rules name phrases of the file or the explorer's own slots, and conditions it writes.
    std::set<int> const slots = { 37, 38, 39, 46, 50, 70, 200, 201, 202 };
    for (auto const& [topic, rules] : help->rules) {
        EXPECT_TRUE(help->names.count(topic)) << topic;
        for (auto const& [phrases, conditions] : rules) {
            for (int id : phrases) {
                if (id != -1) {
                    EXPECT_TRUE(help->phrases.count(id) || slots.count(id)) << topic << " phrase " << id;
                }
            }
            EXPECT_NE(conditions[0], 0xFF) << topic << ": a rule without a condition";
            for (int id : conditions)
                EXPECT_TRUE(id == 0xFF || (id >= 65 && id <= 111)) << topic << " condition " << id;
        }
    }
}

// The explorer's resource script: the main menu's commands in order, the keys that reach the
// help window, and the messages the panes show by string number.
TEST(ProgramArtwork, ExplorerResourceScript)
{
    auto const bytes = FileBytes(kArtRoot / "Korrel" / "res" / "resources.rc");
    std::string const script(bytes.begin(), bytes.end());
    auto const menuStart = script.find("128 MENU\n");
    ASSERT_NE(menuStart, std::string::npos);
    std::string const menu = script.substr(menuStart, script.find("\n\n", menuStart) - menuStart);
    std::vector<int> commands;
    for (std::size_t at = menu.find("MENUITEM \""); at != std::string::npos; at = menu.find("MENUITEM \"", at + 1))
        commands.push_back(std::stoi(menu.substr(menu.find("\", ", at) + 2)));
    // Launch QUIB! Zolt and Overview also in the menus: on a small screen their toolbar buttons lie
    // past its edge.
    EXPECT_EQ(commands,
        (std::vector<int> { 32822, 32805, 32797, 40996, 32799, 32837, 32844, 32863, 57665, 32855, 32853, 32854, 32817, 32818, 32859,
            32862, 32858, 57664 }));
    for (char const* line : { "    VK_F2, 32861, VIRTKEY\n", "6 ACCELERATORS\nBEGIN\n    VK_F1, 32848, VIRTKEY\n",
             "    61446, \"Cannot do this because the destination folder is a child of the source folder.\"\n",
             "    32826, \"View Using Windows Style\\nView Style\"\n", "104 MENU", "105 MENU", "113 MENU", "114 MENU" })
        EXPECT_NE(script.find(line), std::string::npos) << line;
}

// Each program's dialogs are in its resource script, with the sizes the programs give them.
TEST(ProgramArtwork, DialogTemplatesAreInTheResourceScripts)
{
    struct Case {
        char const* program;
        char const* header;
    };
    for (Case c : { Case { "Korrel", "237 DIALOGEX 0, 0, 300, 219\n" }, { "Korrel", "252 DIALOGEX 0, 0, 171, 154\n" },
             { "Korrel", "100 DIALOGEX 0, 0, 232, 221\n" }, { "Pixmill", "102 DIALOGEX 0, 0, 336, 284\n" },
             { "QuibSettings", "193 DIALOGEX 0, 0, 300, 249\n" }, { "Feedback", "102 DIALOGEX 0, 0, 421, 279\n" },
             { "Feedback", "130 DIALOGEX 0, 0, 313, 167\n" }, { "Ostrel", "102 DIALOGEX 0, 0, 340, 201\n" } }) {
        auto const bytes = FileBytes(kArtRoot / c.program / "res" / "resources.rc");
        EXPECT_NE(std::string(bytes.begin(), bytes.end()).find(c.header), std::string::npos) << c.program << ": " << c.header;
    }
}

// Every control of every dialog lies inside its dialog, so nothing is cut off at an edge.
TEST(ProgramArtwork, DialogControlsLieInsideTheirDialogs)
{
    int dialogs = 0;
    for (char const* program : { "Korrel", "Pixmill", "QuibSettings", "Feedback", "Ostrel" }) {
        auto const bytes = FileBytes(kArtRoot / program / "res" / "resources.rc");
        std::istringstream lines(std::string(bytes.begin(), bytes.end()));
        std::string line;
        int dialog = 0, width = 0, height = 0;
        while (std::getline(lines, line)) {
            if (auto const at = line.find(" DIALOGEX 0, 0, "); at != std::string::npos) {
                dialog = std::stoi(line);
                std::sscanf(line.c_str() + at + 16, "%d, %d", &width, &height);
                ++dialogs;
                continue;
            }
            if (line.rfind("    CONTROL \"", 0) != 0)
                continue;
            // After the class's closing quote: the style, then the rectangle.
            std::vector<int> numbers;
            std::istringstream rest(line.substr(line.rfind('"') + 1));
            std::string field;
            while (std::getline(rest, field, ','))
                if (!field.empty() && field.find_first_not_of(" -0123456789") == std::string::npos)
                    numbers.push_back(std::stoi(field));
            ASSERT_EQ(numbers.size(), 4u) << program << " " << dialog << ": " << line;
            EXPECT_LE(numbers[0] + numbers[2], width) << program << " " << dialog << ": " << line;
            EXPECT_LE(numbers[1] + numbers[3], height) << program << " " << dialog << ": " << line;
        }
    }
    EXPECT_EQ(dialogs, 34 + 1 + 1 + 8 + 1);
}

// The settings dialog's background fills it; the faces fit inside their buttons.
TEST(ProgramArtwork, SettingsBitmapsFitTheirDialog)
{
    CheckBitmaps({
        { "QuibSettings", 132, DuX(300), DuY(249), Fit::Exact, false },
        { "QuibSettings", 136, DuX(53), DuY(14), Fit::Within, false },
        { "QuibSettings", 130, DuX(53), DuY(14), Fit::Within, false },
        { "QuibSettings", 135, DuX(85), DuY(16), Fit::Within, false },
        { "QuibSettings", 131, DuX(86), DuY(16), Fit::Within, false },
        { "QuibSettings", 129, DuX(53), DuY(16), Fit::Within, false },
    });
    CheckIcons("Pivmark", { 128 });
    CheckIcons("Mirrin", { 128 });
    // The demonstration's slide: a picture file beside the program, centred on a 640 by 480 screen.
    auto const slide = ReadBitmap(kArtRoot / "Mirrin" / "vexaslide.bmp");
    ASSERT_TRUE(slide.has_value());
    EXPECT_LE(slide->width, 640);
    EXPECT_LE(slide->height, 480);
    EXPECT_EQ(StraysOfKey(*slide, 0x000000), 0);
}

// Feedback's buttons have the sizes its dialog gives them; its page pictures are see-through.
TEST(ProgramArtwork, FeedbackBitmapsHaveTheirSizesAndKeys)
{
    std::vector<BitmapCase> cases = {
        { "Feedback", 133, 64, 72, Fit::Exact, false },
        { "Feedback", 265, 422, 69, Fit::Exact, true },
        { "Feedback", 261, 89, 29, Fit::Exact, true },
        { "Feedback", 262, 244, 34, Fit::Exact, true },
        { "Feedback", 269, 35, 35, Fit::Exact, true },
        { "Feedback", 268, 35, 35, Fit::Exact, true },
        { "Feedback", 146, 117, 98, Fit::Exact, true },
    };
    for (int id : { 193, 186, 189, 182, 192, 185, 264, 263 })
        cases.push_back({ "Feedback", id, 69, 24, Fit::Exact, false });
    for (int id : { 252, 251, 253, 254 })
        cases.push_back({ "Feedback", id, 148, 24, Fit::Exact, false });
    CheckBitmaps(cases);
    CheckIcons("Feedback", { 128 });
}

// The preview generator's strip holds a status line from x 210 to 485, 14 rows high; its faces
// fit their buttons. The watchdog's picture covers its dialog once.
TEST(ProgramArtwork, PreviewGeneratorAndWatchdogBitmaps)
{
    CheckBitmaps({
        { "Pixmill", 138, 128, 128, Fit::Within, false },
        { "Pixmill", 150, DuX(44), DuY(14), Fit::Within, false },
        { "Pixmill", 156, DuX(44), DuY(14), Fit::Within, false },
        { "Pixmill", 149, DuX(44), DuY(14), Fit::Within, false },
        { "Pixmill", 152, DuX(82), DuY(42), Fit::Within, false },
        { "Pixmill", 158, DuX(82), DuY(42), Fit::Within, false },
        { "Pixmill", 151, DuX(191), DuY(42), Fit::Within, false },
        { "Ostrel", 129, DuX(340), DuY(201), Fit::Exact, false },
    });
    auto const strip = ReadBitmap(Resource("Pixmill", "bitmap", 165, ".bmp"));
    ASSERT_TRUE(strip.has_value());
    EXPECT_GE(strip->width, 485 - 210);
    EXPECT_GE(strip->height, 14);
    CheckIcons("Pixmill", { 128 });
    CheckIcons("Ostrel", { 128 });
    // The files the programs open beside themselves: the viewer's first page, the overview.
    EXPECT_FALSE(FileBytes(kArtRoot / "Pixmill" / "zy_tn.txt").empty());
    EXPECT_FALSE(FileBytes(kArtRoot / "Korrel" / "docs" / "kr_index.htm").empty());
}

class BenchmarkStore : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(store.Open((kArtRoot / "Pivmark" / "Artwork_pivmark").string(), true), 1)
            << "the benchmark's store was not generated";
        open = true;
    }
    void TearDown() override
    {
        if (open)
            store.Close();
    }
    // The record the benchmark reads for a name (cut at its first "." and lower-cased).
    std::optional<Bitmap> Sheet(std::string name)
    {
        name = name.substr(0, name.find('.'));
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        std::uint8_t* data = nullptr;
        std::size_t size = 0;
        if (store.Get(name, data, size) != 0)
            return std::nullopt;
        std::vector<std::uint8_t> const bytes(data, data + size);
        store.Free(data);
        return DecodeBitmap(bytes, 0);
    }
    ZyDataStore store;
    bool open { false };
};

TEST_F(BenchmarkStore, HoldsTheBoxTextureSpritesAndGauge)
{
    auto const box = Sheet("cdoor1a.bmp");
    ASSERT_TRUE(box.has_value());
    EXPECT_TRUE(box->width == 64 || box->width == 128 || box->width == 256) << "a texture a power of two wide";
    EXPECT_TRUE(Sheet("zolt-0a.bmp").has_value());
    auto const calendar = Sheet("calendar_bkgnd_16bit.bmp");
    ASSERT_TRUE(calendar.has_value());
    EXPECT_GE(calendar->width, 170) << "the date and time written on it";
    EXPECT_GE(calendar->height, 14);
    // The gauge: 11 frames stacked, white clear round each, and every frame shows something.
    auto const stack = Sheet("stack.bmp");
    ASSERT_TRUE(stack.has_value());
    ASSERT_EQ(stack->height % 11, 0);
    int const fh = stack->height / 11;
    EXPECT_EQ(StraysOfKey(*stack, 0xFFFFFF), 0);
    for (int f = 0; f < 11; ++f) {
        int drawn = 0, clear = 0;
        for (int y = f * fh; y < (f + 1) * fh; ++y)
            for (int x = 0; x < stack->width; ++x)
                (stack->At(x, y) == 0xFFFFFF ? clear : drawn) += 1;
        EXPECT_GT(drawn, 0) << "frame " << f;
        EXPECT_GT(clear, 0) << "frame " << f;
    }
}

// Every texture the mock-up room names loads from the store, as the benchmark's model loading
// finds it (empty and "FRONT.01" stand for none).
TEST_F(BenchmarkStore, TheMockupRoomsTexturesAreInIt)
{
    rtzyModel room;
    ASSERT_EQ(room.Load((kArtRoot / "Pivmark" / "lj1_mockup.model").string().c_str()), 1);
    ASSERT_GE(room.m_meshes.size(), 6u) << "floor, ceiling and walls at least";
    for (auto const& mesh : room.m_meshes) {
        std::string const texture(mesh->m_textureName.view());
        if (texture.empty() || texture == "FRONT.01")
            continue;
        EXPECT_TRUE(Sheet(texture).has_value()) << mesh->m_name.view() << ": " << texture;
    }
}

} // namespace
