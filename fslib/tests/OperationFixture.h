#pragma once

// Two folders of files on a temporary C: for the file operations (Src holding a folder F with a
// sub-folder, Dest holding a file that a copy of Src\a.txt replaces), a drives tree over them,
// and snapshots of what the disk holds.

#include "fslib/PlatformTypes.h"

#include "TreeFixture.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/operations/FileOperation.h"
#include "fslib/tree/FileElement.h"

#include "platform/win32/Files.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace fslib::test {

// Path below C: ("Src/a.txt", "Dest/F/" for a folder) -> contents ("-> text" for a link).
using Snapshot = std::map<std::string, std::string>;

class FileOperations : public TreeFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The files as SetUp makes them again (after a case that changed them), a new tree, nothing
    // to undo.
    void StartAgain();
    CFileElement* Element(const char* path);
    // Every file, folder and link below Src and Dest, with the files' contents.
    Snapshot Disk() const { return DiskBelow({ "Src", "Dest" }); }
    Snapshot DiskBelow(std::initializer_list<const char*> tops) const;
    // The items kept in C:'s scrapyard (its index and size file aside).
    int ScrapyardItems() const;

    std::unique_ptr<FileSystemRoot> m_root;
};

} // namespace fslib::test
