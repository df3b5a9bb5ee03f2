// The thumbnail store's name index and its journal, read from bytes: what a damaged entry stops,
// what an index with no entry leaves, and one path to an id whichever way entries arrive.
#include "suite/thumbs/ThumbIndex.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> JournalOfEntries(std::initializer_list<std::pair<std::string, std::uint32_t>> entries)
{
    std::vector<std::uint8_t> bytes;
    for (const auto& [path, id] : entries) {
        const auto entry = zoltThumbIndex::JournalEntry(path, id);
        bytes.insert(bytes.end(), entry.begin(), entry.end());
    }
    return bytes;
}

// An entry whose path is longer than any of the suite's, whole as it stands, is damage: neither it
// nor anything after it is taken.
TEST(ThumbIndexTest, AJournalEntryPastTheLongestPathEndsTheReplay)
{
    const std::string longest(4096, 'p');
    const std::string past(4097, 'q');
    zoltThumbIndex index;
    EXPECT_EQ(index.ReplayJournal(JournalOfEntries({ { "C:\\a.txt", 1 }, { longest, 2 }, { past, 3 }, { "C:\\b.txt", 4 } })), 2);
    std::uint32_t id = 0;
    EXPECT_EQ(index.Lookup("c:\\A.TXT", id), 0);
    EXPECT_EQ(id, 1u);
    EXPECT_EQ(index.Lookup(longest, id), 0);
    EXPECT_EQ(id, 2u);
    EXPECT_EQ(index.Lookup(past, id), 1);
    EXPECT_EQ(index.Lookup("C:\\b.txt", id), 1);
}

// An index file that lists nothing says so, and the entries already held stay.
TEST(ThumbIndexTest, AnIndexWithNoEntryIsReportedAndLeavesTheEntriesHeld)
{
    zoltThumbIndex index;
    ASSERT_EQ(index.Add("C:\\Docs\\Letter.txt", 7), 0);
    EXPECT_EQ(index.LoadFromBytes(zoltThumbIndex().SaveToBytes()), 1);
    std::uint32_t id = 0;
    EXPECT_EQ(index.Lookup("C:\\Docs\\Letter.txt", id), 0);
    EXPECT_EQ(id, 7u);

    zoltThumbIndex listed;
    ASSERT_EQ(listed.Add("C:\\Docs\\Notes.txt", 9), 0);
    EXPECT_EQ(index.LoadFromBytes(listed.SaveToBytes()), 0);
    EXPECT_EQ(index.Lookup("C:\\Docs\\Notes.txt", id), 0);
    EXPECT_EQ(id, 9u);
}

// A record is one file's preview: whichever way an entry arrives (added, from the journal, from an
// index file), no id is ever listed under two paths, and an index file that lists one id under
// several paths gives none of them.
TEST(ThumbIndexTest, NoIdIsEverListedUnderTwoPaths)
{
    auto const fileOf = [](std::initializer_list<std::pair<std::string, std::uint32_t>> entries) {
        // Written as an index file is, so that one id may stand under several paths.
        std::vector<std::uint8_t> bytes { std::uint8_t(entries.size()), 0, 0, 0 };
        for (const auto& [path, id] : entries) {
            bytes.push_back(std::uint8_t(path.size()));
            bytes.insert(bytes.end(), path.begin(), path.end());
            for (int i = 0; i < 4; ++i)
                bytes.push_back(std::uint8_t(id >> (8 * i)));
        }
        return bytes;
    };
    using Listing = std::vector<std::pair<std::string, std::optional<std::uint32_t>>>;
    struct Case {
        const char* what;
        std::function<void(zoltThumbIndex&)> steps;
        Listing expected;
    };
    Case const cases[] {
        { "a second path added under an id", [](zoltThumbIndex& index) {
             index.Add("c:\\a.txt", 1);
             index.Add("C:\\B.txt", 1);
         },
            { { "c:\\a.txt", std::nullopt }, { "c:\\b.txt", 1 } } },
        { "a path that moved to another id leaves its old one free", [](zoltThumbIndex& index) {
             index.Add("c:\\a.txt", 1);
             index.Add("c:\\a.txt", 2);
             index.Add("c:\\b.txt", 1);
         },
            { { "c:\\a.txt", 2 }, { "c:\\b.txt", 1 } } },
        { "a path removed leaves its id free", [](zoltThumbIndex& index) {
             index.Add("c:\\a.txt", 1);
             index.Remove("c:\\a.txt");
             index.Add("c:\\b.txt", 1);
             index.Add("c:\\c.txt", 2);
         },
            { { "c:\\a.txt", std::nullopt }, { "c:\\b.txt", 1 }, { "c:\\c.txt", 2 } } },
        { "the journal's later entry over the file's", [&](zoltThumbIndex& index) {
             index.LoadFromBytes(fileOf({ { "c:\\a.txt", 1 }, { "c:\\c.txt", 3 } }));
             index.ReplayJournal(JournalOfEntries({ { "c:\\b.txt", 1 }, { "c:\\c.txt", 4 }, { "c:\\a.txt", 4 } }));
         },
            { { "c:\\a.txt", 4 }, { "c:\\b.txt", 1 }, { "c:\\c.txt", std::nullopt } } },
        { "an index file listing one id under two paths", [&](zoltThumbIndex& index) {
             index.Add("c:\\d.txt", 1);
             index.LoadFromBytes(fileOf({ { "c:\\a.txt", 1 }, { "c:\\b.txt", 1 }, { "c:\\c.txt", 2 } }));
         },
            { { "c:\\a.txt", std::nullopt }, { "c:\\b.txt", std::nullopt }, { "c:\\c.txt", 2 }, { "c:\\d.txt", std::nullopt } } },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        zoltThumbIndex index;
        c.steps(index);
        for (const auto& [path, expected] : c.expected) {
            std::uint32_t id = 0;
            bool const listed = index.Lookup(path, id) == 0;
            EXPECT_EQ(listed ? std::optional(id) : std::nullopt, expected) << path;
        }
        // What it saves reads back as it is.
        zoltThumbIndex again;
        again.LoadFromBytes(index.SaveToBytes());
        EXPECT_EQ(again.SaveToBytes(), index.SaveToBytes());
    }
}

} // namespace
