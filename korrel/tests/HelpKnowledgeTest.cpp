/*
 * Tests the help knowledge's archive form. A knowledge value is stored through a CArchive into a
 * memory file, loaded back and compared whole and byte for byte, using texts of each length form
 * and a rule with no room left for an end mark. Damaged input is refused, cut short or with counts
 * beyond its bytes, and the object being loaded keeps what it held. The built topics file must
 * load, and each control in it must point at a topic that has a name.
 */
#include "korrel/help/HelpKnowledge.h"

#include "platform/core/CFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<BYTE> StoredKnowledge(const korrel::HelpKnowledge& knowledge)
{
    // The archive must be closed before Detach, so that its buffered bytes reach the memory file;
    // a failed Close fails the calling test but still returns what was written.
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    knowledge.Store(ar);
    EXPECT_TRUE(ar.Close());
    return file.Detach();
}

bool LoadKnowledge(std::span<const BYTE> bytes, korrel::HelpKnowledge& knowledge)
{
    // The archive is aborted whatever Load answers, so the result is only Load's own verdict.
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    const bool loaded = knowledge.Load(ar);
    ar.Abort();
    return loaded;
}

korrel::HelpRule RuleOf(std::vector<LONG> phrases, std::vector<BYTE> conditions)
{
    // Copies into the rule's fixed arrays from their start; std::copy checks no bounds, so each
    // vector must fit its array, and the slots after them keep HelpRule's defaults.
    korrel::HelpRule rule;
    std::copy(phrases.begin(), phrases.end(), rule.phrases.begin());
    std::copy(conditions.begin(), conditions.end(), rule.conditions.begin());
    return rule;
}

// Texts of every length form: one byte below 255, 0xFF and 16 bits below 0xFFFE, else 0xFF,
// 0xFFFF and 32 bits.
korrel::HelpKnowledge EveryLengthForm()
{
    korrel::HelpKnowledge knowledge;
    // Control-to-topic pairs, including a negative control id and ids on both sides of 128.
    knowledge.controls = { { -301, 301 }, { 3, 1103 }, { 128, 1128 } };
    // Lengths on both sides of each border: 254 and 255 around the one-byte form, 65534 and 65535
    // around the 16-bit form, and 70000, which needs 32 bits.
    const std::size_t lengths[] = { 0, 254, 255, 65534, 65535, 70000 };
    LONG id = 1;
    for (std::size_t length : lengths) {
        // Ids 1 to 6 each get a name, a text and a phrase of the same length.
        knowledge.names[id] = CString(std::string(length, 'n').c_str());
        knowledge.texts[id] = CString(std::string(length, 't').c_str());
        knowledge.phrases[id] = CString(std::string(length, 'p').c_str());
        ++id;
    }
    // Rule 1 fills all thirteen phrase slots and four conditions, followed by an all-default rule.
    knowledge.rules[1] = { RuleOf({ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13 }, { 65, 66, 67, 68 }), RuleOf({}, {}) };
    knowledge.rules[2] = { RuleOf({ 4 }, { 65 }) };
    return knowledge;
}

TEST(HelpKnowledge, EveryLengthFormAndAFullRuleRoundTripByteForByte)
{
    const auto knowledge = EveryLengthForm();
    const auto bytes = StoredKnowledge(knowledge);

    // The name block starts after the control block: count, 3 pairs, then its own count.
    const std::size_t names = 4 + 3 * 8 + 4;
    // Worked offsets: the controls take 4 + 3 × 8 = 28 bytes and the name count 4 more, so names
    // start at 32. The first entry's 4-byte id is followed by length byte 0. The second entry
    // starts 5 bytes later, and its length byte 254 sits after its own id.
    EXPECT_EQ(bytes[names + 4], 0); // id, then the empty text's length byte
    EXPECT_EQ(bytes[names + 5 + 4], 254);
    // The third entry starts after the second's byte 254, its 254 bytes of text and its 4-byte id;
    // 255 is written as the 0xFF marker and then 255 as 16 bits, low byte first.
    EXPECT_EQ(std::vector<BYTE>(bytes.begin() + names + 5 + 4 + 1 + 254 + 4, bytes.begin() + names + 5 + 4 + 1 + 254 + 4 + 3),
        (std::vector<BYTE> { 0xFF, 0xFF, 0x00 }));

    korrel::HelpKnowledge read;
    ASSERT_TRUE(LoadKnowledge(bytes, read));
    EXPECT_EQ(read, knowledge);
    // Storing the loaded value again gives the same bytes, so load and store are exact inverses
    // for this input.
    EXPECT_EQ(StoredKnowledge(read), bytes);
    EXPECT_EQ(read.names.at(6).GetLength(), 70000);
    // Thirteen phrases leave no room for an end mark.
    EXPECT_EQ(read.rules.at(1)[0].phrases[12], 13);
}

TEST(HelpKnowledge, TheWriterEndsARuleAtItsFirstEndMark)
{
    korrel::HelpKnowledge knowledge;
    knowledge.rules[5] = { RuleOf({ 7, -1, 9 }, { 65, 0xFF, 70 }) };
    korrel::HelpKnowledge read;
    ASSERT_TRUE(LoadKnowledge(StoredKnowledge(knowledge), read));
    EXPECT_EQ(read.rules.at(5)[0], RuleOf({ 7 }, { 65 }));
}

TEST(HelpKnowledge, ADamagedFileFailsAndLeavesWhatWasThere)
{
    const auto bytes = StoredKnowledge(EveryLengthForm());
    korrel::HelpKnowledge before;
    before.names[9] = "kept";

    // Cut anywhere inside, the file does not load; nothing half-read is taken.
    for (std::size_t cut : { std::size_t { 2 }, std::size_t { 40 }, std::size_t { 300 }, bytes.size() / 2, bytes.size() - 1 }) {
        // Each cut starts again from a copy of before, so a partial write left by one cut cannot
        // show up in the next one.
        korrel::HelpKnowledge knowledge = before;
        EXPECT_FALSE(LoadKnowledge(std::span(bytes.data(), cut), knowledge)) << cut;
        EXPECT_EQ(knowledge, before) << cut;
    }

    // Counts far beyond the bytes are refused before anything is read for them.
    for (std::size_t block : { 0, 1, 4 }) {
        std::vector<BYTE> huge;
        for (std::size_t i = 0; i < block; ++i)
            huge.insert(huge.end(), { 0, 0, 0, 0 });
        // Leading zero words are empty block counts, so the huge count of 0x7FFFFFFF lands as the
        // first, second or fifth count, with only four bytes after it.
        huge.insert(huge.end(), { 0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0 });
        korrel::HelpKnowledge knowledge = before;
        EXPECT_FALSE(LoadKnowledge(huge, knowledge)) << block;
        EXPECT_EQ(knowledge, before);
    }
    // Four zero counts, then a 1, a 7, and then 0x7FFFFFFF as the next count, far beyond the bytes
    // left.
    std::vector<BYTE> manyRules = { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 7, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F };
    korrel::HelpKnowledge knowledge;
    EXPECT_FALSE(LoadKnowledge(manyRules, knowledge));

    // Negative counts are empty blocks.
    const std::vector<BYTE> negative(20, 0xFF);
    // Twenty 0xFF bytes read as five 32-bit counts of -1. Each is taken as an empty block, so the
    // load succeeds and the result equals a default-built knowledge.
    EXPECT_TRUE(LoadKnowledge(negative, knowledge));
    EXPECT_EQ(knowledge, korrel::HelpKnowledge {});
}

TEST(HelpKnowledge, TheBuiltTopicsFileLoadsWhole)
{
    const std::filesystem::path path = std::filesystem::path(KORREL_ART_FOLDER) / "Korrel.zyhlp";
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    const std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    korrel::HelpKnowledge knowledge;
    ASSERT_TRUE(LoadKnowledge(bytes, knowledge));
    EXPECT_GT(knowledge.names.size(), 50u);
    // A control whose topic has no name would show nothing, so each mapping is checked.
    for (const auto& [control, topic] : knowledge.controls)
        EXPECT_TRUE(knowledge.names.contains(topic)) << control;
    EXPECT_TRUE(knowledge.controls.contains(-301));
    EXPECT_TRUE(knowledge.controls.contains(128));
}

} // namespace
