// Clipboard formats by name: one name, one id, in every program of the session.

#include "platform/ui/Clipboard.h"

#include "testkit/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class ClipboardFormats : public ::testing::Test {
protected:
    void SetUp() override { ui::SetClipboardFormatTable(Table()); }
    void TearDown() override { ui::SetClipboardFormatTable({}); }
    std::string Table() const { return (m_folder / "clipboard-formats").string(); }
    std::string TableText() const
    {
        std::ifstream in(Table());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string NameOf(UINT format) const
    {
        // Prefilled so that a call copying nothing cannot pass the old text off as a name; a
        // result of 0 gives an empty string.
        char buffer[64] = "unchanged";
        int copied = GetClipboardFormatNameA(format, buffer, sizeof buffer);
        return copied ? std::string(buffer, std::size_t(copied)) : std::string();
    }

    testkit::TempFolder m_folder { "clipboard" };
};

TEST_F(ClipboardFormats, NamesGiveStableIdsAndBadNamesNone)
{
    const UINT virtualDrive = RegisterClipboardFormatA("TVK_Virtual_Drive");
    const UINT categorised = RegisterClipboardFormatA("TVK_Categorised_Drive");
    // Ids are handed out from 0xC000 in order of first registration, and names match without
    // regard to case. 0xC002 was never registered and 1 is below the range, so neither has a name.
    EXPECT_EQ(virtualDrive, 0xC000u);
    EXPECT_EQ(categorised, 0xC001u);
    EXPECT_EQ(RegisterClipboardFormatA("tvk_virtual_drive"), virtualDrive);
    EXPECT_EQ(NameOf(categorised), "TVK_Categorised_Drive");
    EXPECT_EQ(NameOf(0xC002), "");
    EXPECT_EQ(NameOf(1), "");

    const std::string longName(256, 'x');
    // Null, empty, multi-line and 256-character names all get 0 and leave the table unchanged,
    // which the text check below confirms.
    for (const char* bad : { static_cast<const char*>(nullptr), "", "two\nlines", longName.c_str() })
        EXPECT_EQ(RegisterClipboardFormatA(bad), 0u) << (bad ? bad : "(null)");
    EXPECT_EQ(TableText(), "TVK_Virtual_Drive\nTVK_Categorised_Drive\n");

    // A short buffer gets what fits.
    char small[4];
    // A 4-byte buffer holds three characters and the terminator, and the count returned leaves out
    // the terminator.
    EXPECT_EQ(GetClipboardFormatNameA(virtualDrive, small, sizeof small), 3);
    EXPECT_STREQ(small, "TVK");
}

TEST_F(ClipboardFormats, AnotherProgramSeesTheSameIds)
{
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    // The child shares the table file but registers only the second name. It gets 0xC000 because
    // it is the first to write to the table, and the pipe carries that id back to the parent.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The other program registers in its own order.
        ui::SetClipboardFormatTable(Table());
        UINT id = RegisterClipboardFormatA("TVK_Categorised_Drive");
        _exit(write(channel[1], &id, sizeof id) == sizeof id ? 0 : 1);
    }
    UINT childId = 0;
    ASSERT_EQ(read(channel[0], &childId, sizeof childId), ssize_t(sizeof childId));
    int status = 0;
    waitpid(child, &status, 0);
    close(channel[0]);
    close(channel[1]);
    EXPECT_EQ(childId, 0xC000u);
    EXPECT_EQ(NameOf(childId), "TVK_Categorised_Drive");
    // The parent now sees the child's entry, so its own first name takes the next id, and the
    // other name in capitals finds the child's id.
    EXPECT_EQ(RegisterClipboardFormatA("TVK_Virtual_Drive"), 0xC001u);
    EXPECT_EQ(RegisterClipboardFormatA("TVK_CATEGORISED_DRIVE"), childId);
}

TEST_F(ClipboardFormats, ALineLeftHalfWrittenIsReplaced)
{
    {
        std::ofstream out(Table());
        // The last line has no newline, so it does not count as a name: "Second" keeps 0xC001, and
        // "Third" takes 0xC002, written in place of the half line.
        out << "First\nSecond\nThi";
    }
    ui::SetClipboardFormatTable(Table());
    EXPECT_EQ(RegisterClipboardFormatA("Second"), 0xC001u);
    EXPECT_EQ(RegisterClipboardFormatA("Third"), 0xC002u);
    EXPECT_EQ(TableText(), "First\nSecond\nThird\n");
}

} // namespace
