/*
 * Tests the list, map and array classes: list walks by position in both directions, removal during
 * a walk, map lookup, growth and removal while iterating, array bounds handling, the bytes the
 * collections store through an archive, and the misuse that aborts the program. Items copies a
 * string list into std::strings so a whole list can be compared at once.
 */
#include "platform/core/CArchive.h"
#include "platform/core/Collections.h"

#include "ArchiveTestClasses.h"
#include "ArchiveTestSupport.h"
#include "testkit/Golden.h"

#include <gtest/gtest.h>

#include <set>

using testkit::Hex;

namespace {

std::vector<std::string> Items(const CStringList& list)
{
    std::vector<std::string> out;
    // GetNext returns the element at pos and moves pos on, and pos becomes null after the tail,
    // which ends the loop.
    for (POSITION pos = list.GetHeadPosition(); pos;)
        out.push_back(list.GetNext(pos).str());
    return out;
}

} // namespace

TEST(Lists, InsertFindAndWalkBothWays)
{
    CStringList list;
    POSITION b = list.AddTail("b");
    list.AddHead("a");
    // b still marks "b" after AddHead, so "d" lands right after it.
    list.InsertAfter(b, "d");
    list.InsertBefore(list.Find("d"), "c");
    list.InsertAfter(nullptr, "e"); // null: at the tail
    list.InsertBefore(nullptr, "0"); // null: at the head
    // Build trace: b; a b; a b d; a b c d; then e at the tail and 0 at the head.
    EXPECT_EQ(Items(list), (std::vector<std::string> { "0", "a", "b", "c", "d", "e" }));
    EXPECT_EQ(list.GetCount(), 6);
    EXPECT_EQ(list.GetHead(), "0");
    EXPECT_EQ(list.GetTail(), "e");
    EXPECT_EQ(list.GetAt(list.FindIndex(3)), "c");
    // Indexes run from 0 to count minus 1, so 6 and -1 give null instead of failing.
    EXPECT_EQ(list.FindIndex(6), nullptr);
    EXPECT_EQ(list.FindIndex(-1), nullptr);
    EXPECT_EQ(list.Find("zz"), nullptr);

    std::string backwards;
    for (POSITION pos = list.GetTailPosition(); pos;)
        backwards += list.GetPrev(pos).str();
    EXPECT_EQ(backwards, "edcba0");

    EXPECT_EQ(list.RemoveHead(), "0");
    EXPECT_EQ(list.RemoveTail(), "e");
    list.SetAt(list.GetHeadPosition(), "A");
    EXPECT_EQ(Items(list), (std::vector<std::string> { "A", "b", "c", "d" }));
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
}

// The walk the system's code does: take the element, step on, then remove the element taken.
TEST(Lists, RemovingBehindTheWalkIsSafe)
{
    CPtrList list;
    int values[6] = { 0, 1, 2, 3, 4, 5 };
    for (int& v : values)
        list.AddTail(&v);
    // current is saved before GetNext moves pos, so removing it never touches the position the
    // loop goes on from, and removing 0, 2 and 4 leaves 1, 3 and 5.
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        POSITION current = pos;
        int* v = static_cast<int*>(list.GetNext(pos));
        if (*v % 2 == 0)
            list.RemoveAt(current);
    }
    // A kept position stays valid while other nodes go.
    POSITION three = list.Find(&values[3]);
    // With 1 and 5 gone, 3 is the only node, so it is both head and tail.
    list.RemoveAt(list.Find(&values[1]));
    list.RemoveAt(list.Find(&values[5]));
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetAt(three), &values[3]);
    EXPECT_EQ(list.GetHeadPosition(), three);
    EXPECT_EQ(list.GetTailPosition(), three);

    CObList a;
    CObList b;
    TestLeaf x;
    TestLeaf y;
    a.AddTail(&x);
    b.AddTail(&y);
    // Adding a CObList adds its elements, not the list itself, so a becomes y x y.
    a.AddTail(&b);
    a.AddHead(&b);
    EXPECT_EQ(a.GetCount(), 3);
    EXPECT_EQ(a.GetHead(), &y);
    EXPECT_EQ(a.GetTail(), &y);
}

TEST(Maps, LookupSetRemoveAndGrow)
{
    CMapStringToPtr names;
    int v[3];
    names.SetAt("Wall1", &v[0]);
    names["wall1"] = &v[1]; // keys are case-sensitive
    // Setting an existing key replaces its value, so the count stays 2.
    names.SetAt("Wall1", &v[2]);
    void* found = nullptr;
    EXPECT_EQ(names.GetCount(), 2);
    ASSERT_TRUE(names.Lookup("Wall1", found));
    EXPECT_EQ(found, &v[2]);
    EXPECT_FALSE(names.Lookup("WALL1", found));
    EXPECT_TRUE(names.RemoveKey("wall1"));
    // The key is already gone, so the second removal reports false.
    EXPECT_FALSE(names.RemoveKey("wall1"));
    EXPECT_EQ(names.GetCount(), 1);

    // A large key map (as a file tree's) keeps every entry through growth.
    CMapPtrToPtr keys;
    // 17 buckets for 20000 entries makes the table grow, and every 997th key is then checked for
    // its value k*3.
    keys.InitHashTable(17);
    for (std::uintptr_t k = 0; k < 20000; ++k)
        keys.SetAt(reinterpret_cast<void*>(k), reinterpret_cast<void*>(k * 3));
    EXPECT_EQ(keys.GetCount(), 20000);
    EXPECT_GT(keys.GetHashTableSize(), 17u);
    for (std::uintptr_t k = 0; k < 20000; k += 997) {
        void* value = nullptr;
        ASSERT_TRUE(keys.Lookup(reinterpret_cast<void*>(k), value));
        EXPECT_EQ(value, reinterpret_cast<void*>(k * 3));
    }
    CMapWordToPtr words;
    // 0xFFFF is the largest WORD key.
    words[0xFFFF] = &v[0];
    EXPECT_TRUE(words.Lookup(0xFFFF, found));
}

// Walking a map visits every entry once, and the entry just returned may be removed.
TEST(Maps, WalkAndRemoveCurrent)
{
    CMapWordToOb map;
    TestLeaf leaves[50];
    for (WORD i = 0; i < 50; ++i)
        map.SetAt(static_cast<WORD>(i * 7), &leaves[i]);
    std::set<WORD> seen;
    for (POSITION pos = map.GetStartPosition(); pos;) {
        WORD key = 0;
        CObject* value = nullptr;
        map.GetNextAssoc(pos, key, value);
        EXPECT_TRUE(seen.insert(key).second);
        EXPECT_EQ(value, &leaves[key / 7]);
        // Even keys are removed just after they are returned, yet all 50 are still seen and the 25
        // odd multiples remain.
        if (key % 2 == 0)
            map.RemoveKey(key);
    }
    EXPECT_EQ(seen.size(), 50u);
    EXPECT_EQ(map.GetCount(), 25);
    map.RemoveAll();
    EXPECT_EQ(map.GetStartPosition(), nullptr);
}

TEST(Arrays, GrowInsertRemoveAndCheckedAccess)
{
    CDWordArray a;
    a.SetSize(3);
    EXPECT_EQ(a.GetAt(2), 0u);
    a.SetAt(1, 7);
    a.SetAt(5, 9); // outside: ignored
    EXPECT_EQ(a.GetSize(), 3);
    // SetAtGrow extends the array to 6, and indexes 3 and 4 are zero.
    a.SetAtGrow(5, 9);
    EXPECT_EQ(a.GetSize(), 6);
    EXPECT_EQ(a.GetUpperBound(), 5);
    EXPECT_EQ(a.Add(11), 6);
    // Two 4s go in at the front, giving 4 4 0 7 0 0 0 9 11, so a[3] is the 7.
    a.InsertAt(0, 4, 2);
    EXPECT_EQ(a.GetSize(), 9);
    EXPECT_EQ(a[0], 4u);
    EXPECT_EQ(a[3], 7u);
    // Dropping the first three leaves 7 0 0 0 9 11. RemoveAt(4, 100) then clamps its count and
    // leaves 7 0 0 0.
    a.RemoveAt(0, 3);
    EXPECT_EQ(a.GetAt(0), 7u);
    a.RemoveAt(4, 100);
    EXPECT_EQ(a.GetSize(), 4);
    // GetAt outside the range returns 0, while ElementAt dies (see the death test below).
    EXPECT_EQ(a.GetAt(-1), 0u);
    EXPECT_EQ(a.GetAt(4), 0u);
    a.ElementAt(0) = 1;
    EXPECT_EQ(a[0], 1u);

    CStringArray s;
    s.Add("x");
    CStringArray t;
    t.Add("y");
    // Append adds s after t's own element, giving y x. Copy then makes s equal to t.
    t.Append(s);
    EXPECT_EQ(t.GetSize(), 2);
    EXPECT_EQ(t.GetAt(1), "x");
    s.Copy(t);
    EXPECT_EQ(s.GetAt(0), "y");
    // GetAt past the end of a string array gives an empty string.
    EXPECT_EQ(s.GetAt(9), "");
    CObArray o;
    o.SetSize(2);
    // SetSize fills new object slots with null.
    EXPECT_EQ(o.GetAt(1), nullptr);
}

TEST(ArraysDeathTest, ElementAtOutsideIsAProgrammingError)
{
    CPtrArray a;
    // The death check needs the message to contain "out of range".
    EXPECT_DEATH(a.ElementAt(0), "out of range");
}

TEST(CollectionRecords, GoldenBytesAndRoundTrip)
{
    CStringList list;
    list.AddTail("ab");
    list.AddTail("");
    CDWordArray words;
    words.Add(1);
    words.Add(0xA0B0C0D0);
    CStringArray texts;
    texts.Add("z");
    CMapStringToOb map;
    TestLeaf leaf;
    leaf.word = 3;
    map.SetAt("k", &leaf);
    // Stored runs the lambda against a storing archive over a memory file and returns the bytes
    // written.
    auto bytes = Stored([&](CArchive& ar) {
        list.Serialize(ar);
        words.Serialize(ar);
        texts.Serialize(ar);
        map.Serialize(ar);
    });
    // The expected bytes are the four records back to back in the order stored, so any change to a
    // collection's stored layout changes them.
    EXPECT_BYTES_EQ(Hex("02 00 02 61 62 00" // CStringList
                        "02 00 01 00 00 00 d0 c0 b0 a0" // CDWordArray
                        "01 00 01 7a" // CStringArray
                        "01 00 01 6b ff ff 02 00 08 00 54 65 73 74 4c 65 61 66 03 00"), // map
        bytes);

    // Loading must call Serialize in the same order the records were stored.
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    CStringList list2;
    CDWordArray words2;
    CStringArray texts2;
    CMapStringToOb map2;
    list2.Serialize(ar);
    words2.Serialize(ar);
    texts2.Serialize(ar);
    map2.Serialize(ar);
    // LoadedObjects takes every object the archive created, here the TestLeaf, and deletes them at
    // the end of the scope.
    LoadedObjects owned { ar.GetLoadedObjects() };
    ASSERT_FALSE(ar.Failed());
    EXPECT_EQ(Items(list2), (std::vector<std::string> { "ab", "" }));
    EXPECT_EQ(words2.GetAt(1), 0xA0B0C0D0u);
    EXPECT_EQ(texts2.GetAt(0), "z");
    CObject* value = nullptr;
    ASSERT_TRUE(map2.Lookup("k", value));
    EXPECT_EQ(static_cast<TestLeaf*>(value)->word, 3);
}

TEST(ListsDeathTest, EmptyListAndNullPositionAreProgrammingErrors)
{
    CStringList list;
    // Each death check expects the named message in the abort output.
    EXPECT_DEATH(list.GetHead(), "empty list");
    EXPECT_DEATH(list.RemoveTail(), "empty list");
    POSITION pos = nullptr;
    EXPECT_DEATH(list.GetNext(pos), "null position");
}
