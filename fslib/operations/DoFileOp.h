#pragma once

#include "fslib/PlatformTypes.h"

// The engine of one file request: walks the item (recursively for folders), asks, moves replaced
// and deleted items into the scrapyard, and records every disk step in the open step.

#include "fslib/operations/GashBucket.h"
#include "fslib/operations/TransferProgress.h"
#include "fslib/host/HostServices.h"

#include "platform/core/CString.h"

#include <map>
#include <optional>
#include <vector>

#include "fslib/Forward.h"

// The confirmation memory of one request: the answer remembered per confirmation type.
class CDoFileOpConfirm : public CConfirmAnswers {
public:
    // 0 without asking when there is nothing to ask (copy or move onto nothing); else the
    // remembered or the host's answer. A folder delete confirmed with Yes answers 7.
    int Ask(int requestType, bool folder, const CString& path, const CString& target);

private:
    std::map<int, int> m_remembered;
};

class CDoFileOp : public CObject {
public:
    CDoFileOp(int type, CZyDoneStream* step, const CString& source, const CString& destination);

    // `path` null for the top item (the source). 0 done, 1 unreadable, 2 cancelled, 6 skipped
    // (also a folder in which an item was given up after an error). The answer state is the
    // group's: Yes to all sets it to 1 for the rest of the group, a folder delete answered Yes
    // sets it to 2 while the folder is walked only.
    int Action(int* answerState, ULONGLONG* total, int nested, const CString* path);

    const std::vector<CString>& FoldersToRemove() const { return m_foldersToRemove; }
    // After a folder copy or move that stopped early (cancelled, or items given up after an
    // error) with something done: the notice that it is partial, where it stopped and what was left
    // out. Empty otherwise.
    CString PartialNotice() const;

private:
    int ActionItem(int* answerState, ULONGLONG* total, int nested, const CString* path);
    int ActionFolder(int* answerState, ULONGLONG* total, int nested, const CString& path, const CString& target);
    int ActionFile(int* answerState, const CString& path, const CString& target, ULONGLONG* total);
    // 0 once what stands at the target has its place in the scrapyard (in `displaced`); else the
    // result the item ends with (cancelled, or skipped after an error).
    int SetAside(const CString& target, bool keepInPlace, CString& displaced);
    void Record(int type, const CString& path, const CString& fromPath, bool madeFolder = false);
    // Refuses an item whose path is MAX_PATH bytes or longer (the user is told): 1 for the top
    // item, else 6 and counted as given up.
    int GiveUpTooLong(const CString& path, bool topItem);
    // The item's confirmation: the answer given before anything was made for it, else asked now.
    int Confirm(bool folder, const CString& path, const CString& target);
    // Takes back the last record (a displaced file that went back where it was).
    void Unrecord();
    // Takes back the record at that place (a folder made for nothing); RecordCount gives the place
    // of the next record.
    void Unrecord(std::size_t index);
    std::size_t RecordCount() const;

    CZyGashBucket m_scrapyard;
    CZyDoneStream* m_step;
    int m_type;
    int m_prefixLength = 0;
    CDoFileOpConfirm m_confirm;
    CString m_destination;
    CString m_source;
    std::vector<CString> m_foldersToRemove;
    int m_failures = 0; // items given up after an error
    std::optional<int> m_answeredFirst;
    std::size_t m_recordsAtStart = 0;
    bool m_topIsFolder = false;
    std::vector<CString> m_leftOut; // items given up after an error, innermost
    CString m_stoppedAt; // the item a cancel came at // a delete's answer, asked before its scrapyard place is made
    TransferProgress m_progress;
};
