// Shortcut files built byte by byte: targets of well-formed links, clean failure for truncated
// and hostile ones, the shell-link object on a temporary drive, and Internet shortcuts.

#include "platform/shell/LinkFile.h"
#include "platform/shell/ShellLink.h"
#include "platform/shell/testing/LinkBuilder.h"

#include "platform/win32/testing/TempDrive.h"
#include "testkit/SeededRandom.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace {

using shell::test::Bytes;
using shell::test::LinkBuilder;
using shell::test::LocalLinkInfo;
using shell::test::NetworkLinkInfo;
using win32::test::TempDrive;

// One well-formed link, the target path expected for it, and its arguments. The name is used as
// the trace label.
struct GoodCase {
    const char* name;
    LinkBuilder link;
    std::string target; // for a link at C:\links\a.lnk
    std::string arguments;
};

// Builds a link with a 20-byte item-id list plus local link information, so the whole list takes 2
// + 22 bytes after the header.
LinkBuilder Local(std::string_view path)
{
    LinkBuilder link;
    link.withIdList = true;
    link.idList = { 0x14, 0x00, 0x1F, 0x50, 0xE0, 0x4F, 0xD0, 0x20, 0xEA, 0x3A, 0x69, 0x10, 0xA2, 0xD8, 0x08, 0x00,
        0x2B, 0x30, 0x30, 0x9D }; // one item: "my computer"
    link.linkInfo = LocalLinkInfo(path);
    return link;
}

std::vector<GoodCase> GoodCases()
{
    std::vector<GoodCase> cases;
    {
        LinkBuilder link = Local("C:\\docs\\report.txt");
        link.withName = link.withArguments = link.withWorkingFolder = true;
        link.name = u"Quarterly report";
        link.arguments = u"-x \"two words\"";
        link.workingFolder = u"C:\\docs";
        cases.push_back({ "LocalPathWithStrings", link, "C:\\docs\\report.txt", "-x \"two words\"" });
    }
    {
        LinkBuilder link;
        // The single-byte base path holds '?' while the UTF-16 one holds U+00E9. The expected
        // bytes C3 A9 are that UTF-16 character in UTF-8, so the UTF-16 path must win.
        link.linkInfo = LocalLinkInfo("C:\\docs\\Caf?.txt", {}, u"C:\\docs\\Caf\u00E9.txt");
        cases.push_back({ "UnicodeBasePathPreferred", link, "C:\\docs\\Caf\xC3\xA9.txt", "" });
    }
    {
        LinkBuilder link;
        link.linkInfo = LocalLinkInfo("C:\\price\x80", "list.txt");
        link.unicode = false;
        link.withArguments = true;
        link.arguments = u"ansi";
        // Single-byte strings are converted rather than copied: byte 0x80 is expected as E2 82 AC,
        // and the suffix is joined to the base path with a backslash.
        cases.push_back({ "SingleByteStringsAndSuffix", link, "C:\\price\xE2\x82\xAC\\list.txt", "ansi" });
    }
    {
        LinkBuilder link;
        link.withRelativePath = true;
        link.relativePath = u"..\\docs\\notes.txt";
        // The relative path is joined to the link's own folder, with ".." left in place.
        cases.push_back({ "RelativePathFromTheLinkFolder", link, "C:\\links\\..\\docs\\notes.txt", "" });
    }
    {
        LinkBuilder link = Local("C:\\old\\place.txt");
        // The flag makes the reader ignore the link information, which still names C:\old, so the
        // target comes from the relative path instead.
        link.extraFlags = shell::kForceNoLinkInfo;
        link.withRelativePath = true;
        link.relativePath = u"place.txt";
        cases.push_back({ "ForcedNoLinkInfo", link, "C:\\links\\place.txt", "" });
    }
    {
        LinkBuilder link;
        link.linkInfo = NetworkLinkInfo("\\\\server\\share", "folder\\file.txt");
        cases.push_back({ "NetworkShare", link, "\\\\server\\share\\folder\\file.txt", "" });
    }
    {
        LinkBuilder link;
        link.withIdList = true;
        link.idList = { 0x04, 0x00, 0x1F, 0x00 };
        // A link with only an item-id list parses and gives an empty target rather than failing.
        cases.push_back({ "ItemIdListOnly", link, "", "" });
    }
    return cases;
}

TEST(LinkFile, TargetsOfWellFormedLinks)
{
    for (const auto& c : GoodCases()) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto link = shell::ParseLinkFile(c.link.Build(), &error);
        ASSERT_TRUE(link) << error;
        EXPECT_EQ(shell::LinkTargetPath(*link, "C:\\links\\a.lnk"), c.target);
        EXPECT_EQ(link->arguments, c.arguments);
    }
}

TEST(LinkFile, TruncatedLinksFailCleanly)
{
    for (const auto& c : GoodCases()) {
        SCOPED_TRACE(c.name);
        // Every prefix at least five bytes short of the whole must fail and give a message. For a
        // 100-byte link that means lengths 0 to 95, so a cut only inside the final four-byte
        // marker is not tested.
        const Bytes whole = c.link.Build();
        // Everything up to the extra data's end marker is needed.
        for (std::size_t size = 0; size + 4 < whole.size(); ++size) {
            std::string error;
            EXPECT_FALSE(shell::ParseLinkFile(std::span(whole).first(size), &error)) << size;
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(LinkFile, HostileLinksFailCleanly)
{
    const Bytes good = Local("C:\\a.txt").Build();
    // 0x4C header + 2-byte size word + 20 item bytes + 2-byte terminator places the link
    // information at byte 100.
    const std::size_t info = 0x4C + 2 + 22; // after the header and the item-id list
    struct Case {
        const char* name;
        std::size_t at;
        std::uint32_t value;
        int width;
    };
    // Each case writes `width` bytes of value, low byte first, at `at` in an otherwise good link.
    // The changes push sizes beyond the file or below the header, or offsets outside the structure
    // or back into its header.
    const Case cases[] {
        { "HeaderSize", 0, 0x4D, 4 },
        { "ClassId", 4, 0x02, 1 },
        { "IdListPastTheEnd", 0x4C, 0xFFFF, 2 },
        { "LinkInfoTooSmall", info, 0x10, 4 },
        { "LinkInfoPastTheEnd", info, 0x7FFFFFFF, 4 },
        { "InfoHeaderBiggerThanInfo", info + 4, 0x1000, 4 },
        { "InfoHeaderTooSmall", info + 4, 0x08, 4 },
        { "BasePathOffsetOutside", info + 0x10, 0xFFFFFFF0, 4 },
        { "SuffixOffsetOutside", info + 0x18, 0x10000, 4 },
        { "BasePathOffsetInTheHeader", info + 0x10, 0x04, 4 },
        { "NetworkOffsetInTheHeader", info + 0x14, 0x08, 4 },
    };
    for (const auto& c : cases) {
        Bytes bytes = good;
        for (int i = 0; i < c.width; ++i)
            bytes[c.at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(c.value >> (8 * i));
        std::string error;
        EXPECT_FALSE(shell::ParseLinkFile(bytes, &error)) << c.name;
    }

    // A base path whose terminator lies beyond its structure.
    Bytes info1 = LocalLinkInfo("C:\\x.txt");
    // The three bytes removed are the path's last character, its terminator and the empty suffix.
    // The size and suffix offset are then rewritten so only the base path lacks a terminator.
    info1.resize(info1.size() - 3); // cut the path's terminator and the suffix
    shell::test::Set32(info1, 0, static_cast<std::uint32_t>(info1.size()));
    shell::test::Set32(info1, 0x18, 0);
    LinkBuilder unterminated;
    unterminated.linkInfo = info1;
    // The name's count word follows the structure and has a zero high byte, so a terminator lies
    // just past the structure; the parse must still refuse to use it.
    unterminated.withName = true;
    unterminated.name = u"x";
    EXPECT_FALSE(shell::ParseLinkFile(unterminated.Build()));

    // A control character in the target path.
    LinkBuilder control;
    control.linkInfo = LocalLinkInfo("C:\\bad\nname.txt");
    EXPECT_FALSE(shell::ParseLinkFile(control.Build()));

    // A string count far beyond the file.
    LinkBuilder counted;
    counted.withArguments = true;
    counted.arguments = u"abc";
    Bytes bytes = counted.Build();
    // With no item-id list and no link information, the arguments' count word comes first after
    // the header. Setting it to 0xFFFF asks for 131070 UTF-16 bytes from a file of a few dozen.
    bytes[0x4C] = 0xFF;
    bytes[0x4D] = 0xFF;
    EXPECT_FALSE(shell::ParseLinkFile(bytes));

    // Too large to be a shortcut.
    Bytes huge = good;
    // The resize pads with zeros to one byte past the size limit.
    huge.resize(shell::kMaxLinkFileSize + 1);
    EXPECT_FALSE(shell::ParseLinkFile(huge));

    // Random damage never reads outside the input (the sanitizer build watches).
    testkit::SeededRandom random(7);
    // The fixed seed 7 makes every run damage the same bytes. The 2000 rounds cycle through the
    // good cases, overwriting four random bytes each time.
    std::vector<Bytes> seeds;
    for (const auto& c : GoodCases())
        seeds.push_back(c.link.Build());
    for (int round = 0; round < 2000; ++round) {
        Bytes damaged = seeds[static_cast<std::size_t>(round) % seeds.size()];
        for (int i = 0; i < 4; ++i)
            damaged[static_cast<std::size_t>(random.Uniform(0, static_cast<std::int64_t>(damaged.size()) - 1))]
                = static_cast<std::uint8_t>(random.Next());
        if (auto link = shell::ParseLinkFile(damaged)) {
            // Uses the same threefold bound as the fuzz entry: a stored byte can grow to at most
            // three bytes of UTF-8.
            EXPECT_LE(link->basePath.size(), 3 * damaged.size());
        }
    }
}

TEST(ShellLink, LoadsAndResolvesOnADrive)
{
    TempDrive drive;
    mkdir((drive.C() + "/docs").c_str(), 0700);
    mkdir((drive.C() + "/links").c_str(), 0700);
    TempDrive::WriteHostFile(drive.C() + "/docs/report.txt", "report");
    auto write = [&](const std::string& name, const Bytes& bytes) {
        std::ofstream(drive.C() + "/links/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    LinkBuilder good = Local("C:\\docs\\report.txt");
    good.withArguments = true;
    good.arguments = u"--page 2";
    const Bytes goodBytes = good.Build();
    write("report.lnk", goodBytes);
    write("dead.lnk", Local("C:\\docs\\gone.txt").Build());
    // 90 bytes end 12 bytes into the 22-byte item-id list, which begins at byte 78.
    write("damaged.lnk", Bytes(goodBytes.begin(), goodBytes.begin() + 90));
    LinkBuilder none;
    none.withIdList = true;
    none.idList = { 0x04, 0x00, 0x1F, 0x00 };
    write("none.lnk", none.Build());

    shell::ShellLink link;
    char path[MAX_PATH] = "junk";
    // Before any Load the call refuses and empties the buffer preset to "junk".
    EXPECT_EQ(link.GetPath(path, MAX_PATH, nullptr, SLGP_SHORTPATH), shell::kNotInitialised);
    EXPECT_STREQ(path, "");

    ASSERT_EQ(link.Load(u"C:\\links\\report.lnk", STGM_SHARE_DENY_NONE), shell::kOk);
    WIN32_FIND_DATA find {};
    EXPECT_EQ(link.GetPath(path, MAX_PATH, &find, SLGP_SHORTPATH), shell::kOk);
    EXPECT_STREQ(path, "C:\\docs\\report.txt");
    EXPECT_STREQ(find.cFileName, "report.txt");
    // Six is the length of "report", read from the target file itself.
    EXPECT_EQ(find.nFileSizeLow, 6u);
    EXPECT_EQ(link.Resolve(nullptr, SLR_NO_UI), shell::kOk);
    char arguments[500];
    EXPECT_EQ(link.GetArguments(arguments, 500), shell::kOk);
    EXPECT_STREQ(arguments, "--page 2");
    char small[5];
    EXPECT_EQ(link.GetPath(small, 5, nullptr, 0), shell::kOk);
    // A 5-byte buffer keeps four characters plus the terminator and still reports success.
    EXPECT_STREQ(small, "C:\\d"); // cut to fit, terminated

    // Mixed case and ".." in the link's own path still reach the file.
    ASSERT_EQ(link.LoadUtf8("C:\\LINKS\\..\\links\\dead.lnk", STGM_SHARE_DENY_NONE), shell::kOk);
    EXPECT_EQ(link.GetPath(path, MAX_PATH, nullptr, 0), shell::kOk);
    EXPECT_STREQ(path, "C:\\docs\\gone.txt");
    // A dead link still gives its stored path, but Resolve fails because the target is gone.
    EXPECT_TRUE(FAILED(link.Resolve(nullptr, SLR_NO_UI)));

    ASSERT_EQ(link.LoadUtf8("C:\\links\\none.lnk", 0), shell::kOk);
    // kFalse with an empty path means the link loaded but has no file-system target.
    EXPECT_EQ(link.GetPath(path, MAX_PATH, nullptr, 0), shell::kFalse);
    EXPECT_STREQ(path, "");
    EXPECT_TRUE(FAILED(link.Resolve(nullptr, SLR_NO_UI)));

    EXPECT_EQ(link.LoadUtf8("C:\\links\\damaged.lnk", 0), shell::kFail);
    // The failed load discards the link loaded before it, leaving nothing loaded and an error
    // message set.
    EXPECT_FALSE(link.IsLoaded());
    EXPECT_FALSE(link.Error().empty());
    EXPECT_EQ(link.LoadUtf8("C:\\links\\missing.lnk", 0), shell::kFileNotFound);
    // A folder path is reported the same way as a missing file.
    EXPECT_EQ(link.LoadUtf8("C:\\links", 0), shell::kFileNotFound);
}

TEST(InternetShortcut, AddressFromTheShortcutSection)
{
    struct Case {
        const char* text;
        std::optional<std::string> address;
    };
    // The section and key names match regardless of case, and spaces around the key and value are
    // trimmed. A URL outside the section is ignored, and the first section's URL wins over later
    // ones. An empty URL, a missing URL, a missing section or empty text gives no address.
    const Case cases[] {
        { "[InternetShortcut]\r\nURL=http://www.example.com/\r\n", "http://www.example.com/" },
        { "[InternetShortcut]\nIconIndex=0\nURL=https://a.example/x?y=1 \n", "https://a.example/x?y=1" },
        { "[internetshortcut]\r\n  url = ftp://files.example/\r\n", "ftp://files.example/" },
        { "[Other]\r\nURL=http://wrong/\r\n[InternetShortcut]\r\nURL=http://right/\r\n", "http://right/" },
        { "[InternetShortcut]\r\nURL=http://first/\r\n[X]\r\nURL=http://second/\r\n", "http://first/" },
        { "URL=http://no-section/\r\n", std::nullopt },
        { "[InternetShortcut]\r\nURL=\r\n", std::nullopt },
        { "[InternetShortcut]\r\nWorkingDirectory=C:\\\r\n", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(shell::ParseInternetShortcut(c.text), c.address) << c.text;

    TempDrive drive;
    TempDrive::WriteHostFile(drive.C() + "/site.url", "[InternetShortcut]\r\nURL=http://www.example.com/\r\n");
    EXPECT_EQ(shell::ReadInternetShortcut("C:\\site.url"), "http://www.example.com/");
    // A file missing from the drive gives no address, not an error.
    EXPECT_EQ(shell::ReadInternetShortcut("C:\\missing.url"), std::nullopt);
}

} // namespace
