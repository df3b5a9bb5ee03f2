#include "korrel/panes/clipboard/ClipboardEntries.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/CommandCodes.h"
#include "fslib/tree/DoItAction.h"
#include "fslib/tree/FileElement.h"

namespace korrel {

int CountClipboardEntries(FileSystemRoot& clipboards, int kind)
{
    CCountPinnedAction count(kind);
    clipboards.Command(fslib::Cmd::DoIt, reinterpret_cast<INT_PTR>(&count), 0);
    return count.GetCount();
}

bool IsOffClipboards(FileSystemRoot& clipboards, const CString& path)
{
    return clipboards.Command(fslib::Cmd::FindByDisplayName, 0, reinterpret_cast<INT_PTR>(path.c_str())) == 1;
}

int PinToClipboard(FileSystemRoot& clipboards, const CString& path, int kind, LONG beforeKey, bool& added)
{
    added = false;
    if (!IsOffClipboards(clipboards, path))
        return 0;
    auto* entry = new CFileElement(kind, path, nullptr, &clipboards);
    const int refusal = clipboards.InsertChild(beforeKey, entry);
    if (refusal != 0) {
        delete entry;
        return refusal;
    }
    added = true;
    return 0;
}

} // namespace korrel
