/*
 * Checks the zymodel program against the rtzy library. The door description is written to a
 * temporary folder, turned into a model by the program, loaded back with rtzyModel::Load, and
 * compared byte for byte with what Save gives for the same text parsed by ParseModelDescription.
 * Bad or missing input must exit 1 and write nothing. A second test puts each kind of file-system
 * object at the output path and checks which are written and which are left unchanged, and that no
 * temporary file survives.
 */
#include "ToolTestSupport.h"

#include "rtzy/ZyModelDescription.h"
#include "rtzy/testing/BuilderInputs.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using rtzy::test::kDoorDescription;

TEST(ModelDescription, ProgramWritesAFileTheLibraryLoads)
{
    ToolTempFolder folder;
    const std::string text(kDoorDescription);
    WriteBytes(folder / "door.txt", { text.begin(), text.end() });

    // Exit 0 means the model was written.
    ASSERT_EQ(RunProgram(ZYMODEL_PATH, { folder / "door.txt", folder / "door.model" }), 0);
    rtzyModel model;
    // Load answers 1 when the model loads.
    ASSERT_EQ(model.Load((folder / "door.model").c_str()), 1);
    EXPECT_EQ(model.m_name, "Door Model");
    ASSERT_EQ(model.m_meshes.size(), 2u);
    EXPECT_EQ(model.m_meshes[1]->m_name, "board");

    // The same description written by the library function gives the same bytes.
    rtzyModel parsed;
    std::string error;
    ASSERT_TRUE(ParseModelDescription(kDoorDescription, parsed, error));
    // The program's output must equal Save's bytes exactly, not just load to the same model.
    EXPECT_EQ(ReadBytes(folder / "door.model"), parsed.Save());

    // The three bytes "f 0" do not parse, so the program exits 1.
    WriteBytes(folder / "bad.txt", { 'f', ' ', '0' });
    EXPECT_EQ(RunProgram(ZYMODEL_PATH, { folder / "bad.txt", folder / "bad.model" }), 1);
    EXPECT_EQ(RunProgram(ZYMODEL_PATH, { folder / "missing.txt", folder / "bad.model" }), 1);
    // Empty covers both "not written" and "written empty", since ReadBytes answers empty for a
    // missing file.
    EXPECT_TRUE(ReadBytes(folder / "bad.model").empty());
}

// The output is replaced only when it is a regular, writable file, or a link to
// one (then the file it names is written and the link stays). Run as root, a
// rename over a device would otherwise replace the device.
TEST(ModelDescription, ProgramReplacesOnlyRegularOutputs)
{
    // What stands at the output path before the program runs.
    enum class Kind { Regular,
        Missing,
        ReadOnly,
        Folder,
        Fifo,
        Socket,
        Device,
        LinkToFile,
        DanglingLink };
    struct Case {
        const char* what;
        Kind kind;
        bool written;
    };
    const Case cases[] = {
        { "regular file", Kind::Regular, true },
        { "missing", Kind::Missing, true },
        { "read-only file", Kind::ReadOnly, false },
        { "folder", Kind::Folder, false },
        { "FIFO", Kind::Fifo, false },
        { "socket", Kind::Socket, false },
        { "device", Kind::Device, false },
        { "link to a file", Kind::LinkToFile, true },
        { "dangling link", Kind::DanglingLink, false },
    };
    ToolTempFolder folder;
    const std::string text(kDoorDescription);
    WriteBytes(folder / "door.txt", { text.begin(), text.end() });
    rtzyModel parsed;
    std::string error;
    ASSERT_TRUE(ParseModelDescription(kDoorDescription, parsed, error));
    const std::vector<std::uint8_t> old { 'o', 'l', 'd' };
    const std::string out = folder / "out.model";
    const std::string real = folder / "real.model";
    // Each case makes its target, runs the program, then removes out and real, so one case's
    // leftovers cannot affect the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool made = true;
        switch (c.kind) {
        case Kind::Regular:
            WriteBytes(out, old);
            break;
        case Kind::Missing:
            break;
        case Kind::ReadOnly:
            WriteBytes(out, old);
            // chmod to 0444 removes every write permission.
            made = chmod(out.c_str(), 0444) == 0;
            break;
        case Kind::Folder:
            made = mkdir(out.c_str(), 0700) == 0;
            break;
        case Kind::Fifo:
            made = mkfifo(out.c_str(), 0600) == 0;
            break;
        case Kind::Socket: {
            int fd = socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address {};
            address.sun_family = AF_UNIX;
            std::snprintf(address.sun_path, sizeof address.sun_path, "%s", out.c_str());
            made = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            // Closing the descriptor leaves the socket file bound at out, which is what the
            // program meets.
            if (fd >= 0)
                close(fd);
            break;
        }
        case Kind::Device:
            // The null device's numbers, in the temporary folder; needs the privilege.
            made = mknod(out.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
            break;
        case Kind::LinkToFile:
            WriteBytes(real, old);
            // The relative target "real.model" resolves next to the link, in the same folder.
            made = symlink("real.model", out.c_str()) == 0;
            break;
        case Kind::DanglingLink:
            made = symlink("nowhere.model", out.c_str()) == 0;
            break;
        }
        // Only the device may fail to be made; any other failure fails the test.
        if (!made) {
            EXPECT_EQ(c.kind, Kind::Device) << "cannot make the target";
            continue;
        }
        struct stat before { };
        // lstat does not follow links, so it sees the link itself, and it fails only for the
        // missing case.
        ASSERT_EQ(lstat(out.c_str(), &before) == 0, c.kind != Kind::Missing);
        EXPECT_EQ(RunProgram(ZYMODEL_PATH, { folder / "door.txt", out }), c.written ? 0 : 1);
        struct stat after { };
        if (c.kind == Kind::LinkToFile) {
            ASSERT_EQ(lstat(out.c_str(), &after), 0);
            EXPECT_TRUE(S_ISLNK(after.st_mode)) << "the link stays";
            EXPECT_EQ(ReadBytes(real), parsed.Save());
        } else if (c.written) {
            EXPECT_EQ(ReadBytes(out), parsed.Save());
        } else {
            ASSERT_EQ(lstat(out.c_str(), &after), 0);
            // The same mode and inode show the object was neither rewritten into another kind nor
            // replaced by a rename.
            EXPECT_EQ(after.st_mode, before.st_mode) << "left as it was";
            EXPECT_EQ(after.st_ino, before.st_ino);
        }
        // Writing through the dangling link would create nowhere.model; the test checks after
        // every case that it does not exist.
        EXPECT_FALSE(std::filesystem::exists(folder / "nowhere.model"));
        // remove_all also clears the folder case.
        std::filesystem::remove_all(out);
        std::filesystem::remove(real);
    }
    // Only door.txt should remain, since out and real are removed each round; anything more is a
    // file the program left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1) << "no temporary file is left";
}

}
