/*
 * Tests the layer checker by building small source trees in temporary folders and comparing what
 * CheckTree reports with what each tree should give. The fixture writes a folder list, a README
 * for c that names one public header, and one file per entry of kIncludes; each fixture test then
 * checks that tree or rewrites some of its files and checks again. ReadLayerOrder,
 * ReadPublicHeaders and ReadBarredFolders are also called directly on text. The tests match
 * violations by file, line and key words of the reason, so reason wording is part of what they pin
 * down.
 */
#include "tools/layers/LayerCheck.h"

#include "testkit/TempFolder.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// A small tree of three folders in the order a, b/inner, c, with one include of each kind.
constexpr const char* kCMakeLists = R"(project(Fixture)
set(TARVIK_FOLDERS   # folders in dependency order
  a
  b/inner  # a folder below another
  c
)
foreach(folder IN LISTS TARVIK_FOLDERS)
endforeach()
)";

// The Public headers section ends at "## Inside", a heading of the same level, so c/Back.h, named
// in backquotes after it, stays private to c.
constexpr const char* kReadmeOfC = R"(# c

## Public headers

| header | what |
| --- | --- |
| `c/Front.h` | the front door |

## Inside

`c/Back.h` is the folder's own.
)";

// One file of the fixture tree; a non-null breaks must appear as a substring of the reason
// reported for that file.
struct FixtureInclude {
    const char* file;
    const char* text;
    const char* breaks; // the reason's key words, or null when the include is allowed
};

// The three breaking entries each test one rule: an earlier folder reaching a later one (a/Up.cpp,
// and the second include of a's test), and a later folder reaching into another folder's tests/
// (c/Reach.cpp). The other entries must pass, including same-folder includes written without a
// folder prefix and the "../a/A.h" path.
const FixtureInclude kIncludes[] = {
    { "a/A.h", "#pragma once\n", nullptr },
    { "a/Up.cpp", "#include \"b/inner/B.h\"\n", "comes after" },
    { "a/tests/UpTest.cpp", "#include \"a/A.h\"\n#include \"c/Front.h\"\n", "comes after" },
    { "b/inner/B.h", "#include \"a/A.h\"\n", nullptr },
    { "b/inner/Local.cpp", "#include \"B.h\"\n#include <vector>\n", nullptr },
    { "b/inner/tests/Helper.h", "#pragma once\n", nullptr },
    { "b/inner/tests/HelperTest.cpp", "#include \"Helper.h\"\n", nullptr },
    { "c/Front.h", "#include \"c/Back.h\"\n", nullptr },
    { "c/Back.h", "#pragma once\n", nullptr },
    { "c/Reach.cpp", "#include \"b/inner/tests/Helper.h\"\n", "tests" },
    { "c/Relative.cpp", "#include \"../a/A.h\"\n", nullptr },
    { "build/Generated.cpp", "#include \"c/Back.h\"\n", nullptr }, // build trees are not walked
    { "bench/Bench.cpp", "#include \"c/Back.h\"\n", nullptr }, // outside the layers
    { "d/Unlisted.cpp", "#include \"c/Back.h\"\n", nullptr }, // a folder not in the list
};

class LayerFixture : public ::testing::Test {
protected:
    // A failed write stops SetUp, so no test runs on a half-built tree.
    void SetUp() override
    {
        ASSERT_TRUE(m_tree.WriteFile("CMakeLists.txt", kCMakeLists));
        ASSERT_TRUE(m_tree.WriteFile("c/README.md", kReadmeOfC));
        for (const auto& include : kIncludes)
            ASSERT_TRUE(m_tree.WriteFile(include.file, include.text));
    }

    // The root handed to CheckTree; tests overwrite files in it to change the tree between checks.
    testkit::TempFolder m_tree { "layers" };
};

TEST(LayerOrder, ReadFromTheFolderListOfCMakeLists)
{
    // Comments after names are skipped, the one-line form stops at its ")", and a later set() of
    // another variable is not read; a list under a different name gives nothing.
    EXPECT_EQ(layers::ReadLayerOrder(kCMakeLists), (std::vector<std::string> { "a", "b/inner", "c" }));
    EXPECT_EQ(layers::ReadLayerOrder("set(TARVIK_FOLDERS x y) # one line\nset(OTHER z)"),
        (std::vector<std::string> { "x", "y" }));
    EXPECT_TRUE(layers::ReadLayerOrder("set(OTHER_FOLDERS a b)").empty());
    EXPECT_EQ(layers::ReadPublicHeaders(kReadmeOfC), (std::vector<std::string> { "c/Front.h" }));
    // Without a Public headers section, backquoted names elsewhere are not read, so the folder
    // restricts none of its headers.
    EXPECT_TRUE(layers::ReadPublicHeaders("# x\n`x/A.h`\n").empty());
}

TEST_F(LayerFixture, EveryWrongIncludeIsFoundAndNothingElse)
{
    const auto result = layers::CheckTree(m_tree.Path());
    ASSERT_TRUE(result.error.empty()) << result.error;
    // An empty error means the tree could be checked; ok is still false because violations exist.
    EXPECT_FALSE(result.ok);

    std::vector<std::string> found;
    for (const auto& violation : result.violations)
        found.push_back(layers::Describe(violation));
    std::vector<std::string> expected;
    for (const auto& include : kIncludes) {
        // Allowed includes are not searched for here; the exact count below is what catches one
        // reported by mistake.
        if (!include.breaks)
            continue;
        const auto it = std::find_if(result.violations.begin(), result.violations.end(),
            [&](const layers::Violation& v) { return v.file == include.file; });
        ASSERT_NE(it, result.violations.end()) << include.file << " was not reported";
        EXPECT_NE(it->reason.find(include.breaks), std::string::npos) << layers::Describe(*it);
    }
    // Three is the number of kIncludes entries with a non-null breaks, so any extra report makes
    // the count differ.
    EXPECT_EQ(result.violations.size(), 3u) << ::testing::PrintToString(found);
    // The test file's second include is the wrong one, and the line says so.
    const auto test = std::find_if(result.violations.begin(), result.violations.end(),
        [](const layers::Violation& v) { return v.file == "a/tests/UpTest.cpp"; });
    ASSERT_NE(test, result.violations.end());
    // Lines count from 1: the first include of a/tests/UpTest.cpp is its own folder's and passes.
    EXPECT_EQ(test->line, 2);
}

TEST_F(LayerFixture, APrivateHeaderIsRefusedToOthersButNotToItsOwnFolder)
{
    // These four writes remove every violation of the fixture: c's tests and c/Reach.cpp use c's
    // private header from inside c, and a's files now include only a's own header, so the tree
    // must pass.
    ASSERT_TRUE(m_tree.WriteFile("c/tests/BackTest.cpp", "#include \"c/Back.h\"\n"));
    ASSERT_TRUE(m_tree.WriteFile("c/Reach.cpp", "#include \"c/Back.h\"\n"));
    ASSERT_TRUE(m_tree.WriteFile("a/Up.cpp", "#include \"a/A.h\"\n"));
    ASSERT_TRUE(m_tree.WriteFile("a/tests/UpTest.cpp", "#include \"a/A.h\"\n"));
    EXPECT_TRUE(layers::CheckTree(m_tree.Path()).ok);

    // Once c/README.md names its public headers, a later folder may include only those.
    ASSERT_TRUE(m_tree.WriteFile("CMakeLists.txt", "set(TARVIK_FOLDERS a b/inner c e)\n"));
    // With e after c in the order, e may include c's public c/Front.h but not c/Back.h, giving
    // exactly one violation.
    ASSERT_TRUE(m_tree.WriteFile("e/Front.cpp", "#include \"c/Front.h\"\n"));
    ASSERT_TRUE(m_tree.WriteFile("e/Back.cpp", "#include \"c/Back.h\"\n"));
    const auto result = layers::CheckTree(m_tree.Path());
    ASSERT_EQ(result.violations.size(), 1u);
    EXPECT_EQ(result.violations[0].file, "e/Back.cpp");
    EXPECT_NE(result.violations[0].reason.find("public headers"), std::string::npos);
}

TEST(LayerBarred, AFolderKeepsOutOfTheEarlierFoldersItsReadmeNames)
{
    // The suite's library stands above the 3D library in the order but must not use it.
    testkit::TempFolder tree { "layers" };
    // rtzy/store and rtzy are separate folders of the order, so barring rtzy says nothing about
    // rtzy/store.
    ASSERT_TRUE(tree.WriteFile("CMakeLists.txt", "set(TARVIK_FOLDERS platform/ddraw rtzy/store rtzy fslib suite zolt)\n"));
    const char* readme = "# suite\n\n## Does not use\n\nNo 3D: `rtzy/`, `platform/ddraw`.\n\n## Inside\n\n`fslib/`\n";
    // The trailing "/" of `rtzy/` is dropped, and `fslib/` under "## Inside" is not part of the
    // section.
    EXPECT_EQ(layers::ReadBarredFolders(readme), (std::vector<std::string> { "rtzy", "platform/ddraw" }));
    ASSERT_TRUE(tree.WriteFile("suite/README.md", readme));
    ASSERT_TRUE(tree.WriteFile("rtzy/Frame.h", "#pragma once\n"));
    ASSERT_TRUE(tree.WriteFile("rtzy/store/Index.h", "#pragma once\n"));
    ASSERT_TRUE(tree.WriteFile("fslib/Tree.h", "#include \"rtzy/Frame.h\"\n"));
    // Both includes pass: fslib comes earlier and is not barred, and rtzy/store is its own folder;
    // zolt has no README, so it may use rtzy, and its include of a header never written still
    // passes.
    ASSERT_TRUE(tree.WriteFile("suite/Thumbs.cpp", "#include \"fslib/Tree.h\"\n#include \"rtzy/store/Index.h\"\n"));
    ASSERT_TRUE(tree.WriteFile("zolt/World.cpp", "#include \"rtzy/Frame.h\"\n#include \"suite/Thumbs.h\"\n"));
    EXPECT_TRUE(layers::CheckTree(tree.Path()).ok);

    // Now suite/Thumbs.cpp reaches the barred rtzy on its second line, and the bar also holds for
    // suite's tests/ files.
    ASSERT_TRUE(tree.WriteFile("suite/Thumbs.cpp", "#include \"fslib/Tree.h\"\n#include \"rtzy/Frame.h\"\n"));
    ASSERT_TRUE(tree.WriteFile("suite/tests/ThumbsTest.cpp", "#include \"platform/ddraw/Surface.h\"\n"));
    const auto result = layers::CheckTree(tree.Path());
    // The test expects the violation of suite/Thumbs.cpp before that of
    // suite/tests/ThumbsTest.cpp.
    ASSERT_EQ(result.violations.size(), 2u);
    EXPECT_EQ(result.violations[0].file, "suite/Thumbs.cpp");
    EXPECT_EQ(result.violations[0].line, 2);
    EXPECT_NE(result.violations[0].reason.find("does not use 'rtzy'"), std::string::npos) << result.violations[0].reason;
    EXPECT_EQ(result.violations[1].file, "suite/tests/ThumbsTest.cpp");
}

TEST_F(LayerFixture, ATreeWithoutItsFolderListCannotBeChecked)
{
    // Without the folder list the tree cannot be checked: an error is set and ok stays false.
    ASSERT_TRUE(m_tree.WriteFile("CMakeLists.txt", "project(Fixture)\n"));
    const auto result = layers::CheckTree(m_tree.Path());
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
    // A root that does not exist is not ok either.
    EXPECT_FALSE(layers::CheckTree(m_tree / "missing").ok);
}

} // namespace
