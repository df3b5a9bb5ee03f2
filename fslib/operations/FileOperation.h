#pragma once

#include "fslib/PlatformTypes.h"

// Copy, move, delete and rename of real files and folders, each request recorded step by step so
// that a whole group of requests can be undone as one step. Deleted and replaced items go into
// the scrapyard of their drive (CZyGashBucket), from where Undo moves them back.
//
// Hosts: BeginFileOperationGroup(count >= 1), one PerformFileOperation per item with one answer
// state for the whole group, EndFileOperationGroup. A request that answers 2 was cancelled:
// the host stops the group there.

#include "platform/core/CObject.h"
#include "platform/core/CString.h"

#include <memory>
#include <vector>

#include "fslib/Forward.h"

// Request codes and the types of recorded steps.
enum FileOperationType : int {
    kOpCopy = 1,
    kOpMove = 2,
    kOpDelete = 3, // as a recorded step: moved into a scrapyard
    kOpFolder = 5, // a folder was met at the destination
    kOpRename = 6,
};

// Results of a request.
inline constexpr int kOpDone = 0;
inline constexpr int kOpFailed = 1; // the source could not be read, or the request was refused
inline constexpr int kOpCancelled = 2;
inline constexpr int kOpSkipped = 6;

// Answer state of a group: 0 ask, 1 do not ask, 2 inside a confirmed folder delete, -1 the user
// cancelled (set by the element operations; hosts stop the group).
inline constexpr int kAnswerStateAsk = 0;
inline constexpr int kAnswerStateDontAsk = 1;
inline constexpr int kAnswerStateInFolderDelete = 2;
inline constexpr int kAnswerStateCancelled = -1;

// One disk step that was done (a value).
class CZyDoneOperation {
public:
    CZyDoneOperation() = default;
    CZyDoneOperation(int type, const CString& path, const CString& fromPath)
        : path(path)
        , fromPath(fromPath)
        , type(type)
    {
    }
    CString path; // the destination, the new name or the scrapyard name
    CString fromPath; // the source or the old path
    int type = 0;
    int request = 0; // which request of the group did it
    bool madeFolder = false; // a folder record: the destination folder was made, not met
    bool undone = false; // taken back by an undo that did not finish
};

// One undoable step: a caption and the operations in the order done.
class CZyDoneStream : public CObject {
public:
    explicit CZyDoneStream(const CString& caption = {})
        : caption(caption)
    {
    }
    // Reverses the requests newest first, each as it was done in reverse: the folders it took
    // away come back, its disk steps are reversed newest first, and the folders it made go.
    // `firstFolder` receives the destination of the first folder record. 0 when the whole step
    // was undone; 1 when a prompt was cancelled or a disk step was given up: what was undone has
    // left the step, the rest stays to be tried again.
    int Undo(CString& firstFolder);
    bool CanUndo() const;

    // A request of the group begins: what it records is reversed together.
    void BeginRequest() { ++m_request; }
    void Add(int type, const CString& path, const CString& fromPath, bool madeFolder = false)
    {
        CZyDoneOperation& operation = operations.emplace_back(type, path, fromPath);
        operation.request = m_request;
        operation.madeFolder = madeFolder;
    }

    CString caption;
    std::vector<CZyDoneOperation> operations;
    // The tree the person changed with the step (the target's, or the item's for a delete or a
    // rename): taking the step back is their change of it too.
    std::weak_ptr<FileSystemRoot> tree;

private:
    int UndoRequest(std::size_t begin, std::size_t end);

    int m_request = 0;
};

// The manager: the open step and a history one step deep.
class CZyFileOperation : public CObject {
public:
    explicit CZyFileOperation(int historyLimit = 1)
        : m_historyLimit(historyLimit)
    {
    }

    // `target`: the destination folder element (copy, move), a CString* with the new name
    // (rename), ignored for delete.
    int Perform(int* answerState, int type, CFileElement* element, void* target);
    int BeginGroup(int count);
    int EndGroup();
    void NewStep(const CString& caption, FileSystemRoot* tree);
    void TrimHistory();
    BOOL CanUndo() const;
    const CString& GetUndoCaption() const;
    int Undo(CString* firstFolder);

    // Appends to the open step; nothing when none is open.
    void Record(int type, const CString& path, const CString& fromPath);
    // Forgets every step done before.
    void DiscardHistory() { m_history.clear(); }
    const CZyDoneStream* GetOpenStep() const { return m_openStep.get(); }
    std::size_t GetHistoryCount() const { return m_history.size(); }

private:
    int PerformRename(CFileElement* element, const CString& newName);
    // After a request: the open step is in the history exactly when it holds something to undo.
    void SettleOpenStep();

    std::shared_ptr<CZyDoneStream> m_openStep;
    int m_groupCount = 0;
    std::vector<std::shared_ptr<CZyDoneStream>> m_history; // oldest first
    int m_historyLimit;
};

// The program's manager.
CZyFileOperation& TheFileOperations();

// The target side of copying (kOpCopy) or moving (kOpMove) the item at `sourcePath` onto `target`
// (the folder that receives it, or an item in that folder), checked before anything is asked or
// written; the requests check it themselves, a program asks first where it has questions of its
// own. 0 go on, 1 refused.
// CheckTransferHeld: what the running suite holds (fslib::LibraryHost::HeldBySuite) that the
// request would take (a move's source) or write, replace or add to, by any path: refused at
// every user level, the host told why, nothing asked.
int CheckTransferHeld(int type, const CString& sourcePath, CFileElement& target);
// CheckTransferTarget: the same, then the protected folders the request reaches below `target`
// (folders merged into, folders moved aside for a file), asked about as `target` is, once per
// group; `target` itself is the caller's to ask about.
int CheckTransferTarget(int type, const CString& sourcePath, CFileElement& target);

// Runs the request, then sends 'UpdC' to the target (not for a rename) and to the element.
int PerformFileOperation(int* answerState, int type, CFileElement* element, void* target);
int BeginFileOperationGroup(int count);
int EndFileOperationGroup();
BOOL CanUndoFileOperation();
// Empty when nothing can be undone.
const char* GetUndoFileOperationCaption();
// Reverses the last step; `firstFolder` gets the destination of its first folder record.
int UndoFileOperation(CString* firstFolder);
