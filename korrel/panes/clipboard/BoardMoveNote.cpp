/*
 * Keeps a small profile file beside the clipboard database while a move of board items runs, and
 * settles it at the next start. The constructor writes the target and then the source, and the
 * destructor deletes the file, so the note outlives its run only when that run was cut off.
 * SettleNotedBoardMove reads the note back and takes off the entries under the source only when
 * the disk shows that the move finished.
 */
#include "korrel/panes/clipboard/BoardMoveNote.h"

#include "korrel/panes/clipboard/ClipboardEntries.h"
#include "korrel/panes/file/RoomDropRules.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"

#include "platform/win32/Files.h"
#include "platform/win32/Profile.h"

#include <vector>

namespace korrel {

namespace {

constexpr const char* kNoteSection = "Move";

bool NotedItemExists(const CString& path)
{
    return ::GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES;
}

CString ReadNoted(const char* key, const CString& note)
{
    char value[1024] = {};
    ::GetPrivateProfileString(kNoteSection, key, "", value, sizeof value, note);
    return CString(value);
}

} // namespace

CString BoardMoveNotePath(const FileSystemRoot& clipboards)
{
    CString path = clipboards.GetDatabasePath();
    const int dot = path.ReverseFind('.');
    // The database's extension gives way to ".moving", so "C:\Data\clips.db" becomes
    // "C:\Data\clips.moving"; with no dot, the suffix is added to the whole path.
    return (dot > 0 ? path.Left(dot) : path) + ".moving";
}

BoardMoveNote::BoardMoveNote(const FileSystemRoot& clipboards, const CString& source, const CString& target)
    : m_path(BoardMoveNotePath(clipboards))
{
    // The target first: a note cut short holds no source and settles nothing.
    ::DeleteFile(m_path);
    ::WritePrivateProfileString(kNoteSection, "Target", target, m_path);
    ::WritePrivateProfileString(kNoteSection, "Source", source, m_path);
}

BoardMoveNote::~BoardMoveNote()
{
    ::DeleteFile(m_path);
}

void SettleNotedBoardMove(FileSystemRoot& clipboards)
{
    const CString note = BoardMoveNotePath(clipboards);
    if (!NotedItemExists(note))
        return;
    const CString source = ReadNoted("Source", note);
    const CString target = ReadNoted("Target", note);
    // A missing key, a source still present or a target absent settles nothing, and the note is
    // only deleted.
    if (!source.IsEmpty() && !target.IsEmpty() && !NotedItemExists(source) && NotedItemExists(target)) {
        std::vector<LONG> moved;
        for (POSITION at = clipboards.GetHeadPosition(); at != nullptr;) {
            CFileElement* entry = clipboards.GetNext(at);
            // Keys are gathered first and removed afterwards, so the list is not changed while it
            // is walked.
            if (PathIsWithin(entry->GetPath().view(), source.view()))
                moved.push_back(entry->GetKey());
        }
        RemoveClipboardEntries(clipboards, moved);
        // The board is written before the note goes, so a kill now leaves one or the other.
        if (!moved.empty() && !clipboards.SaveUserChanges())
            return;
    }
    ::DeleteFile(note);
}

} // namespace korrel
