/*
 * Adds paths to the document's clipboard tree, counts its entries and removes them again; each
 * direct entry of the tree carries the kind of the clipboard it stands on. Pinning first asks
 * whether the path is on either clipboard, then hands a new element to the tree. Removal around a
 * rename or delete takes two steps: AnnounceClipboardEntriesWithin warns and collects keys, and
 * RemoveClipboardEntries takes them off afterwards.
 */
#include "korrel/panes/clipboard/ClipboardEntries.h"

#include "korrel/display/ShownName.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/CommandCodes.h"
#include "fslib/tree/DoItAction.h"
#include "fslib/tree/FileElement.h"

#include "platform/ui/MessageBox.h"

#include <strings.h>

namespace korrel {

int CountClipboardEntries(FileSystemRoot& clipboards, int kind)
{
    CCountPinnedAction count(kind);
    clipboards.Command(fslib::Cmd::DoIt, reinterpret_cast<INT_PTR>(&count), 0);
    return count.GetCount();
}

bool IsOffClipboards(FileSystemRoot& clipboards, const CString& path)
{
    // A FindByDisplayName answer of 1 is taken to mean that no entry has that path.
    return clipboards.Command(fslib::Cmd::FindByDisplayName, 0, reinterpret_cast<INT_PTR>(path.c_str())) == 1;
}

int PinToClipboard(FileSystemRoot& clipboards, const CString& path, int kind, LONG beforeKey, bool& added)
{
    added = false;
    if (!IsOffClipboards(clipboards, path))
        return 0;
    auto* entry = new CFileElement(kind, path, nullptr, &clipboards);
    const int refusal = clipboards.InsertChild(beforeKey, entry);
    // On a refusal the new element is deleted again; on success the tree keeps it.
    if (refusal != 0) {
        delete entry;
        return refusal;
    }
    added = true;
    return 0;
}

void AnnounceClipboardRemoval(HWND owner, const CFileElement& entry)
{
    CString text;
    text.Format("Completing this operation will remove \n%s from the clipboard", ShownName(entry.GetDisplayName()).c_str());
    MessageBoxA(owner, text, "Korrel", MB_OK);
}

std::vector<LONG> AnnounceClipboardEntriesWithin(FileSystemRoot& clipboards, const CString& path, HWND owner)
{
    std::vector<LONG> marked;
    for (POSITION at = clipboards.GetHeadPosition(); at != nullptr;) {
        CFileElement* entry = clipboards.GetNext(at);
        // The entry's path, then each folder it lies in.
        for (CString candidate = entry->GetPath();;) {
            // For an entry "C:\A\B\f.txt" and the path "C:\A", the candidates are "C:\A\B\f.txt",
            // then "C:\A\B", then "C:\A", which matches; the break limits each entry to one
            // warning.
            if (strcasecmp(candidate, path) == 0) {
                AnnounceClipboardRemoval(owner, *entry);
                marked.push_back(entry->GetKey());
                break;
            }
            const int slash = candidate.ReverseFind('\\');
            if (slash < 0)
                break;
            candidate = candidate.Left(slash);
        }
    }
    return marked;
}

void RemoveClipboardEntries(FileSystemRoot& clipboards, const std::vector<LONG>& keys)
{
    for (LONG key : keys) {
        CFileElement* entry = nullptr;
        // Keys already gone fail Lookup and are skipped.
        if (clipboards.Lookup(key, entry) && clipboards.RemoveChild(key) == 1)
            delete entry;
    }
}

} // namespace korrel
