#pragma once

#include "fslib/PlatformTypes.h"

// The engine of one file request: walks the item (recursively for folders), asks, moves replaced
// and deleted items into the scrapyard, and records every disk step in the open step.

#include "fslib/operations/GashBucket.h"
#include "fslib/host/HostServices.h"

#include "platform/core/CString.h"

#include <map>
#include <vector>

class CZyDoneStream;

// The confirmation memory of one request: the answer remembered per confirmation type.
class CDoFileOpConfirm : public CConfirmAnswers {
public:
    // 0 without asking when there is nothing to ask (copy or move onto nothing); else the
    // remembered or the host's answer. A confirmed folder delete answers 7.
    int Ask(int requestType, bool folder, const CString& path, const CString& target);

private:
    std::map<int, int> m_remembered;
};

class CDoFileOp : public CObject {
public:
    CDoFileOp(int type, CZyDoneStream* step, const CString& source, const CString& destination);

    // `path` null for the top item (the source). 0 done, 1 unreadable, 2 cancelled, 6 skipped.
    int Action(int* answerState, ULONGLONG* total, int nested, const CString* path);

    const std::vector<CString>& FoldersToRemove() const { return m_foldersToRemove; }

private:
    int ActionFolder(int* answerState, ULONGLONG* total, int nested, const CString& path, const CString& target);
    int ActionFile(int* answerState, const CString& path, const CString& target, ULONGLONG* total);
    void Record(int type, const CString& path, const CString& fromPath);

    CZyGashBucket m_scrapyard;
    CZyDoneStream* m_step;
    int m_type;
    int m_prefixLength = 0;
    CDoFileOpConfirm m_confirm;
    CString m_destination;
    CString m_source;
    std::vector<CString> m_foldersToRemove;
};
