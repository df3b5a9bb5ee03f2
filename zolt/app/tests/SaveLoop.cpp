// A copy of the browser's database writer that saves the file-system database over and over, so a
// test can kill it in the middle of a save. It writes the ready file after its first save.
//   tarvik_zolt_app_save_loop <ready host file>

#include "zolt/world/DatabaseManager.h"

#include "fslib/database/FileSystemRoot.h"
#include "platform/core/CFile.h"
#include "platform/win32/Paths.h"

#include "fslib/tree/FileElement.h"
#include "fslib/tree/FileElementList.h"

#include <cstdio>

namespace {

// Reads every folder of the tree, so the database holds all of it.
void ExpandAll(FileElementList* list)
{
    if (list == nullptr)
        return;
    for (POSITION at = list->GetHeadPosition(); at != nullptr;) {
        CFileElement* element = list->GetNext(at);
        if (element->IsDirectory())
            ExpandAll(element->GetChildren());
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    CFile::SetPathMapper(win32::HostPathForOpen);
    if (!SetCurrentDirectory("C:\\Program Files\\Tarvik\\Zolt"))
        return 3;
    if (!TheDatabaseManager().Init() || TheDatabaseManager().GetRoot() == nullptr)
        return 4;
    FileSystemRoot& root = *TheDatabaseManager().GetRoot();
    ExpandAll(&root);
    bool told = false;
    for (;;) {
        if (!root.SaveDatabase())
            return 5;
        if (!told) {
            if (std::FILE* ready = std::fopen(argv[1], "w"))
                std::fclose(ready);
            told = true;
        }
    }
}
