/*
 * Tests CFile on a real file in a temporary folder and CMemFile in memory: open modes and the
 * error cause each failure records, reading, writing, seeking and resizing, the class-wide path
 * mapper that rewrites or refuses paths, and how a memory file grows, hands out its bytes and uses
 * blocks the caller gives it.
 */
#include "platform/core/CFile.h"

#include "testkit/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

TEST(CFile, OpenModesReadWriteSeekLength)
{
    testkit::TempFolder folder;
    std::string path = (folder / "data.bin").string();
    CFile file;
    CFileException error;
    // The file does not exist yet, so opening it fails with fileNotFound and ENOENT, and the file
    // also keeps the cause for GetLastCause.
    EXPECT_FALSE(file.Open(path.c_str(), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_EQ(error.m_lOsError, ENOENT);
    EXPECT_EQ(file.GetLastCause(), CFileException::fileNotFound);

    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeReadWrite));
    EXPECT_TRUE(file.Write("hello world", 11));
    EXPECT_EQ(file.GetLength(), 11u);
    // Seek returns the new position counted from the start.
    EXPECT_EQ(file.Seek(6, CFile::begin), 6);
    char buf[16] = {};
    EXPECT_EQ(file.Read(buf, 16), 5u); // a short read at the end is no error
    EXPECT_STREQ(buf, "world");
    // At the end a read returns 0.
    EXPECT_EQ(file.Read(buf, 1), 0u);
    EXPECT_EQ(file.Seek(-5, CFile::end), 6);
    // Seeking before the start returns -1 and records badSeek.
    EXPECT_EQ(file.Seek(-100, CFile::current), -1);
    EXPECT_EQ(file.GetLastCause(), CFileException::badSeek);
    // SetLength(5) cuts the contents to "hello".
    EXPECT_TRUE(file.SetLength(5));
    EXPECT_EQ(file.GetLength(), 5u);
    EXPECT_TRUE(file.Flush());
    EXPECT_EQ(file.GetFilePath(), path.c_str());
    EXPECT_EQ(file.GetFileName(), "data.bin");
    file.Close();
    EXPECT_FALSE(file.IsOpen());
    // Once closed, Read returns 0 and Write fails with invalidFile.
    EXPECT_EQ(file.Read(buf, 1), 0u);
    EXPECT_FALSE(file.Write("x", 1));
    EXPECT_EQ(file.GetLastCause(), CFileException::invalidFile);

    // modeNoTruncate keeps the contents; modeCreate alone empties the file.
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite));
    // The 5 bytes from SetLength are still there.
    EXPECT_EQ(file.GetLength(), 5u);
    file.Close();
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
    EXPECT_EQ(file.GetLength(), 0u);
    file.Close();

    // Writing to a read-only file fails as a result.
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead));
    EXPECT_FALSE(file.Write("x", 1));
    file.Close();

    // Opening a folder gives accessDenied, and an empty path gives badPath.
    EXPECT_FALSE(file.Open(folder.Path().c_str(), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::accessDenied);
    EXPECT_FALSE(file.Open("", CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::badPath);
}

TEST(CFile, PathMapperTranslatesOrRefuses)
{
    testkit::TempFolder folder;
    ASSERT_TRUE(folder.WriteFile("mapped.txt", "abc"));
    std::string hostFolder = folder.Path().string();
    CFile::SetPathMapper([&](std::string_view path, bool) -> std::optional<std::string> {
        if (path.substr(0, 3) != "C:\\")
            return std::nullopt;
        return hostFolder + "/" + std::string(path.substr(3));
    });
    CFile file;
    EXPECT_TRUE(file.Open("C:\\mapped.txt", CFile::modeRead));
    EXPECT_EQ(file.GetLength(), 3u);
    EXPECT_EQ(file.GetFilePath(), "C:\\mapped.txt");
    EXPECT_EQ(file.GetFileName(), "mapped.txt");
    CFileException error;
    // A path the mapper refuses fails with badPath.
    EXPECT_FALSE(file.Open("Q:\\mapped.txt", CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::badPath);
    // The mapper is set on the class, so it is cleared before the test ends.
    CFile::SetPathMapper(nullptr);
}

TEST(CMemFile, GrowsSeeksAndHandsOutItsBytes)
{
    CMemFile file(16);
    EXPECT_TRUE(file.Write("0123456789", 10));
    EXPECT_TRUE(file.Write("abcdefghij", 10));
    EXPECT_EQ(file.GetLength(), 20u);
    EXPECT_EQ(file.Seek(5, CFile::begin), 5);
    // Writing inside the contents overwrites bytes 5 and 6 and leaves the length at 20.
    EXPECT_TRUE(file.Write("XY", 2));
    EXPECT_EQ(file.GetLength(), 20u);
    EXPECT_EQ(file.Seek(30, CFile::begin), 30); // past the end: a write there fills with zeros
    EXPECT_TRUE(file.Write("!", 1));
    EXPECT_EQ(file.GetLength(), 31u);
    // Bytes 20 to 29 were filled with zeros, and 25 is one of them.
    EXPECT_EQ(file.Data()[25], 0);
    EXPECT_EQ(file.Seek(-1, CFile::begin), -1);
    EXPECT_TRUE(file.SetLength(7));
    // Cutting below the position at 31 moves the position to the new end, 7.
    EXPECT_EQ(file.GetPosition(), 7u);
    // Detach hands over the bytes and leaves the file empty.
    auto bytes = file.Detach();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "01234XY");
    EXPECT_EQ(file.GetLength(), 0u);
}

// The block grows by whole steps of growBytes: a file told how much it will hold makes room for it
// at its first write, and its bytes stay where they are while it fills.
TEST(CMemFile, GrowsItsOwnBlockByItsGrowBytes)
{
    CMemFile file(4096);
    EXPECT_TRUE(file.Write("0123456789", 10));
    const BYTE* first = file.Data().data();
    // 10 + 4000 = 4010 stays under 4096, so the block never has to move.
    const std::string more(4000, 'x');
    EXPECT_TRUE(file.Write(more.data(), static_cast<UINT>(more.size())));
    EXPECT_EQ(file.Data().data(), first);
    EXPECT_EQ(file.GetLength(), 4010u);
    EXPECT_EQ(file.Data()[4009], 'x');
}

TEST(CMemFile, CallersBlocks)
{
    const BYTE fixed[] = { 1, 2, 3 };
    // A const span makes a read-only file: reads work, but writes fail with diskFull.
    CMemFile readOnly { std::span<const BYTE>(fixed) };
    BYTE out[4] = {};
    EXPECT_EQ(readOnly.Read(out, 4), 3u);
    EXPECT_EQ(out[2], 3);
    EXPECT_FALSE(readOnly.Write(out, 1));
    EXPECT_EQ(readOnly.GetLastCause(), CFileException::diskFull);

    BYTE room[4] = {};
    CMemFile bounded(room, sizeof room, 0); // holds 4 bytes to read, cannot grow
    EXPECT_EQ(bounded.GetLength(), 4u);
    EXPECT_TRUE(bounded.Write("ab", 2));
    // "ab" fits, but "cdefg" from position 2 would need 7 of 4 bytes and fails.
    EXPECT_FALSE(bounded.Write("cdefg", 5));
    EXPECT_EQ(room[1], 'b');

    BYTE start[2] = {};
    CMemFile growing(start, sizeof start, 8); // room to write into, moves out when it grows
    EXPECT_EQ(growing.GetLength(), 0u);
    EXPECT_TRUE(growing.Write("xy", 2));
    EXPECT_EQ(start[0], 'x');
    // The third byte does not fit the 2-byte block, so the data moves to storage the file grows
    // itself.
    EXPECT_TRUE(growing.Write("z", 1));
    EXPECT_EQ(growing.GetLength(), 3u);
    EXPECT_EQ(growing.Data()[2], 'z');
    CFileException error;
    // A memory file cannot open a path.
    EXPECT_FALSE(growing.Open("x", CFile::modeRead, &error));
}
