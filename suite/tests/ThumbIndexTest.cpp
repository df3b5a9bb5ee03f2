// The thumbnail store's name index and its journal, read from bytes: what a damaged entry stops,
// and what an index with no entry leaves.
#include "suite/thumbs/ThumbIndex.h"

#include <gtest/gtest.h>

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

} // namespace
