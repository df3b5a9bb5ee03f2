/*
 * Builds the file-operation fixture. SetUp writes two folders of files under C:, where Dest\\a.txt
 * holds older text that a copy of Src\\a.txt would replace. It then builds a drives tree over them
 * and ends any open operation group and its undo history. Tests find items through Element,
 * compare the disk before and after with Disk or DiskBelow, and count what was scrapped with
 * ScrapyardItems. StartAgain wipes the folders and runs SetUp again.
 */
#include "fslib/PlatformTypes.h"

#include "OperationFixture.h"

#include <fstream>
#include <sstream>

namespace fslib::test {

void FileOperations::SetUp()
{
    TreeFixture::SetUp();
    MakeFile("Src\\a.txt", "new");
    MakeFile("Src\\b.txt", "b");
    MakeFile("Src\\F\\x.txt", "x");
    MakeFile("Src\\F\\sub\\y.txt", "y");
    MakeFile("Dest\\a.txt", "old");
    // The tree is built only after every file exists, so its first listing already holds them.
    m_root = std::make_unique<FileSystemRoot>(kListDrives, "FileSystem");
    // Nothing left over from another test.
    EndFileOperationGroup();
    TheFileOperations().DiscardHistory();
}

void FileOperations::TearDown()
{
    win32::ClearFileFaults();
    // The tree is released before the base teardown, since it was built over the base fixture's
    // drives.
    m_root.reset();
    TreeFixture::TearDown();
}

void FileOperations::StartAgain()
{
    TearDown();
    for (const char* top : { "Src", "Dest", "Scrapyard" })
        std::filesystem::remove_all(HostPath(top));
    SetUp();
}

CFileElement* FileOperations::Element(const char* path)
{
    CFileElement* element = nullptr;
    // FindPath returns 0 on success; any other result gives null, whatever it left in element.
    return m_root->FindPath(path, element) == 0 ? element : nullptr;
}

Snapshot FileOperations::DiskBelow(std::initializer_list<const char*> tops) const
{
    Snapshot files;
    for (const char* top : tops) {
        if (!std::filesystem::exists(HostPath(top)))
            continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(HostPath(top))) {
            // Lexically: a link is named where it is, not where it leads.
            std::string name = entry.path().lexically_relative(m_temp / "C").generic_string();
            // The symlink test comes first because is_directory follows the link, so a link to a
            // folder would otherwise be listed as a folder.
            if (entry.is_symlink()) {
                files[name] = "-> " + std::filesystem::read_symlink(entry.path()).string();
            } else if (entry.is_directory()) {
                files[name + "/"] = "";
            } else {
                std::ifstream in(entry.path());
                std::stringstream text;
                text << in.rdbuf();
                files[name] = text.str();
            }
        }
    }
    return files;
}

int FileOperations::ScrapyardItems() const
{
    int count = 0;
    if (!std::filesystem::exists(HostPath("Scrapyard")))
        return 0;
    for (const auto& entry : std::filesystem::directory_iterator(HostPath("Scrapyard"))) {
        std::string name = entry.path().filename().string();
        // The bool adds 1 for each top-level item that is neither the index nor the size file.
        count += name != "info2" && name != "size";
    }
    return count;
}

} // namespace fslib::test
