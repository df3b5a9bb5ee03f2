/*
 * Tests the help texts as data. Tip pages, glossary entries and the glossary index are gathered
 * under readable names, then checked for page counts, link syntax as HelpLinks reads it, and
 * section-to-topic links in both directions. They are also checked for the form of every word and
 * break, and for fitting the help box and the walk-through panel when measured with real fonts.
 * Several tests walk a text in the layout's order: "/" starts a "/0" break, "<" starts a link that
 * ends at ">", and anything else is a word that ends at a blank.
 */
#include "ShellFixture.h"

#include "zolt/shell/HelpLayout.h"
#include "zolt/shell/HelpTexts.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace zolt::test {
namespace {

// Tip ids whose four pages are all empty.
const std::set<int> kEmptyTips { 14, 15, 23, 24, 46 };

// Every non-empty text of the help box with a name for failure messages.
struct NamedText {
    std::string name;
    std::string_view text;
};

// Empty tip pages are skipped, while every glossary entry and the index are always included. The
// string_views point into the help texts themselves.
std::vector<NamedText> AllTexts()
{
    std::vector<NamedText> texts;
    for (int id = 0; id < kHelpTipCount; ++id)
        for (int page = 1; page <= kHelpPageCount; ++page)
            if (!HelpTipPage(id, page).empty())
                texts.push_back({ "tip " + std::to_string(id) + " page " + std::to_string(page), HelpTipPage(id, page) });
    for (int id = kGlossaryFirst; id < kGlossaryFirst + kGlossaryCount; ++id)
        texts.push_back({ "glossary " + std::to_string(id), GlossaryText(id) });
    texts.push_back({ "glossary index", GlossaryIndex() });
    return texts;
}

// True only when all of the tip's pages are empty.
bool IsEmptyTip(int id)
{
    for (int page = 1; page <= kHelpPageCount; ++page)
        if (!HelpTipPage(id, page).empty())
            return false;
    return true;
}

std::vector<int> Ids(const std::vector<zoltHelpLink>& links)
{
    std::vector<int> ids;
    for (const auto& link : links)
        ids.push_back(link.id);
    return ids;
}

TEST(HelpTextsTest, ReaderFindsLinksOnlyWhereTheLayoutDoes)
{
    struct Case {
        std::string_view text;
        std::vector<zoltHelpLink> links;
    };
    const Case cases[] {
        { "<008:Categorizing>", { { 8, "Categorizing" } } },
        { "See <500:3D> now. ", { { 500, "3D" } } },
        { "/0<001:Flip down>/0<570:Word Processing>", { { 1, "Flip down" }, { 570, "Word Processing" } } },
        // Inside a word "<" is an ordinary character.
        { "word<008:x> ", {} },
        // A link or word without its end character ends the text.
        { "<008:Categorizing", {} },
        { "last <008:A>", { { 8, "A" } } },
        { "unfinished<008:A>", {} },
        // Ids are three digits followed by ":".
        { "<12:Short>", { { -1, "hort" } } },
        { "<0a8:Bad>", { { -1, "Bad" } } },
        { "<>", { { -1, "" } } },
    };
    // Checks HelpLinks against the same rules the layout uses: a link must start a piece and end
    // with ">".
    for (const auto& c : cases)
        EXPECT_EQ(HelpLinks(c.text), c.links) << c.text;
}

TEST(HelpTextsTest, TipsHaveFourPagesAndOnlyTheUnusedIdsAreEmpty)
{
    for (int id = 0; id < kHelpTipCount; ++id) {
        ASSERT_NE(HelpTip(id), nullptr) << id;
        const bool empty = kEmptyTips.contains(id);
        for (int page = 1; page <= kHelpPageCount; ++page)
            EXPECT_EQ(HelpTipPage(id, page).empty(), empty) << "tip " << id << " page " << page;
    }
    EXPECT_EQ(HelpTip(-1), nullptr);
    EXPECT_EQ(HelpTip(kHelpTipCount), nullptr);
    // Pages 0 and 5 lie outside 1 to 4, and 500 is not a tip id, so all three give empty text.
    EXPECT_TRUE(HelpTipPage(0, 0).empty());
    EXPECT_TRUE(HelpTipPage(0, 5).empty());
    EXPECT_TRUE(HelpTipPage(500, 1).empty());
}

TEST(HelpTextsTest, GlossaryHasEveryTermAndItsIndexLinksThemInOrder)
{
    std::set<std::string_view> terms;
    for (int id = kGlossaryFirst; id < kGlossaryFirst + kGlossaryCount; ++id) {
        EXPECT_FALSE(GlossaryText(id).empty()) << id;
        // insert().second is false for a repeat, so each term must be distinct.
        EXPECT_TRUE(terms.insert(GlossaryTerm(id)).second) << GlossaryTerm(id);
    }
    // 499 and 571 are the ids just outside the glossary range.
    EXPECT_TRUE(GlossaryText(499).empty());
    EXPECT_TRUE(GlossaryText(571).empty());
    EXPECT_EQ(GlossaryTerm(500), "3D");
    EXPECT_EQ(GlossaryTerm(515), "Copy");
    EXPECT_EQ(GlossaryTerm(553), "Operating System (OS)");
    EXPECT_EQ(GlossaryTerm(570), "Word Processing");

    const std::string_view index = GlossaryIndex();
    EXPECT_TRUE(index.starts_with("<500:3D>/0<501:3D Engine>/0<502:Alphanumeric>/0")) << index;
    EXPECT_TRUE(index.ends_with("/0<569:Virus>/0<570:Word Processing>")) << index;
    const auto links = HelpLinks(index);
    ASSERT_EQ(links.size(), std::size_t(kGlossaryCount));
    for (int i = 0; i < kGlossaryCount; ++i) {
        // The index links every term once, in id order from kGlossaryFirst.
        EXPECT_EQ(links[std::size_t(i)].id, kGlossaryFirst + i);
        EXPECT_EQ(links[std::size_t(i)].title, GlossaryTerm(kGlossaryFirst + i));
    }
}

TEST(HelpTextsTest, SectionsLinkTheirTopicsAndTopicsLinkBack)
{
    // The last page of the index and of each section, in order; tip 0 ends every section's list.
    const std::map<int, std::vector<int>> sections {
        { 0, { 8, 12, 17, 20, 27, 33, 37, 41, 47 } },
        { 8, { 9, 7, 11, 10, 6, 0 } },
        { 12, { 13, 0 } },
        { 17, { 16, 18, 0 } },
        { 20, { 19, 21, 22, 0 } },
        { 27, { 25, 26, 28, 29, 30, 31, 32, 0 } },
        { 33, { 35, 34, 36, 0 } },
        { 37, { 39, 38, 40, 0 } },
        { 41, { 43, 42, 44, 0 } },
        { 47, { 45, 48, 49, 0 } },
        { 73, { 74, 75, 76, 84, 85, 0 } },
    };
    // Page 4 of each section lists its topics in this exact order.
    for (const auto& [section, topics] : sections)
        EXPECT_EQ(Ids(HelpLinks(HelpTipPage(section, 4))), topics) << "section " << section;

    // Maps each topic to the section that lists it. It skips the index (0), and skips topics that
    // are sections themselves, since those belong to the index.
    std::map<int, int> sectionOf;
    for (const auto& [section, topics] : sections)
        if (section != 0)
            for (int topic : topics)
                if (topic != 0 && !sections.contains(topic))
                    sectionOf[topic] = section;
    // Every other non-empty tip must end its page-4 links with the index. A tip under a section
    // must also link that section first.
    for (int id = 1; id < kHelpTipCount; ++id) {
        if (sections.contains(id) || kEmptyTips.contains(id))
            continue;
        const auto ids = Ids(HelpLinks(HelpTipPage(id, 4)));
        ASSERT_FALSE(ids.empty()) << "tip " << id;
        EXPECT_EQ(ids.back(), 0) << "tip " << id << " ends its related topics with the index";
        if (sectionOf.contains(id)) {
            EXPECT_EQ(ids.front(), sectionOf[id]) << "tip " << id << " links its section first";
        }
    }
}

// A page that sends the reader to "the topics below" lists them after those words: the "How do
// I...?" page of a section opens on its own, without the related page under it.
TEST(HelpTextsTest, APageThatPointsToTopicsBelowListsThem)
{
    for (const auto& [name, text] : AllTexts()) {
        const std::size_t below = text.find("topics below");
        if (below == std::string_view::npos)
            continue;
        // The search starts at the phrase, so links before it do not count.
        EXPECT_FALSE(HelpLinks(text.substr(below)).empty()) << name << " names topics it does not list";
    }
}

TEST(HelpTextsTest, EveryTextIsWellFormedAndEveryLinkLeadsSomewhere)
{
    std::map<int, std::string_view> titleOf;
    for (const auto& [name, text] : AllTexts()) {
        ASSERT_FALSE(text.empty()) << name;
        // A text must end in a blank or ">", because a last word without a trailing blank is never
        // drawn.
        EXPECT_TRUE(text.ends_with(' ') || text.ends_with('>')) << name << " loses its last piece";
        // Walk the pieces as the layout does: a break is exactly "/0", and a word holds no token
        // characters, which would be printed as they stand.
        std::size_t at = 0;
        while (at < text.size()) {
            if (text[at] == '/') {
                EXPECT_EQ(text.substr(at, 2), "/0") << name;
                at += 2;
            } else if (text[at] == '<') {
                const std::size_t end = text.find('>', at);
                // An unfinished link ends the walk, as it ends the layout.
                if (end == std::string_view::npos)
                    break;
                at = end + 1;
            } else {
                const std::size_t blank = text.find(' ', at);
                // With no blank left, substr takes the rest of the text and the walk ends.
                const std::string_view word = text.substr(at, blank - at);
                EXPECT_EQ(word.find_first_of("</>"), std::string_view::npos) << name << ": " << word;
                at = blank == std::string_view::npos ? text.size() : blank + 1;
            }
        }
        for (const auto& link : HelpLinks(text)) {
            // An ASSERT here stops at the first link to an unknown id, before GlossaryTerm or
            // IsEmptyTip is asked about it.
            ASSERT_TRUE(IsHelpId(link.id)) << name << ": <" << link.id << ":" << link.title << ">";
            EXPECT_FALSE(link.title.empty()) << name;
            if (link.id >= kGlossaryFirst) {
                EXPECT_EQ(link.title, GlossaryTerm(link.id)) << name;
            } else {
                EXPECT_FALSE(IsEmptyTip(link.id)) << name << " links the empty tip " << link.id;
                // emplace keeps the first title seen for a tip id. Every later link to that id
                // must use the same title.
                const auto [known, added] = titleOf.emplace(link.id, link.title);
                EXPECT_EQ(known->second, link.title) << name << " names tip " << link.id << " differently";
            }
        }
    }
}

// Derives from ShellTest for the shell's fonts in Services().
class HelpTextsLayoutTest : public ShellTest { };

// The help box's text picture is 168 pixels wide and holds 100 lines of 12 pixels.
TEST_F(HelpTextsLayoutTest, EveryTextFitsTheTextPicture)
{
    // A memory DC with fontTiny selected measures pieces the way the help box draws them.
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    SelectObject(dc, Services().fontTiny);
    const auto width = [dc](std::string_view piece) {
        SIZE size {};
        GetTextExtentPoint32A(dc, piece.data(), int(piece.size()), &size);
        return int(size.cx);
    };
    // The blank's width is added after each word but not after a link, matching the layout.
    const int blank = width(" ");
    ASSERT_GT(blank, 0);

    for (const NamedText& named : AllTexts()) {
        // Plain names: the lambda below captures them.
        const std::string& name = named.name;
        const std::string_view text = named.text;
        int x = 0;
        int y = 0;
        // A piece wraps when x + w exceeds 168, so a piece exactly 168 wide still fits on its
        // line.
        const auto place = [&](std::string_view piece) {
            const int w = width(piece);
            EXPECT_LE(w, 168) << name << ": \"" << piece << "\" is cut at the right edge";
            if (x + w > 168) {
                x = 0;
                y += 12;
            }
            x += w;
        };
        std::size_t at = 0;
        while (at < text.size()) {
            if (text[at] == '/') {
                x = 0;
                y += 12;
                at += 2;
            } else if (text[at] == '<') {
                const std::size_t end = text.find('>', at);
                if (end == std::string_view::npos)
                    break;
                // Skips the five characters "<ddd:", so only the link's title is measured.
                place(text.substr(at + 5, end - at - 5));
                at = end + 1;
            } else {
                const std::size_t end = text.find(' ', at);
                // An unfinished word is not drawn, so it is not measured either.
                if (end == std::string_view::npos)
                    break;
                place(text.substr(at, end - at));
                x += blank;
                at = end + 1;
            }
        }
        // 100 lines of 12 pixels give 1200, and the last line must start below that.
        EXPECT_LT(y, 1200) << name << " runs past 100 lines";
    }
    DeleteDC(dc);
}

TEST(HelpTextsTest, WalkThroughTextsAreNumberedStepsWhereTheyExist)
{
    // Tips with no walk-through: the empty tips plus 81 and ids 50 to 72.
    std::set<int> empty { 14, 15, 23, 24, 46, 81 };
    for (int id = 50; id <= 72; ++id)
        empty.insert(id);
    for (int id = 0; id < kHelpTipCount; ++id) {
        const std::string_view text = WalkThroughText(id);
        EXPECT_EQ(text.empty(), empty.contains(id)) << "walk-through " << id;
        if (text.empty())
            continue;
        EXPECT_TRUE(text.ends_with(' ')) << "walk-through " << id << " loses its last word";
        // The first step follows a break, as "/0" followed by "1. ".
        EXPECT_NE(text.find("/01. "), std::string_view::npos) << "walk-through " << id << " has no first step";
        // The panel reads no links: a break is exactly "/0" at a word's start, and no word holds a
        // token character that would be printed as it stands.
        std::size_t at = 0;
        while (at < text.size()) {
            if (text[at] == '/') {
                EXPECT_EQ(text.substr(at, 2), "/0") << "walk-through " << id;
                at += 2;
                continue;
            }
            const std::size_t blank = text.find(' ', at);
            const std::string_view word = text.substr(at, blank - at);
            EXPECT_EQ(word.find_first_of("</>"), std::string_view::npos) << "walk-through " << id << ": " << word;
            at = blank == std::string_view::npos ? text.size() : blank + 1;
        }
    }
    EXPECT_TRUE(WalkThroughText(-1).empty());
    EXPECT_TRUE(WalkThroughText(kHelpTipCount).empty());
}

// The walk-through's text picture is 800 pixels high, 10 pixels a line, and its words wrap at 145.
TEST_F(HelpTextsLayoutTest, EveryWalkThroughTextFitsItsPicture)
{
    CFont mini;
    // The same 70-point Arial that the fixture creates as the mini font.
    mini.CreatePointFont(70, "Arial");
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    SelectObject(dc, static_cast<HFONT>(mini.GetSafeHandle()));
    const auto width = [dc](std::string_view word) {
        SIZE size {};
        GetTextExtentPoint32A(dc, word.data(), int(word.size()), &size);
        return int(size.cx);
    };
    for (int id = 0; id < kHelpTipCount; ++id) {
        const auto layout = LayoutHelpText(WalkThroughText(id), kWalkThroughLayout, width);
        // lastLineY is the top of the last line, so adding the 10-pixel line height gives its
        // bottom.
        EXPECT_LE(layout.lastLineY + 10, 800) << "walk-through " << id;
        for (const auto& word : layout.pieces)
            EXPECT_LE(word.width, 145) << "walk-through " << id << ": \"" << word.text << "\" is cut";
    }
    DeleteDC(dc);
}
}
}
