/*
 * Tests how a corridor description turns a folder's children into segment records. It starts with
 * a start record and ends with an end record, with file records of up to four keys, plain and
 * branch records, and batch doors between them. A table fixes exact kind strings, a sweep checks
 * that every child appears once and in order and that batches keep their size, and fixed cases
 * check key slots and IndexOf. The tree fixture builds from real folders through SetKey and
 * SetPath, counting log lines to see whether a rebuild ran.
 */
#include "BuildingFixture.h"

#include "zolt/building/CorridorDesc.h"
#include "zolt/world/Config.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zolt::test {
namespace {

// Files get keys 100, 101, ... and folders 500, 501, ... in the order given.
std::vector<CorridorChild> Children(int files, int folders)
{
    std::vector<CorridorChild> children;
    // Files always come before folders here, so tests that want them mixed must reorder the
    // result.
    for (int i = 0; i < files; ++i)
        children.push_back({ 100 + i, false, "file" });
    for (int i = 0; i < folders; ++i)
        children.push_back({ 500 + i, true, "folder" });
    return children;
}

// S start, F file, P plain, R branch, D batch door, E end.
std::string Kinds(const zoltCorridorDesc& desc)
{
    std::string text;
    // The kind value indexes the string: kind 0 prints P, 1 F, 2 R, 3 D, 5 S and 6 E; no case here
    // expects the '-' at index 4.
    for (auto const& record : desc.GetRecords())
        text += "PFRD-SE"[record.kind];
    return text;
}

TEST(CorridorDesc, SegmentSequences)
{
    struct Case {
        int files, folders, batchSize;
        const char* kinds;
    };
    // Worked case: 10 files fill three file records of 4, 4 and 2 keys. With batch 2, the first
    // two file records form one batch, a plain between them, then a door, then the third: SFPFDFE.
    // Five folders at batch 2 give two branches per batch, each pair split by two plains.
    Case const cases[] = {
        { 0, 0, 2, "SE" },
        { 10, 0, 2, "SFPFDFE" },
        { 3, 2, 2, "SFPPRDRE" },
        { 0, 5, 2, "SRPPRDRPPRDRE" },
        { 1, 0, 2, "SFE" },
        { 10, 0, 1, "SFDFDFE" },
        { 10, 2, 3, "SFPFPFDRPPRE" },
        { 4, 1, 3, "SFPPRE" },
        // A stored batch size of 0 or less counts as 1 instead of writing doors for ever.
        { 10, 0, 0, "SFDFDFE" },
        { 0, 2, -5, "SRDRE" },
    };
    for (auto const& c : cases) {
        zoltCorridorDesc desc;
        auto const children = Children(c.files, c.folders);
        desc.BuildDescription(children, c.batchSize);
        EXPECT_EQ(Kinds(desc), c.kinds) << c.files << " files, " << c.folders << " folders, batch " << c.batchSize;
    }
}

TEST(CorridorDesc, RecordsHoldEveryChildOnceInOrder)
{
    // The sweep includes batch sizes -1 and 0, which must behave as 1, and the empty folder at
    // files 0, folders 0.
    for (int batchSize = -1; batchSize <= 4; ++batchSize) {
        for (int files = 0; files <= 13; ++files) {
            for (int folders = 0; folders <= 9; ++folders) {
                zoltCorridorDesc desc;
                auto children = Children(files, folders);
                // Interleave the sorts: each keeps its own order.
                std::stable_partition(children.begin(), children.end(), [](auto const& c) { return c.key % 2 == 0; });
                desc.BuildDescription(children, batchSize);
                SCOPED_TRACE(testing::Message() << files << " files, " << folders << " folders, batch " << batchSize);

                // Bounds the record count before walking it, so a description that runs away fails
                // here instead of looping through a huge list.
                ASSERT_LE(std::size_t(desc.GetCount()), 8 * children.size() + 4);
                std::vector<LONG> fileKeys, folderKeys;
                int inBatch = 0;
                for (auto const& record : desc.GetRecords()) {
                    if (record.kind == kSegmentFile) {
                        for (int slot = 1; slot <= 4; ++slot) {
                            // A slot of -1 is empty, so only real keys are collected; the first
                            // slot of a file record must never be empty.
                            if (record.Key(slot) != -1)
                                fileKeys.push_back(record.Key(slot));
                        }
                        EXPECT_NE(record.key1, -1);
                    }
                    if (record.kind == kSegmentBranch)
                        folderKeys.push_back(record.key1);
                    if (record.kind == kSegmentFile || record.kind == kSegmentBranch)
                        ++inBatch;
                    if (record.kind == kSegmentBatchDoor)
                        inBatch = 0;
                    // The count resets at each door, and a batch size of zero or less is checked
                    // against 1, matching the table's last two cases.
                    EXPECT_LE(inBatch, std::max(batchSize, 1));
                }
                std::vector<LONG> wantFiles, wantFolders;
                for (auto const& c : children)
                    (c.isDirectory ? wantFolders : wantFiles).push_back(c.key);
                EXPECT_EQ(fileKeys, wantFiles);
                EXPECT_EQ(folderKeys, wantFolders);
                EXPECT_EQ(desc.GetRecords().front().kind, kSegmentStart);
                EXPECT_EQ(desc.GetRecords().back().kind, kSegmentEnd);
                // A batch door always has something behind it.
                EXPECT_NE(desc.GetRecords()[std::size_t(desc.GetCount()) - 2].kind, kSegmentBatchDoor);
            }
        }
    }
}

TEST(CorridorDesc, FileRecordSlotsAndIndexOf)
{
    zoltCorridorDesc desc;
    auto const children = Children(42, 0);
    desc.BuildDescription(children, 2);
    // S F P F D F P F ...: record 7 is the fourth file record, files 12 to 15.
    ASSERT_EQ(desc.GetRecord(7).kind, kSegmentFile);
    EXPECT_EQ(desc.GetRecord(7).key3, 114);
    EXPECT_EQ(desc.IndexOf(114), 7);
    EXPECT_EQ(desc.IndexOf(100), 1);
    // A key in no record, including the -1 used for empty slots, gives 0, the index of the start
    // record.
    EXPECT_EQ(desc.IndexOf(999), 0);
    EXPECT_EQ(desc.IndexOf(-1), 0);

    zoltCorridorDesc three;
    auto const few = Children(3, 2);
    three.BuildDescription(few, 2);
    SegmentRecord const& record = three.GetRecord(1);
    EXPECT_EQ(record.key1, 100);
    EXPECT_EQ(record.key3, 102);
    EXPECT_EQ(record.key4, -1);
    // Start, plain and end hold zeros, never -1.
    EXPECT_EQ(three.GetRecord(0).key2, 0);
    // 501 is the second folder; in SFPPRDRE its branch record is the one after the door, index 6.
    EXPECT_EQ(three.IndexOf(501), 6);
}

class CorridorDescTree : public BuildingFixture {
protected:
    // Reads the whole log on each call, so counts include everything logged earlier in the test.
    // The search resumes one past each hit, so overlapping matches also count.
    int LogCount(std::string_view text) const
    {
        std::ifstream in(m_temp / "log" / "zolt.log", std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        std::string const log = all.str();
        int count = 0;
        for (auto pos = log.find(text); pos != std::string::npos; pos = log.find(text, pos + 1))
            ++count;
        return count;
    }
};

TEST_F(CorridorDescTree, DescribesAFolderOfTheTree)
{
    MakeFile("Work\\a.txt");
    MakeFile("Work\\b.txt");
    MakeFile("Work\\c.txt");
    MakeFolder("Work\\Sub1");
    MakeFolder("Work\\Sub2");
    LONG const work = KeyOf("C:\\Work");
    ASSERT_NE(work, -1);

    // The batch size lives in the shared config, so it is saved here and put back at the end of
    // the test.
    int const savedBatch = zoltConfig.CorridorBatchSize();
    zoltConfig.SetCorridorBatchSize(2);
    zoltCorridorDesc desc(&Root());
    desc.SetKey(work);
    EXPECT_EQ(Kinds(desc), "SFPPRDRE");
    EXPECT_EQ(desc.GetRecord(4).key1, KeyOf("C:\\Work\\Sub1"));
    EXPECT_EQ(desc.IndexOf(KeyOf("C:\\Work\\b.txt")), 1);
    // numelems 5 is the three files plus the two sub-folders.
    EXPECT_EQ(LogCount("zoltCorridorDesc::SetPath -- numelems 5"), 1);
    EXPECT_EQ(LogCount("There are 8 segments in this corridor"), 1);

    // The same key does not rebuild; SetPath always does.
    zoltConfig.SetCorridorBatchSize(0);
    // The key is unchanged, so SetKey does not rebuild and the new batch size of 0 only takes
    // effect through the SetPath call below.
    desc.SetKey(work);
    EXPECT_EQ(LogCount("numelems"), 1);
    desc.SetPath();
    EXPECT_EQ(LogCount("numelems"), 2);
    EXPECT_EQ(Kinds(desc), "SFDRDRE"); // batch 1: one file or branch segment per batch
    zoltConfig.SetCorridorBatchSize(savedBatch);
}

TEST_F(CorridorDescTree, AFolderThatIsGoneGivesAnEmptyCorridor)
{
    MakeFolder("Work\\Empty");
    zoltCorridorDesc desc(&Root());
    desc.SetKey(KeyOf("C:\\Work\\Empty"));
    EXPECT_EQ(Kinds(desc), "SE");
    // A key found in no tree still gives just start and end, and GetKey reports the key as given.
    desc.SetKey(987654);
    EXPECT_EQ(Kinds(desc), "SE");
    EXPECT_EQ(desc.GetKey(), 987654);
}

} // namespace
} // namespace zolt::test
