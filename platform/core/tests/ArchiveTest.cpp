/*
 * Checks the archive format both byte by byte and by round trips: little-endian scalars, the
 * escaped length prefixes of texts and counts, wide texts turned into UTF-8, and object graphs
 * written as class headers, class references and object indices. Most tests store values, compare
 * the bytes with expected hex, then read them back through a loading archive over a CMemFile. The
 * failure tests feed damaged input and check three things: the first error cause is kept, later
 * reads give zero, and the objects loaded so far are collected from GetLoadedObjects. Round trips
 * go through disk files with two buffer sizes and through memory.
 */
#include "platform/core/CArchive.h"
#include "platform/core/Collections.h"

#include "ArchiveTestClasses.h"
#include "ArchiveTestSupport.h"
#include "testkit/Golden.h"
#include "testkit/SeededRandom.h"
#include "testkit/TempFolder.h"

#include <gtest/gtest.h>

using testkit::Hex;

namespace {

// Takes a by value, so the result is a new vector holding a's bytes followed by b's; with an empty
// b it simply returns a's bytes.
std::vector<std::uint8_t> Concat(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST(ArchiveValues, LittleEndianWidths)
{
    auto bytes = Stored([](CArchive& ar) {
        // Worked bytes: LONG -2 is fe ff ff ff in two's complement, 1.5f is 0x3FC00000 and so 00
        // 00 c0 3f, and -2.0 has only its top byte c0 set.
        ar << BYTE { 0x12 } << WORD { 0x3456 } << DWORD { 0x789ABCDE } << LONG { -2 } << 1.5f << -2.0;
        // The 64-bit value comes out lowest byte first, starting with 08, and true takes a single
        // byte 01.
        ar << std::int64_t { 0x0102030405060708 } << true;
    });
    EXPECT_BYTES_EQ(Hex("12  56 34  de bc 9a 78  fe ff ff ff  00 00 c0 3f  00 00 00 00 00 00 00 c0"
                        "08 07 06 05 04 03 02 01  01"),
        bytes);
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    BYTE b = 0;
    WORD w = 0;
    DWORD d = 0;
    LONG l = 0;
    float f = 0;
    double g = 0;
    std::int64_t q = 0;
    bool flag = false;
    ar >> b >> w >> d >> l >> f >> g >> q >> flag;
    EXPECT_FALSE(ar.Failed());
    EXPECT_EQ(b, 0x12);
    EXPECT_EQ(w, 0x3456);
    EXPECT_EQ(d, 0x789ABCDEu);
    EXPECT_EQ(l, -2);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(g, -2.0);
    EXPECT_EQ(q, 0x0102030405060708);
    EXPECT_TRUE(flag);
    // Remaining at zero shows the reads took exactly the 32 bytes stored: 1 + 2 + 4 + 4 + 4 + 8 +
    // 8 + 1.
    EXPECT_EQ(ar.Remaining(), 0u);
}

struct StringCase {
    size_t length;
    const char* prefix;
};

TEST(ArchiveStrings, LengthPrefixAtEveryBoundary)
{
    // Below 255 the prefix is one byte. From 255 it is ff and a 16-bit length, so 300 gives ff 2c
    // 01 (0x012C). Lengths from 65534 need ff ff ff and a 32-bit length, so 70000 gives 70 11 01
    // 00 (0x00011170). The 16-bit values fffe and ffff are taken as escapes, so 65533 (0xFFFD) is
    // the largest length in the 16-bit form.
    const StringCase cases[] = {
        { 0, "00" },
        { 1, "01" },
        { 254, "fe" },
        { 255, "ff ff 00" },
        { 300, "ff 2c 01" },
        { 65533, "ff fd ff" },
        { 65534, "ff ff ff fe ff 00 00" },
        { 65535, "ff ff ff ff ff 00 00" },
        { 70000, "ff ff ff 70 11 01 00" },
    };
    for (const StringCase& c : cases) {
        SCOPED_TRACE(c.length);
        std::string text(c.length, 'x');
        // Cycling through the alphabet instead of repeating 'x' makes a shifted or dropped byte
        // show up in the comparison.
        for (size_t i = 0; i < c.length; ++i)
            text[i] = static_cast<char>('a' + i % 26);
        auto bytes = Stored([&](CArchive& ar) { ar << CString(text); });
        auto prefix = Hex(c.prefix);
        // The stored form is only the prefix followed by the raw characters, with no terminator.
        ASSERT_EQ(bytes.size(), prefix.size() + c.length);
        EXPECT_BYTES_EQ(prefix, std::span(bytes).first(prefix.size()));
        // The bytes after the prefix must equal the text itself, so no conversion happens on plain
        // text.
        EXPECT_EQ(std::string(bytes.begin() + static_cast<long>(prefix.size()), bytes.end()), text);

        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load);
        CString back;
        ar >> back;
        EXPECT_FALSE(ar.Failed());
        EXPECT_EQ(back.str(), text);
        EXPECT_EQ(ar.Remaining(), 0u);
    }
}

TEST(ArchiveStrings, WideTextsAreReadAsUtf8)
{
    struct WideCase {
        const char* hex;
        const char* utf8;
    };
    // A wide text is ff fe ff followed by an ordinary length prefix counting 16-bit little-endian
    // units, so 02 41 00 42 00 is two units; e9 00 and ac 20 are single units and 3d d8 00 de a
    // pair of units.
    const WideCase cases[] = {
        { "ff fe ff 00", "" },
        { "ff fe ff 02 41 00 42 00", "AB" },
        // e-acute, the euro sign, and U+1F600 as a surrogate pair.
        { "ff fe ff 04 e9 00 ac 20 3d d8 00 de", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80" },
        // An unpaired surrogate becomes U+FFFD.
        { "ff fe ff 02 3d d8 41 00", "\xef\xbf\xbd"
                                     "A" },
    };
    for (const WideCase& c : cases) {
        SCOPED_TRACE(c.hex);
        // The appended 07 must still come back as the next byte, which proves the reader took
        // exactly the units its length named.
        auto bytes = Concat(Hex(c.hex), Hex("07"));
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load);
        CString text;
        BYTE after = 0;
        ar >> text >> after;
        EXPECT_FALSE(ar.Failed());
        EXPECT_EQ(text, c.utf8);
        EXPECT_EQ(after, 7);
    }
    // A wide text with the 16-bit length form: 300 characters.
    std::vector<std::uint8_t> wide = Hex("ff fe ff ff 2c 01");
    for (int i = 0; i < 300; ++i)
        wide.insert(wide.end(), { 'z', 0 });
    CMemFile file(wide);
    CArchive ar(&file, CArchive::load);
    CString text;
    ar >> text;
    EXPECT_FALSE(ar.Failed());
    EXPECT_EQ(text.str(), std::string(300, 'z'));
}

TEST(ArchiveCounts, SixteenBitsWithEscape)
{
    struct CountCase {
        DWORD count;
        const char* hex;
    };
    // A count is 16 bits and ff ff is its escape to a following 32-bit value, so 0xFFFF itself
    // needs six bytes while 0xFFFE still fits in two.
    const CountCase cases[] = {
        { 0, "00 00" },
        { 1, "01 00" },
        { 0xFFFE, "fe ff" },
        { 0xFFFF, "ff ff ff ff 00 00" },
        { 0x10000, "ff ff 00 00 01 00" },
        { 0xFFFFFFFF, "ff ff ff ff ff ff" },
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.count);
        auto bytes = Stored([&](CArchive& ar) { ar.WriteCount(c.count); });
        EXPECT_BYTES_EQ(Hex(c.hex), bytes);
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load);
        EXPECT_EQ(ar.ReadCount(), c.count);
        EXPECT_FALSE(ar.Failed());
    }
}

// Two objects of one class, a repeat of the first, an object of a second class and a null, in a
// list: the class header once per class, then 0x8000|index; repeats by object index.
TEST(ArchiveObjects, GraphWithRepeatedObjectsAndClasses)
{
    TestNode a;
    a.name = "a";
    a.value = 1;
    TestNode b;
    b.name = "b";
    b.value = 2;
    b.link = &a;
    TestLeaf c;
    c.word = 0xBEEF;
    CObList list;
    list.AddTail(&a);
    list.AddTail(&b);
    list.AddTail(&a);
    list.AddTail(&c);
    list.AddTail(nullptr);

    // Classes and objects share one sequence of numbers, which is why b's link to a is written as
    // the plain index 02 00 and the later class reference as 01 80.
    auto bytes = Stored([&](CArchive& ar) { list.Serialize(ar); });
    EXPECT_BYTES_EQ(Hex("05 00" // count
                        "ff ff 01 00 08 00 54 65 73 74 4e 6f 64 65" // new class TestNode, schema 1 (#1)
                        "01 61  01 00 00 00  00 00" // a (#2): "a", 1, null link
                        "01 80" // class #1
                        "01 62  02 00 00 00  02 00" // b (#3): "b", 2, link to #2
                        "02 00" // a again
                        "ff ff 02 00 08 00 54 65 73 74 4c 65 61 66" // new class TestLeaf, schema 2 (#4)
                        "ef be" // c (#5)
                        "00 00"), // null
        bytes);

    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    CObList back;
    back.Serialize(ar);
    ASSERT_FALSE(ar.Failed());
    LoadedObjects owned { ar.GetLoadedObjects() };
    ASSERT_EQ(back.GetCount(), 5);
    // Five list entries but only three loaded objects: the repeat of a resolves to the copy
    // already loaded, and the null tag loads nothing.
    ASSERT_EQ(owned.objects.size(), 3u);
    POSITION pos = back.GetHeadPosition();
    auto* a2 = static_cast<TestNode*>(back.GetNext(pos));
    auto* b2 = static_cast<TestNode*>(back.GetNext(pos));
    CObject* a3 = back.GetNext(pos);
    CObject* c2 = back.GetNext(pos);
    CObject* null2 = back.GetNext(pos);
    ASSERT_TRUE(a2->IsKindOf(RUNTIME_CLASS(TestNode)));
    EXPECT_EQ(a2->name, "a");
    EXPECT_EQ(b2->value, 2u);
    // The link read inside b resolves by index to the same object the list received first.
    EXPECT_EQ(b2->link, a2);
    EXPECT_EQ(a3, a2);
    ASSERT_TRUE(c2->IsKindOf(RUNTIME_CLASS(TestLeaf)));
    EXPECT_EQ(static_cast<TestLeaf*>(c2)->word, 0xBEEF);
    EXPECT_EQ(null2, nullptr);
}

// Indices from 0x7FFF on take the 0x7FFF escape and a 32-bit index (with 0x80000000 for a class).
TEST(ArchiveObjects, BigIndices)
{
    // The 0x7FFE leaves fill indices up to 0x7FFF, so the next class and objects land at 0x8000
    // and beyond, past the 15-bit short form.
    std::vector<TestLeaf> leaves(0x7FFE); // indices 2 .. 0x7FFF (the class is #1)
    TestNode node; // class #0x8000, object #0x8001
    TestNode node2; // class reference #0x8000, object #0x8002
    auto bytes = Stored([&](CArchive& ar) {
        for (TestLeaf& leaf : leaves)
            ar.WriteObject(&leaf);
        ar.WriteObject(&node);
        ar.WriteObject(&node2);
        ar.WriteObject(&leaves.back()); // #0x7FFF
        ar.WriteObject(&node); // #0x8001
    });
    // After the escape ff 7f, a 32-bit value follows: 0x80008000 names class 0x8000, 0x00007FFF
    // the last leaf and 0x00008001 the first node. Index 0x7FFF already needs the escape because
    // ff 7f is reserved for it. Each TestNode body is an empty name, a zero value and a null link.
    const char* tail = "ff ff 01 00 08 00 54 65 73 74 4e 6f 64 65  00  00 00 00 00  00 00" // node
                       "ff 7f 00 80 00 80  00  00 00 00 00  00 00" // node2: class #0x8000
                       "ff 7f ff 7f 00 00" // leaves.back()
                       "ff 7f 01 80 00 00"; // node
    auto expectedTail = Hex(tail);
    ASSERT_GT(bytes.size(), expectedTail.size());
    EXPECT_BYTES_EQ(expectedTail, std::span(bytes).last(expectedTail.size()));

    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    std::vector<CObject*> read;
    for (size_t i = 0; i < leaves.size() + 4; ++i)
        read.push_back(ar.ReadObject(nullptr));
    LoadedObjects owned { ar.GetLoadedObjects() };
    ASSERT_FALSE(ar.Failed());
    EXPECT_EQ(owned.objects.size(), leaves.size() + 2);
    // In read, leaves.size() - 1 is the last leaf, leaves.size() and the one after are the two
    // nodes, and the last two entries are repeats that must give back those same pointers.
    EXPECT_EQ(read[leaves.size() + 2], read[leaves.size() - 1]);
    EXPECT_EQ(read[leaves.size() + 3], read[leaves.size()]);
    EXPECT_TRUE(read[leaves.size() + 1]->IsKindOf(RUNTIME_CLASS(TestNode)));
}

TEST(ArchiveObjects, VersionableSchemaReadsOlderRecords)
{
    // Stored as schema 3 with its extra word.
    TestVersioned v;
    v.extra = 9;
    // The expected bytes hold schema 03 00, the class name, then the extra word 9 as a DWORD.
    auto bytes = Stored([&](CArchive& ar) { ar.WriteObject(&v); });
    EXPECT_BYTES_EQ(Hex("ff ff 03 00 0d 00 54 65 73 74 56 65 72 73 69 6f 6e 65 64  09 00 00 00"), bytes);
    // A schema 2 record, without the extra word, followed by one byte.
    auto older = Hex("ff ff 02 00 0d 00 54 65 73 74 56 65 72 73 69 6f 6e 65 64  07");
    CMemFile file(older);
    CArchive ar(&file, CArchive::load);
    // The schema 2 record ends before the extra word; reading 07 afterwards proves the object read
    // no further, and loadedSchema shows which schema the class was given.
    CObject* o = ar.ReadObject(RUNTIME_CLASS(TestVersioned));
    // The unique_ptr takes the loaded object before any ASSERT can leave the test early.
    std::unique_ptr<CObject> owned(o);
    BYTE after = 0;
    ar >> after;
    ASSERT_FALSE(ar.Failed());
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(static_cast<TestVersioned*>(o)->loadedSchema, 2u);
    EXPECT_EQ(after, 7);
}

TEST(ArchiveObjects, TypedReadThroughDeclareSerial)
{
    TestLeaf leaf;
    leaf.word = 5;
    auto bytes = Stored([&](CArchive& ar) {
        ar << &leaf;
        ar << static_cast<CObject*>(nullptr);
    });
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    TestLeaf* back = nullptr;
    // none starts out non-null so the test can see the null tag overwrite it with nullptr.
    TestLeaf* none = &leaf;
    ar >> back >> none;
    // The loaded leaf is owned here because it is read without collecting the archive's loaded
    // objects.
    std::unique_ptr<TestLeaf> owned(back);
    ASSERT_FALSE(ar.Failed());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->word, 5);
    EXPECT_EQ(none, nullptr);

    // The same bytes read as a TestNode: the wrong kind fails.
    CMemFile again(bytes);
    CArchive ar2(&again, CArchive::load);
    TestNode* wrong = nullptr;
    ar2 >> wrong;
    EXPECT_EQ(wrong, nullptr);
    // The stored class is TestLeaf, so asking for a TestNode yields null and records badClass
    // instead of handing back an object of the wrong kind.
    EXPECT_EQ(ar2.GetError(), CArchive::badClass);
}

// Every damaged input fails with its cause; nothing crashes, nothing is left allocated (the
// sanitizer build checks leaks), and later reads give zero.
TEST(ArchiveFailures, DamagedInputsFailCleanly)
{
    enum Reader { kDword,
        kString,
        kCount,
        kObject,
        kList,
        kDwordArray,
        kStringArray,
        kObArray };
    struct FailCase {
        const char* name;
        const char* hex;
        Reader reader;
        CArchive::Error error;
    };
    // Each case names the reader to run and the error that must be recorded first. The huge 32-bit
    // length claims 0xFFFFFFFF bytes with one left and ends as endOfFile. The array cases are
    // refused as tooLarge from the count alone, for example 0x40000000 DWORDs against the four
    // bytes that follow. The list instead runs into the end of input while reading elements.
    const FailCase cases[] = {
        { "empty dword", "", kDword, CArchive::endOfFile },
        { "short dword", "01 02 03", kDword, CArchive::endOfFile },
        { "empty string", "", kString, CArchive::endOfFile },
        { "string shorter than its prefix", "05 61 62 63", kString, CArchive::endOfFile },
        { "16-bit prefix cut", "ff 01", kString, CArchive::endOfFile },
        { "16-bit string cut", "ff 2c 01 61 62", kString, CArchive::endOfFile },
        { "32-bit prefix cut", "ff ff ff 00 00", kString, CArchive::endOfFile },
        { "huge 32-bit length", "ff ff ff ff ff ff ff 61", kString, CArchive::endOfFile },
        { "wide text cut", "ff fe ff 03 41 00 42", kString, CArchive::endOfFile },
        { "wide marker twice", "ff fe ff ff fe ff 00", kString, CArchive::genericException },
        { "empty count", "", kCount, CArchive::endOfFile },
        { "count escape cut", "ff ff 01 00", kCount, CArchive::endOfFile },
        { "empty object", "", kObject, CArchive::endOfFile },
        { "unknown class", "ff ff 01 00 03 00 5a 7a 7a", kObject, CArchive::badClass },
        { "class name cut", "ff ff 01 00 08 00 54 65 73 74", kObject, CArchive::endOfFile },
        { "empty class name", "ff ff 01 00 00 00", kObject, CArchive::badClass },
        { "class name too long", "ff ff 01 00 c8 00 41 41 41 41", kObject, CArchive::badClass },
        { "wrong schema", "ff ff 07 00 08 00 54 65 73 74 4c 65 61 66 01 00", kObject, CArchive::badSchema },
        { "class without schema", "ff ff ff ff 0b 00 54 65 73 74 44 79 6e 61 6d 69 63", kObject,
            CArchive::badClass },
        { "object index never given", "07 00", kObject, CArchive::badIndex },
        { "class index never given", "05 80", kObject, CArchive::badIndex },
        { "class index zero", "00 80", kObject, CArchive::badIndex },
        { "big object index never given", "ff 7f 00 00 01 00", kObject, CArchive::badIndex },
        { "big tag cut", "ff 7f 00 00", kObject, CArchive::endOfFile },
        { "object record cut", "ff ff 02 00 08 00 54 65 73 74 4c 65 61 66 01", kObject, CArchive::endOfFile },
        { "nested record cut",
            "ff ff 01 00 08 00 54 65 73 74 4e 6f 64 65 01 61 01 00 00 00  01 80 01 62 02 00 00", kObject,
            CArchive::endOfFile },
        // A list: first a leaf (#1 class, #2 object), then a reference to #1 as an object.
        { "class index used as object",
            "02 00 ff ff 02 00 08 00 54 65 73 74 4c 65 61 66 01 00  01 00", kList, CArchive::badClass },
        // ... and #2 (an object) used as a class.
        { "object index used as class",
            "02 00 ff ff 02 00 08 00 54 65 73 74 4c 65 61 66 01 00  02 80", kList, CArchive::badClass },
        { "list longer than its input", "ff ff ff ff ff ff 00 00 00 00", kList, CArchive::endOfFile },
        { "dword array longer than its input", "ff ff 00 00 00 40 01 00 00 00", kDwordArray, CArchive::tooLarge },
        { "string array longer than its input", "ff ff ff ff ff ff 00", kStringArray, CArchive::tooLarge },
        { "object array longer than its input", "ff ff ff ff ff 0f 00 00", kObArray, CArchive::tooLarge },
    };
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto bytes = Concat(Hex(c.hex), {});
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load);
        switch (c.reader) {
        case kDword: {
            // The targets start non-zero or non-empty so that a failed read is seen to clear them.
            DWORD d = 1;
            ar >> d;
            EXPECT_EQ(d, 0u);
            break;
        }
        case kString: {
            CString s("old");
            ar >> s;
            EXPECT_TRUE(s.IsEmpty());
            break;
        }
        case kCount:
            ar.ReadCount();
            break;
        case kObject:
            EXPECT_EQ(ar.ReadObject(nullptr), nullptr);
            break;
        case kList: {
            CObList list;
            list.Serialize(ar);
            break;
        }
        case kDwordArray: {
            CDWordArray array;
            array.Serialize(ar);
            EXPECT_EQ(array.GetSize(), 0);
            break;
        }
        case kStringArray: {
            CStringArray array;
            array.Serialize(ar);
            EXPECT_EQ(array.GetSize(), 0);
            break;
        }
        case kObArray: {
            CObArray array;
            array.Serialize(ar);
            EXPECT_EQ(array.GetSize(), 0);
            break;
        }
        }
        // The objects loaded before the failure are gathered into owned, as in the other object
        // tests.
        LoadedObjects owned { ar.GetLoadedObjects() };
        EXPECT_TRUE(ar.Failed());
        EXPECT_EQ(ar.GetError(), c.error);
        DWORD later = 1;
        // After a failure every further read yields zero, and GetError keeps the first cause
        // instead of the endOfFile this read meets.
        ar >> later;
        EXPECT_EQ(later, 0u);
        EXPECT_EQ(ar.GetError(), c.error); // the first cause stays
    }
}

// A length checked against what is left: exactly the bytes that remain pass, one more fails.
TEST(ArchiveFailures, ALengthMayTakeExactlyWhatRemains)
{
    auto bytes = Concat(Hex("01 02 03 04"), {});
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    // Four bytes remain, so asking for 4 passes without setting an error; asking for 5 records
    // tooLarge, not endOfFile.
    EXPECT_TRUE(ar.EnsureAvailable(4));
    EXPECT_FALSE(ar.Failed());
    EXPECT_FALSE(ar.EnsureAvailable(5));
    EXPECT_EQ(ar.GetError(), CArchive::tooLarge);
}

TEST(ArchiveFailures, DeepNestingStopsInsteadOfOverflowing)
{
    // Each node links to a new node: 5000 levels deep.
    std::vector<std::uint8_t> bytes = Hex("ff ff 01 00 08 00 54 65 73 74 4e 6f 64 65 00 00 00 00 00");
    for (int i = 0; i < 5000; ++i) {
        auto level = Hex("01 80 00 00 00 00 00");
        bytes.insert(bytes.end(), level.begin(), level.end());
    }
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    // The depth limit stops before the input runs out, so the cause is tooLarge and not endOfFile,
    // and the call returns null.
    EXPECT_EQ(ar.ReadObject(nullptr), nullptr);
    LoadedObjects owned { ar.GetLoadedObjects() };
    EXPECT_EQ(ar.GetError(), CArchive::tooLarge);
}

TEST(ArchiveFailures, WritingIntoAFullDiskFails)
{
    CFile file;
    // /dev/full opens for writing but fails every write for lack of space; systems without it skip
    // the test.
    if (!file.Open("/dev/full", CFile::modeWrite))
        GTEST_SKIP() << "no /dev/full";
    // With a 128-byte buffer, the 400 bytes of DWORDs force flushes that fail, and Close reports
    // the failure as fileError.
    CArchive ar(&file, CArchive::store, 128);
    for (int i = 0; i < 100; ++i)
        ar << DWORD { 1 };
    EXPECT_FALSE(ar.Close());
    EXPECT_EQ(ar.GetError(), CArchive::fileError);
}

TEST(ArchiveFailures, WrongDirection)
{
    CMemFile file;
    CArchive store(&file, CArchive::store);
    DWORD d = 5;
    // Reading from a storing archive records writeOnly and still zeroes the target; writing to a
    // loading archive records readOnly.
    store >> d;
    EXPECT_EQ(store.GetError(), CArchive::writeOnly);
    EXPECT_EQ(d, 0u);

    CMemFile input(Hex("01 02"));
    CArchive load(&input, CArchive::load);
    load << DWORD { 1 };
    EXPECT_EQ(load.GetError(), CArchive::readOnly);
}

// Random mixes of values through disk files with small and normal buffers and through memory:
// what is read equals what was written, and the file stands after the last value.
TEST(ArchiveRoundTrip, RandomValuesThroughFilesAndMemory)
{
    testkit::TempFolder folder;
    // The fixed seed 7 makes the item sequence the same on every run.
    testkit::SeededRandom random(7);
    struct Item {
        int kind;
        DWORD number;
        CString text;
    };
    std::vector<Item> items;
    for (int i = 0; i < 3000; ++i) {
        Item item { static_cast<int>(random.Uniform(0, 2)), random.Next(), {} };
        if (item.kind == 2) {
            // About one text in twenty is long, from 250 to 70000, so the one-byte, 16-bit and
            // 32-bit length prefixes all occur.
            auto length = random.Chance(0.05) ? random.Uniform(250, 70000) : random.Uniform(0, 40);
            std::string s(static_cast<size_t>(length), ' ');
            for (char& ch : s)
                ch = static_cast<char>(random.Uniform(1, 255));
            item.text = s;
        }
        items.push_back(std::move(item));
    }
    auto writeAll = [&](CArchive& ar) {
        for (const Item& item : items) {
            if (item.kind == 0)
                ar << item.number;
            if (item.kind == 1)
                ar.WriteCount(item.number);
            if (item.kind == 2)
                ar << item.text;
        }
        // readAll never reads the trailing 0x5A; it marks where the underlying file must stand
        // after the loading archive closes.
        ar << BYTE { 0x5A };
    };
    auto readAll = [&](CArchive& ar) {
        for (const Item& item : items) {
            if (item.kind == 0) {
                DWORD d = 0;
                ar >> d;
                ASSERT_EQ(d, item.number);
            }
            if (item.kind == 1) {
                ASSERT_EQ(ar.ReadCount(), item.number);
            }
            if (item.kind == 2) {
                CString s;
                ar >> s;
                ASSERT_EQ(s, item.text);
            }
        }
        ASSERT_FALSE(ar.Failed());
    };
    // The in-memory bytes are the reference: files written with either buffer size must match them
    // exactly.
    auto memoryBytes = Stored(writeAll);
    for (int bufferSize : { 128, 4096 }) {
        SCOPED_TRACE(bufferSize);
        std::string path = (folder / "values.bin").string();
        {
            CFile file;
            ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
            CArchive ar(&file, CArchive::store, bufferSize);
            writeAll(ar);
            ASSERT_TRUE(ar.Close());
        }
        EXPECT_EQ(testkit::ReadFileBytes(path), memoryBytes);
        CFile file;
        ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead));
        {
            CArchive ar(&file, CArchive::load, bufferSize);
            readAll(ar);
            // Closing the loading archive returns the bytes it buffered but did not use, which is
            // what lets the file be read again from the 0x5A.
            ar.Close();
        }
        // The archive gave back what it had buffered: the file stands at the last byte.
        BYTE last = 0;
        EXPECT_EQ(file.Read(&last, 1), 1u);
        EXPECT_EQ(last, 0x5A);
    }
    CMemFile memory(memoryBytes);
    CArchive ar(&memory, CArchive::load);
    readAll(ar);
    ar.Close();
    // The memory file likewise stands one byte before its end, at the unread 0x5A.
    EXPECT_EQ(memory.GetPosition(), memoryBytes.size() - 1);
}

// Named configuration blocks kept as a list of objects, as a database keeps them: the first block
// carries the class header, the second only 0x8001. The bytes are a fixture file.
TEST(ArchiveObjects, TwoBlocksFixture)
{
    TestBlock first;
    first.name = "QUIB_MAIN_CONFIG_V1";
    first.version = 1;
    first.hasData = true;
    for (int i = 0; i < 24; ++i)
        first.data.push_back(static_cast<BYTE>(i * 11));
    TestBlock second;
    second.name = "EMPTY";
    second.version = 7;
    CObList blocks;
    blocks.AddTail(&first);
    blocks.AddTail(&second);
    // The golden fixture pins the whole byte layout of a list holding two blocks.
    auto bytes = Stored([&](CArchive& ar) { blocks.Serialize(ar); });
    EXPECT_GOLDEN("fixtures/two_blocks.bin", bytes);
    // The tags, checked here as well so the fixture cannot drift unnoticed.
    EXPECT_BYTES_EQ(Hex("02 00 ff ff 01 00 09 00 54 65 73 74 42 6c 6f 63 6b"), std::span(bytes).first(17));
    // The second block begins with the class reference 01 80 and its five-character name, and its
    // version 7 is stored as a DWORD.
    EXPECT_BYTES_EQ(Hex("01 80 05 45 4d 50 54 59 07 00 00 00 00 00 00 00 00 00 00 00"), std::span(bytes).last(20));

    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    CObList back;
    back.Serialize(ar);
    LoadedObjects owned { ar.GetLoadedObjects() };
    ASSERT_FALSE(ar.Failed());
    ASSERT_EQ(back.GetCount(), 2);
    auto* b1 = static_cast<TestBlock*>(back.GetHead());
    auto* b2 = static_cast<TestBlock*>(back.GetTail());
    EXPECT_EQ(b1->name, "QUIB_MAIN_CONFIG_V1");
    EXPECT_EQ(b1->data, first.data);
    EXPECT_FALSE(b2->hasData);

    // A block whose size claims more bytes than the file holds fails before allocating.
    auto damaged = bytes;
    // Offset 41 lies past the 17 header bytes, the first name's 20 bytes (one length byte and 19
    // characters) and the 4-byte version; setting bytes 41 and 44 turns the size field into
    // 0x7F0000FF.
    damaged[17 + 20 + 4] = 0xFF; // the first block's size becomes 0x7F0000FF
    damaged[17 + 20 + 4 + 3] = 0x7F;
    CMemFile bad(damaged);
    CArchive ar2(&bad, CArchive::load);
    CObList none;
    none.Serialize(ar2);
    LoadedObjects owned2 { ar2.GetLoadedObjects() };
    // The claimed size is checked against what remains and fails with tooLarge before the block's
    // data is allocated, and the list stays empty.
    EXPECT_EQ(ar2.GetError(), CArchive::tooLarge);
    EXPECT_EQ(none.GetCount(), 0);
}
