#include "fslib/PlatformTypes.h"
#include "fslib/operations/FileOperation.h"

#include "fslib/tree/CommandCodes.h"
#include "fslib/operations/DoFileOp.h"
#include "fslib/tree/FileElement.h"
#include "fslib/operations/FileMove.h"
#include "fslib/operations/TransferTargets.h"
#include "fslib/database/FileSystemRoot.h"
#include "fslib/scan/HeldBySuite.h"
#include "fslib/scan/ProtectedFolders.h"
#include "fslib/util/PathText.h"

#include "platform/win32/Errors.h"
#include "platform/win32/Files.h"
#include "platform/win32/Paths.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {

constexpr int kOperationIdRetry = 4;
constexpr int kOperationIdCancel = 2;
constexpr UINT kOperationRefusalStyle = 0x10; // MB_OK | MB_ICONERROR
constexpr UINT kPartialNoticeStyle = 0x40; // MB_OK | MB_ICONINFORMATION

bool OperationPathExists(const CString& path)
{
    return ::GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES;
}

void RefuseOperation(const CString& text)
{
    LibraryMessageBox(text, kOperationRefusalStyle, 0);
}

bool IsDrivePath(const CString& path)
{
    return path.GetLength() >= 3 && path.GetAt(1) == ':' && (path.GetAt(2) == '\\' || path.GetAt(2) == '/');
}

// The folder that receives a copy or move onto an element: the element itself when it is a
// folder, else the folder that holds it.
CFileElement* ReceivingFolder(CFileElement* target)
{
    if (!target || target->IsDirectory())
        return target;
    return target->GetParent();
}

// A copy or move that would land on the item itself, or inside it. Compared where the paths
// really lead, so a link to the item (or to a folder inside it) is no way round.
bool LandsInsideItself(const CString& source, const CString& destinationFolder)
{
    // The item itself is never followed: a link is copied or moved as the link.
    std::string from = win32::CanonicalHostPath(source.view(), false);
    std::string into = win32::CanonicalHostPath(destinationFolder.view(), true);
    if (from.empty() || into.empty())
        return false;
    if (win32::HostPathIsInside(into, from))
        return true;
    std::string name = from.substr(from.find_last_of('/') + 1);
    return (into == "/" ? "/" + name : into + "/" + name) == from;
}

// 0 go on, 1 refused (the host told): the target side's held items; the folders it reaches.
int CheckTargets(int type, const CString& source, CFileElement* folder, std::vector<ReachedFolder>* reached)
{
    if (!folder)
        return 0;
    const CString destination = folder->GetPath();
    if (!IsDrivePath(destination) || !IsDrivePath(source))
        return 0; // no real file goes there: the request refuses it
    fslib::TransferTargets targets = fslib::ReadTransferTargets(source, destination);
    if (targets.held) {
        fslib::Host().HeldItemRefused(fslib::HeldTargetRefusal(type == kOpMove, source, destination, *targets.held));
        return 1;
    }
    if (reached)
        *reached = std::move(targets.reached);
    return 0;
}

} // namespace

int CheckTransferHeld(int type, const CString& sourcePath, CFileElement& target)
{
    if (type == kOpMove && CheckHeldBySuite(sourcePath) != 0)
        return 1;
    return CheckTargets(type, sourcePath, ReceivingFolder(&target), nullptr);
}

int CheckTransferTarget(int type, const CString& sourcePath, CFileElement& target)
{
    if (type == kOpMove && CheckHeldBySuite(sourcePath) != 0)
        return 1;
    CFileElement* folder = ReceivingFolder(&target);
    std::vector<ReachedFolder> reached;
    if (CheckTargets(type, sourcePath, folder, &reached) != 0)
        return 1;
    return folder ? CheckReachedFolders(reached, folder->GetPath(), folder->GetRoot()) : 0;
}

CZyFileOperation& TheFileOperations()
{
    static CZyFileOperation manager(1);
    return manager;
}

int CZyFileOperation::BeginGroup(int count)
{
    m_groupCount = count;
    ForgetReachedFolderAnswers();
    return 0;
}

int CZyFileOperation::EndGroup()
{
    m_openStep.reset();
    ForgetReachedFolderAnswers();
    return 0;
}

// A step joins the history, pushing the oldest out, only once it holds something to undo
// (SettleOpenStep): a group that is declined, refused or does nothing leaves the earlier step to
// be undone.
void CZyFileOperation::NewStep(const CString& caption, FileSystemRoot* tree)
{
    m_openStep = std::make_shared<CZyDoneStream>(caption);
    if (tree)
        m_openStep->tree = tree->Handle();
}

void CZyFileOperation::SettleOpenStep()
{
    if (!m_openStep)
        return;
    auto listed = std::find(m_history.begin(), m_history.end(), m_openStep);
    if (m_openStep->operations.empty()) {
        // Nothing to undo yet: no empty step is offered.
        if (listed != m_history.end())
            m_history.erase(listed);
    } else if (listed == m_history.end()) {
        // The group did something: it is what Undo takes back now.
        m_history.push_back(m_openStep);
        TrimHistory();
    }
}

void CZyFileOperation::TrimHistory()
{
    if (m_historyLimit == 0)
        return;
    while (m_history.size() > std::size_t(m_historyLimit))
        m_history.erase(m_history.begin());
}

void CZyFileOperation::Record(int type, const CString& path, const CString& fromPath)
{
    if (m_openStep) {
        m_openStep->BeginRequest();
        m_openStep->Add(type, path, fromPath);
    }
}

int CZyFileOperation::Perform(int* answerState, int type, CFileElement* element, void* target)
{
    if (!element || !answerState)
        return kOpFailed;
    CString subject = m_groupCount > 1 ? CString("Multiple files") : element->GetDisplayNameRef();
    CString source = element->GetPath();
    // What a running program of the suite needs is taken away at no level, before anything is asked;
    // an item holding one of the suite's folders only after the protected-folder question.
    if ((type == kOpMove || type == kOpDelete || type == kOpRename)
        && (CheckHeldBySuite(source) != 0 || CheckHoldsSuiteFolder(source, element->GetRoot()) != 0))
        return kOpFailed;

    if (type == kOpRename) {
        auto* newName = static_cast<const CString*>(target);
        if (!newName)
            return kOpFailed;
        return PerformRename(element, *newName);
    }
    if (type != kOpCopy && type != kOpMove && type != kOpDelete)
        return kOpDone;

    // Only items named by a full drive path are real files: an entry of a virtual or
    // categorised drive names a path relative to nothing, which must never reach the disk.
    if (!IsDrivePath(source) || element->GetKind() == kKindVirtual || element->GetKind() == kKindCategorised) {
        RefuseOperation("\"" + source + "\" is not a file or folder on a drive.");
        return kOpFailed;
    }
    CString destination;
    CString caption;
    FileSystemRoot* changed = element->GetRoot();
    if (type == kOpDelete) {
        auto resolved = win32::ResolvePath(source.view());
        if (fslib::IsWholeDrive(*element) || (resolved && resolved->isRoot) || source.GetLength() <= 3) {
            RefuseOperation("\"" + source + "\" is a whole drive and cannot be deleted.");
            return kOpFailed;
        }
        caption = "Delete " + subject;
    } else {
        CFileElement* folder = ReceivingFolder(static_cast<CFileElement*>(target));
        if (!folder)
            return kOpFailed;
        destination = folder->GetPath();
        if (!IsDrivePath(destination) || folder->GetKind() == kKindVirtual || folder->GetKind() == kKindCategorised) {
            RefuseOperation("\"" + destination + "\" is not a folder on a drive.");
            return kOpFailed;
        }
        if (LandsInsideItself(source, destination)) {
            RefuseOperation("\"" + source + "\" cannot be " + (type == kOpCopy ? "copied" : "moved")
                + " onto itself or into a folder inside it.");
            return kOpFailed;
        }
        // Nothing the running suite holds is written, replaced or added to, and a protected folder
        // reached below the target is asked about, before the first question of the request.
        std::vector<ReachedFolder> reached;
        if (CheckTargets(type, source, folder, &reached) != 0
            || CheckReachedFolders(reached, destination, folder->GetRoot()) != 0)
            return kOpFailed;
        caption = (type == kOpCopy ? "Copy " : "Move ") + subject + " to " + folder->GetDisplayNameRef();
        changed = folder->GetRoot();
    }

    if (m_groupCount != 0) {
        NewStep(caption, changed);
        m_groupCount = 0;
    }
    // The engine records into the open step; the step lives as long as anybody points at it.
    std::shared_ptr<CZyDoneStream> step = m_openStep;
    if (step)
        step->BeginRequest();
    CDoFileOp engine(type, step.get(), source, destination);
    ULONGLONG total = 0;
    int result = engine.Action(answerState, &total, 0, nullptr);
    // A folder copied or moved in part is said to be so: what is there is no whole copy of it.
    if (result == kOpCancelled || result == kOpSkipped)
        if (const CString notice = engine.PartialNotice(); !notice.IsEmpty())
            LibraryMessageBox(notice, kPartialNoticeStyle, 0);

    SettleOpenStep();
    if (type == kOpDelete)
        fslib::AddToScrapyardSize(source, total);
    // The folders a move or delete emptied go, innermost first. One that still holds what the
    // user chose to leave stays; one that could not go for any other reason leaves the request
    // not done.
    const auto& folders = engine.FoldersToRemove();
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
        if (!::RemoveDirectory(*it) && ::GetLastError() != ERROR_DIR_NOT_EMPTY && result == kOpDone)
            result = kOpSkipped;
    }
    return result;
}

int CZyFileOperation::PerformRename(CFileElement* element, const CString& newName)
{
    if (!win32::IsValidNewWindowsName(newName.view())) {
        RefuseOperation("\"" + newName + "\" is not a valid name.");
        return kOpFailed;
    }
    CString oldPath = element->GetPath();
    if (!IsDrivePath(oldPath) || element->GetKind() == kKindVirtual || element->GetKind() == kKindCategorised)
        return kOpFailed;
    CString newPath = GetDriveFromPath(oldPath) + GetFolderFromPath(oldPath) + "\\" + newName;
    if (newPath.GetLength() >= int(MAX_PATH) || oldPath.GetLength() >= int(MAX_PATH)) {
        RefuseOperation("\"" + newPath + "\" is too long: paths have fewer than 260 characters.");
        return kOpFailed;
    }
    CString subject = m_groupCount > 1 ? CString("Multiple files") : element->GetDisplayNameRef();
    if (m_groupCount != 0) {
        NewStep("Rename " + subject + " to " + newName, element->GetRoot());
        m_groupCount = 0;
    }
    // The rename is recorded only once it has happened. A name taken on disk, shown in the tree
    // or not (hidden, left out by the filter, made since), is refused with a word.
    if (newPath == oldPath) {
        SettleOpenStep();
        return kOpFailed;
    }
    if (!::MoveFile(oldPath, newPath)) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS || OperationPathExists(newPath))
            RefuseOperation("The name \"" + newName + "\" is already in use in this folder. Please choose another name.");
        else
            RefuseOperation(CString(SystemErrorText(error)) + "\nRenaming file  " + oldPath + " to " + newPath);
        SettleOpenStep();
        return kOpFailed;
    }
    Record(kOpRename, newPath, oldPath);
    SettleOpenStep();
    return kOpDone;
}

bool CZyDoneStream::CanUndo() const
{
    for (const auto& operation : operations) {
        if (operation.type == kOpDelete && !OperationPathExists(operation.path))
            return false;
    }
    return true;
}

BOOL CZyFileOperation::CanUndo() const
{
    if (m_history.empty())
        return FALSE;
    for (const auto& step : m_history) {
        if (!step->CanUndo())
            return FALSE;
    }
    return TRUE;
}

const CString& CZyFileOperation::GetUndoCaption() const
{
    static const CString none;
    return CanUndo() ? m_history.front()->caption : none;
}

int CZyFileOperation::Undo(CString* firstFolder)
{
    CString ignored;
    CString& first = firstFolder ? *firstFolder : ignored;
    first.Empty();
    if (!CanUndo())
        return 1;
    std::shared_ptr<CZyDoneStream> step = m_history.front();
    // A step undone only in part (a failed step given up, a prompt cancelled) stays with what is
    // left of it, so that Undo can be tried again: what it still holds lives nowhere else.
    if (step->Undo(first) != 0 && !step->operations.empty())
        return 1;
    m_history.erase(m_history.begin());
    if (m_openStep == step)
        m_openStep.reset();
    return 1;
}

namespace {

// Runs a disk step until it works, the user gives it up (false, go on) or cancels (nullopt).
template<typename Step>
std::optional<bool> WithRetry(Step step, const CString& text)
{
    while (!step()) {
        int button = ShowSystemErrorRetry(text);
        if (button == kOperationIdCancel)
            return std::nullopt;
        if (button != kOperationIdRetry)
            return false;
    }
    return true;
}

// A copy the step made goes, read-only or not (it took its source's mode).
bool RemoveOwnCopy(const CString& path)
{
    if (::DeleteFile(path) || !OperationPathExists(path))
        return true;
    const DWORD attributes = ::GetFileAttributes(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_READONLY))
        return false;
    ::SetFileAttributes(path, attributes & ~FILE_ATTRIBUTE_READONLY);
    if (::DeleteFile(path))
        return true;
    const DWORD error = ::GetLastError();
    ::SetFileAttributes(path, attributes);
    ::SetLastError(error);
    return false;
}

} // namespace

int CZyDoneStream::Undo(CString& firstFolder)
{
    firstFolder.Empty();
    for (const auto& operation : operations) {
        if (operation.type == kOpFolder) {
            firstFolder = operation.path;
            break;
        }
    }
    const CString newest = operations.empty() ? CString() : operations.back().path;
    // Newest request first: a later request may have replaced what an earlier one made.
    bool stopped = false;
    std::size_t end = operations.size();
    while (end > 0 && !stopped) {
        std::size_t begin = end - 1;
        while (begin > 0 && operations[begin - 1].request == operations[end - 1].request)
            --begin;
        stopped = UndoRequest(begin, end) != 0;
        end = begin;
    }
    // What was undone leaves the step; what failed or was not reached stays in it.
    const std::size_t before = operations.size();
    std::erase_if(operations, [](const CZyDoneOperation& operation) { return operation.undone; });
    if (operations.size() < before) {
        fslib::RemoveScrapyardSize(newest);
        if (const std::shared_ptr<FileSystemRoot> changed = tree.lock())
            changed->NoteUserChange();
    }
    return stopped || !operations.empty() ? 1 : 0;
}

int CZyDoneStream::UndoRequest(std::size_t begin, std::size_t end)
{
    // The folders a move or delete took away went last: they come back first, outer ones
    // before those inside them.
    for (std::size_t i = begin; i < end; ++i) {
        const CZyDoneOperation& operation = operations[i];
        if (operation.type != kOpFolder || OperationPathExists(operation.fromPath))
            continue;
        std::optional<bool> outcome = WithRetry(
            [&] { return ::CreateDirectoryEx(operation.path, operation.fromPath, nullptr) != FALSE; },
            "Creating directory " + operation.fromPath);
        if (!outcome)
            return 1;
    }
    bool whole = true;
    for (std::size_t i = end; i-- > begin;) {
        CZyDoneOperation& operation = operations[i];
        std::optional<bool> outcome = true;
        switch (operation.type) {
        case kOpCopy:
            outcome = WithRetry([&] { return RemoveOwnCopy(operation.path); }, "Deleting file " + operation.path);
            break;
        case kOpMove:
        case kOpDelete:
            outcome = WithRetry(
                [&] { return MoveFileCopyAllowed(operation.path, operation.fromPath, kMoveCopyAllowed) != FALSE; },
                "Moving file  " + operation.path + " to " + operation.fromPath);
            break;
        case kOpRename:
            outcome = WithRetry([&] { return ::MoveFile(operation.path, operation.fromPath) != FALSE; },
                "Renaming file  " + operation.path + " to " + operation.fromPath);
            break;
        case kOpFolder:
            // Emptied by now: it goes before what it replaced (recorded before it) comes back.
            if (operation.madeFolder && whole)
                ::RemoveDirectory(operation.path);
            continue;
        default:
            continue;
        }
        if (!outcome)
            return 1;
        operation.undone = *outcome;
        whole = whole && *outcome;
    }
    // The folders it made came first: they go last, inner ones before those holding them, once
    // everything of the request is back (a folder still holding what could not go stays, with
    // its record).
    if (!whole)
        return 0;
    for (std::size_t i = end; i-- > begin;) {
        if (operations[i].type != kOpFolder)
            continue;
        if (operations[i].madeFolder)
            ::RemoveDirectory(operations[i].path);
        operations[i].undone = true;
    }
    return 0;
}

int PerformFileOperation(int* answerState, int type, CFileElement* element, void* target)
{
    FileSystemRoot* root = element ? element->GetRoot() : nullptr;
    LONG elementKey = GetKeyOf(element);
    CFileElement* folder = (type == kOpCopy || type == kOpMove) ? ReceivingFolder(static_cast<CFileElement*>(target)) : nullptr;
    LONG folderKey = GetKeyOf(folder);
    int result = TheFileOperations().Perform(answerState, type, element, target);
    // A refresh may destroy elements that left the disk: each is looked up again by its key.
    auto update = [root](LONG key) {
        CFileElement* found = root && key >= 0 ? root->FindRegistered(key) : nullptr;
        if (found)
            found->Command(fslib::Cmd::Update, 0, 0);
    };
    if (folder)
        update(folderKey);
    update(elementKey);
    return result;
}

int BeginFileOperationGroup(int count)
{
    return TheFileOperations().BeginGroup(count);
}

int EndFileOperationGroup()
{
    return TheFileOperations().EndGroup();
}

BOOL CanUndoFileOperation()
{
    return TheFileOperations().CanUndo();
}

const char* GetUndoFileOperationCaption()
{
    return TheFileOperations().GetUndoCaption().c_str();
}

int UndoFileOperation(CString* firstFolder)
{
    return TheFileOperations().Undo(firstFolder);
}
