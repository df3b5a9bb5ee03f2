#include "fslib/PlatformTypes.h"
#include "fslib/operations/DoFileOp.h"

#include "fslib/operations/FileMove.h"
#include "fslib/operations/FileOperation.h"

#include "platform/win32/Errors.h"
#include "platform/win32/Files.h"

#include <string_view>
#include <utility>

namespace {

constexpr int kIdRetry = 4;
constexpr int kIdCancel = 2;
constexpr int kConfirmedFolderDelete = 7;

constexpr UINT kRefusalStyle = 0x10; // MB_OK | MB_ICONERROR

// Paths are kept in fields of MAX_PATH bytes (the scrapyard's index, the programs' buffers): no
// operation makes or takes a longer one.
bool FitsPathLimit(const CString& path)
{
    return path.GetLength() < int(MAX_PATH);
}

bool Exists(const CString& path)
{
    return ::GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES;
}

CString Join(const CString& folder, const CString& rest)
{
    if (rest.IsEmpty())
        return folder;
    std::string_view text = folder.view();
    if (!text.empty() && (text.back() == '\\' || text.back() == '/'))
        return folder + rest;
    return folder + "\\" + rest;
}

// The paths of a folder's entries. False, with the last error set, when the folder cannot be read
// to its end: what it holds is then unknown.
bool ReadFolderEntries(const CString& path, std::vector<CString>& entries)
{
    entries.clear();
    WIN32_FIND_DATA find {};
    HANDLE search = ::FindFirstFile(path + "\\*.*", &find);
    if (search == INVALID_HANDLE_VALUE)
        return ::GetLastError() == ERROR_FILE_NOT_FOUND;
    do {
        std::string_view name = find.cFileName;
        if (name != "." && name != "..")
            entries.push_back(path + "\\" + find.cFileName);
    } while (::FindNextFile(search, &find));
    const DWORD error = ::GetLastError();
    ::FindClose(search);
    ::SetLastError(error);
    return error == ERROR_NO_MORE_FILES;
}

} // namespace

int CDoFileOpConfirm::Ask(int requestType, bool folder, const CString& path, const CString& target)
{
    using namespace fslib;
    if (requestType == kOpCopy || requestType == kOpMove) {
        const DWORD standing = ::GetFileAttributes(target);
        if (standing == INVALID_FILE_ATTRIBUTES)
            return 0;
        // The question is about what stands there: a folder is merged into, a file replaced (also
        // by a folder).
        int question = folder && (standing & FILE_ATTRIBUTE_DIRECTORY) ? ConfirmFolderReplace : ConfirmFileReplace;
        if (auto found = m_remembered.find(question); found != m_remembered.end())
            return found->second;
        int answer = ConfirmFileOperation(question, path.c_str(), target.c_str(), 0, 0);
        if ((answer == AnswerYes && question == ConfirmFolderReplace) || answer == AnswerYesToAll)
            m_remembered[ConfirmFileReplace] = AnswerYes;
        if (answer == AnswerYesToAll || answer == AnswerYesToAllAlt)
            m_remembered[question] = answer;
        return answer;
    }
    if (requestType == kOpDelete) {
        int question = folder ? ConfirmFolderDelete : ConfirmFileDelete;
        if (auto found = m_remembered.find(question); found != m_remembered.end())
            return found->second;
        int answer = ConfirmFileOperation(question, path.c_str(), target.c_str(), 0, 0);
        if (folder && (answer == AnswerYes || answer == AnswerYesToAll)) {
            m_remembered[ConfirmFileDelete] = AnswerYes;
            if (answer == AnswerYesToAll) {
                m_remembered[ConfirmFolderDelete] = AnswerYesToAll;
                return AnswerYesToAll;
            }
            return kConfirmedFolderDelete;
        }
        if (!folder && (answer == AnswerYesToAll || answer == AnswerYesToAllAlt))
            m_remembered[ConfirmFileDelete] = answer;
        return answer;
    }
    return 0;
}

CDoFileOp::CDoFileOp(int type, CZyDoneStream* step, const CString& source, const CString& destination)
    : m_step(step)
    , m_type(type)
    , m_destination(destination)
    , m_source(source)
{
    m_recordsAtStart = RecordCount();
    // The part of the source that the destination replaces: up to its last separator that is
    // not the final character.
    std::string_view text = source.view();
    for (std::size_t i = text.size(); i-- > 0;) {
        if ((text[i] == '\\' || text[i] == '/') && i + 1 != text.size()) {
            m_prefixLength = int(i + 1);
            break;
        }
    }
}

void CDoFileOp::Record(int type, const CString& path, const CString& fromPath, bool madeFolder)
{
    if (m_step)
        m_step->Add(type, path, fromPath, madeFolder);
}

int CDoFileOp::GiveUpTooLong(const CString& path, bool topItem)
{
    CString text;
    text.Format("\"%s\" is too long: items whose paths have %d characters or more are left as they are.", path.c_str(),
        int(MAX_PATH));
    LibraryMessageBox(text, kRefusalStyle, 0);
    if (topItem)
        return kOpFailed;
    ++m_failures;
    return kOpSkipped;
}

int CDoFileOp::Confirm(bool folder, const CString& path, const CString& target)
{
    if (m_answeredFirst)
        return *std::exchange(m_answeredFirst, std::nullopt);
    return m_confirm.Ask(m_type, folder, path, target);
}

void CDoFileOp::Unrecord()
{
    if (m_step && !m_step->operations.empty())
        m_step->operations.pop_back();
}

std::size_t CDoFileOp::RecordCount() const
{
    return m_step ? m_step->operations.size() : 0;
}

void CDoFileOp::Unrecord(std::size_t index)
{
    if (m_step && index < m_step->operations.size())
        m_step->operations.erase(m_step->operations.begin() + std::ptrdiff_t(index));
}

int CDoFileOp::Action(int* answerState, ULONGLONG* total, int nested, const CString* itemPath)
{
    const int failuresBefore = m_failures;
    const std::size_t leftOutBefore = m_leftOut.size();
    const int result = ActionItem(answerState, total, nested, itemPath);
    const CString& path = itemPath ? *itemPath : m_source;
    // The innermost item given up stands for what was left out; the item a cancel came at, for
    // where the request stopped.
    if (m_failures > failuresBefore && m_leftOut.size() == leftOutBefore)
        m_leftOut.push_back(path);
    if (result == kOpCancelled && m_stoppedAt.IsEmpty())
        m_stoppedAt = path;
    return result;
}

CString CDoFileOp::PartialNotice() const
{
    constexpr std::size_t kNamedAtMost = 8;
    if ((m_type != kOpCopy && m_type != kOpMove) || !m_topIsFolder || RecordCount() <= m_recordsAtStart
        || (m_stoppedAt.IsEmpty() && m_leftOut.empty()))
        return {};
    const bool copy = m_type == kOpCopy;
    CString text = CString(copy ? "The copy of " : "The move of ") + m_source + " to " + m_destination + " is not complete.";
    if (!m_stoppedAt.IsEmpty())
        text += "\nIt stopped at " + m_stoppedAt + (copy ? ": that item and those after it were not copied." : ": that item and those after it were not moved.");
    if (!m_leftOut.empty()) {
        text += "\nLeft out:";
        for (std::size_t i = 0; i < m_leftOut.size() && i < kNamedAtMost; ++i)
            text += "\n    " + m_leftOut[i];
        if (m_leftOut.size() > kNamedAtMost)
            text.AppendFormat("\n    and %d more", int(m_leftOut.size() - kNamedAtMost));
    }
    text += copy ? "\nUndo removes what was copied." : "\nUndo moves back what was moved.";
    return text;
}

int CDoFileOp::ActionItem(int* answerState, ULONGLONG* total, int nested, const CString* itemPath)
{
    CString path = itemPath ? *itemPath : m_source;
    CString target;
    if (!FitsPathLimit(path))
        return GiveUpTooLong(path, itemPath == nullptr);
    if (!itemPath)
        m_answeredFirst.reset();
    if (!itemPath && m_type == kOpDelete) {
        // Asked before its place in the scrapyard is made: a delete declined leaves nothing there.
        if (*answerState == kAnswerStateAsk) {
            if (const DWORD standing = ::GetFileAttributes(path); standing != INVALID_FILE_ATTRIBUTES) {
                const bool folder = (standing & FILE_ATTRIBUTE_DIRECTORY) && !(standing & FILE_ATTRIBUTE_REPARSE_POINT);
                const int answer = m_confirm.Ask(m_type, folder, path, CZyGashBucket::FolderOf(path));
                if (answer == 1 || answer == fslib::AnswerCancel || answer == fslib::AnswerNo)
                    return answer;
                m_answeredFirst = answer;
            }
        }
        m_destination = m_source;
        // Nothing is moved anywhere but into the scrapyard: when it cannot take the item (the
        // user was told why) the item stays.
        if (m_scrapyard.Store(m_destination) != 0)
            return kOpFailed;
        target = m_destination;
        m_prefixLength = m_source.GetLength() + 1;
    } else {
        CString rest = path.GetLength() > m_prefixLength ? path.Mid(m_prefixLength) : CString();
        target = Join(m_destination, rest);
    }
    if (!FitsPathLimit(target))
        return GiveUpTooLong(target, itemPath == nullptr);

    DWORD attributes = ::GetFileAttributes(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        ShowSystemErrorRetry("Getting Attributes " + path);
        ++m_failures;
        return kOpFailed;
    }
    // A link is handled as the link itself, never followed into the folder it names.
    bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
    if (!itemPath)
        m_topIsFolder = folder;
    int result = folder ? ActionFolder(answerState, total, nested, path, target)
                        : ActionFile(answerState, path, target, total);
    // A request is done only when every item in it was: one given up after an error is
    // reported, also when the rest went well.
    if (!itemPath && result == kOpDone && m_failures > 0)
        result = kOpSkipped;
    if (result == kOpDone)
        TraceStream() << "\nCDoFileOp::Action - Returning OK" << std::flush;
    return result;
}

int CDoFileOp::SetAside(const CString& target, bool keepInPlace, CString& displaced)
{
    // A place in the scrapyard for what stands at the target, and (unless it keeps its place until
    // the new one is whole) the move there, asked again while the person says Retry.
    for (;;) {
        CString name = target;
        if (m_scrapyard.Store(name) == 0 && (keepInPlace || MoveFileCopyAllowed(target, name, kMoveCopyAllowed))) {
            displaced = name;
            return 0;
        }
        const int button = ShowSystemErrorRetry("");
        if (button == kIdCancel)
            return kOpCancelled;
        if (button != kIdRetry) {
            ++m_failures;
            return kOpSkipped;
        }
    }
}

int CDoFileOp::ActionFolder(int* answerState, ULONGLONG* total, int nested, const CString& path,
    const CString& target)
{
    bool confirmedDelete = false;
    const int stateBefore = *answerState;
    if (*answerState == kAnswerStateAsk) {
        int answer = Confirm(true, path, target);
        if (answer == 1 || answer == fslib::AnswerCancel || answer == fslib::AnswerNo)
            return answer;
        if (answer == fslib::AnswerYesToAll || answer == fslib::AnswerYesToAllAlt)
            *answerState = kAnswerStateDontAsk;
        if (answer == kConfirmedFolderDelete && m_type == kOpDelete) {
            // Nothing below this folder is asked; the items after it are again.
            *answerState = kAnswerStateInFolderDelete;
            confirmedDelete = true;
        }
    }

    // What the folder holds is read before anything is made for it: a folder that cannot be read
    // is an error of the request, never an empty folder at the target that looks like its copy.
    std::vector<CString> entries;
    while (!ReadFolderEntries(path, entries)) {
        const int button = ShowSystemErrorRetry("Reading directory " + path);
        if (confirmedDelete && button != kIdRetry)
            *answerState = stateBefore;
        if (button == kIdCancel)
            return kOpCancelled;
        if (button != kIdRetry) {
            ++m_failures;
            return nested == 0 ? kOpFailed : kOpSkipped;
        }
    }

    // A copy or move into a folder of the same name goes into it; a delete always makes its
    // folder in the scrapyard. A file of the name in the way goes into the scrapyard first, as a
    // folder in the way of a file does; Undo brings it back.
    const DWORD standing = m_type != kOpDelete ? ::GetFileAttributes(target) : INVALID_FILE_ATTRIBUTES;
    bool merge = standing != INVALID_FILE_ATTRIBUTES && (standing & FILE_ATTRIBUTE_DIRECTORY);
    CString displaced;
    const std::size_t displacedRecord = RecordCount();
    // The file moved aside goes back when nothing of the folder takes its place.
    auto putBack = [&] {
        if (!displaced.IsEmpty() && MoveFileCopyAllowed(displaced, target, kMoveCopyAllowed))
            Unrecord(displacedRecord);
    };
    if (standing != INVALID_FILE_ATTRIBUTES && !merge) {
        if (const int given = SetAside(target, false, displaced); given != 0)
            return given;
        Record(kOpDelete, displaced, target);
    }
    bool made = false;
    if (!merge) {
        for (;;) {
            if (::CreateDirectoryEx(path, target, nullptr)) {
                made = true;
                break;
            }
            int button = ShowSystemErrorRetry("Creating directory " + target);
            if (button == kIdCancel) {
                putBack();
                return kOpCancelled;
            }
            if (button != kIdRetry) {
                // Nothing of the folder can go anywhere without it.
                putBack();
                ++m_failures;
                if (confirmedDelete)
                    *answerState = stateBefore;
                return kOpSkipped;
            }
        }
    }
    const std::size_t folderRecord = RecordCount();
    Record(kOpFolder, target, path, made);
    const std::size_t folderToRemove = m_foldersToRemove.size();
    if (m_type == kOpMove || m_type == kOpDelete)
        m_foldersToRemove.push_back(path);

    // A folder made here that received nothing (each of its items given up, or the request
    // cancelled before any arrived) is no copy of it: it goes, the file it replaced comes back, and
    // nothing of it is recorded.
    auto dropIfEmpty = [&] {
        if (made && ::RemoveDirectory(target)) {
            Unrecord(folderRecord);
            if (folderToRemove < m_foldersToRemove.size())
                m_foldersToRemove.erase(m_foldersToRemove.begin() + std::ptrdiff_t(folderToRemove));
            putBack();
        }
    };
    // A folder merged into that received nothing is as it was (a moved one, which kept what it
    // held, stays too): there is nothing of it to undo.
    auto forgetIfUnchanged = [&] {
        if (!made && RecordCount() == folderRecord + 1 && (m_type == kOpCopy || !entries.empty()))
            Unrecord(folderRecord);
    };
    // The names were read first: entries leave the folder while it is walked.
    const int failuresBefore = m_failures;
    for (const CString& entry : entries) {
        if (Action(answerState, total, 1, &entry) == kOpCancelled) {
            dropIfEmpty();
            forgetIfUnchanged();
            return kOpCancelled;
        }
    }
    if (confirmedDelete && *answerState == kAnswerStateInFolderDelete)
        *answerState = stateBefore;
    if (m_failures > failuresBefore)
        dropIfEmpty();
    forgetIfUnchanged();
    return kOpDone;
}

int CDoFileOp::ActionFile(int* answerState, const CString& path, const CString& target, ULONGLONG* total)
{
    if (*answerState == kAnswerStateAsk) {
        int answer = Confirm(false, path, target);
        if (answer == 1 || answer == fslib::AnswerCancel || answer == fslib::AnswerNo)
            return answer;
        if (answer == fslib::AnswerYesToAll || answer == fslib::AnswerYesToAllAlt)
            *answerState = kAnswerStateDontAsk;
    }

    // What a copy or move replaces goes into the scrapyard first, whatever the answer was; when it
    // cannot, nothing is copied over it. A file keeps its place until the new one is whole and
    // takes it in one step (it is kept in the scrapyard by then), so a run killed half-way leaves
    // the old file where it was. A folder in the way is moved there before.
    CString displaced;
    bool keepInPlace = false;
    const DWORD standing = (m_type == kOpCopy || m_type == kOpMove) ? ::GetFileAttributes(target) : INVALID_FILE_ATTRIBUTES;
    if (standing != INVALID_FILE_ATTRIBUTES) {
        keepInPlace = (standing & FILE_ATTRIBUTE_DIRECTORY) == 0 || (standing & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        if (const int given = SetAside(target, keepInPlace, displaced); given != 0)
            return given;
        // Recorded before the step that takes its place: undone newest first, the new file
        // goes before the old one comes back.
        if (!keepInPlace)
            Record(kOpDelete, displaced, target);
    }

    ULONGLONG size = 0;
    if (!::GetFileSizeOf(path, &size))
        size = 0;

    const char* verb = m_type == kOpMove ? "Moving" : (m_type == kOpDelete ? "Deleting" : "Copying");
    for (;;) {
        fslib::Host().ConfirmProgress().Increment(verb, path);
        m_progress.BeginFile(verb, path);
        if (keepInPlace && !Exists(target)) {
            keepInPlace = false; // gone meanwhile: nothing left to keep
            displaced.Empty();
        }
        BOOL done = FALSE;
        if (keepInPlace && m_type == kOpCopy)
            done = win32::CopyFileKeeping(path, target, displaced, &TransferProgress::Routine, &m_progress,
                COPY_FILE_COPY_SYMLINK);
        else if (keepInPlace)
            done = win32::MoveFileKeeping(path, target, displaced, &TransferProgress::Routine, &m_progress,
                MOVEFILE_COPY_ALLOWED);
        else if (m_type == kOpCopy)
            done = ::CopyFileEx(path, target, &TransferProgress::Routine, &m_progress, nullptr,
                COPY_FILE_FAIL_IF_EXISTS | COPY_FILE_COPY_SYMLINK);
        else
            done = MoveFileCopyAllowed(path, target, kMoveCopyAllowed, &m_progress);
        if (done) {
            if (m_type == kOpCopy)
                TraceStream() << "\nCDoFileOp::Action - Copied OK" << std::flush;
            break;
        }
        if (m_progress.Cancelled()) {
            // The user stopped it: the target is as it was (a folder moved aside for it goes
            // back), and the request ends without a question.
            if (!keepInPlace && !displaced.IsEmpty() && MoveFileCopyAllowed(displaced, target, kMoveCopyAllowed))
                Unrecord();
            return kOpCancelled;
        }
        DWORD error = ::GetLastError();
        TraceStream() << "\nCDoFileOp::Action - File Operation has Failed" << std::flush;
        ::SetLastError(error);
        CString text;
        if (m_type == kOpMove)
            text = "Moving file  " + path + " to " + target;
        else if (m_type == kOpDelete)
            text = "Deleting file " + path;
        else
            text = "Copying file " + path + " to " + target;
        int button = ShowSystemErrorRetry(text);
        if (button == kIdRetry)
            continue;
        // The item is given up: a folder moved aside for it goes back where it was (or, when it
        // cannot, stays recorded so that Undo brings it back).
        if (!keepInPlace && !displaced.IsEmpty() && MoveFileCopyAllowed(displaced, target, kMoveCopyAllowed))
            Unrecord();
        if (button == kIdCancel)
            return kOpCancelled;
        ++m_failures;
        return kOpSkipped;
    }
    if (keepInPlace)
        Record(kOpDelete, displaced, target);
    *total += size;
    Record(m_type, target, path);
    fslib::Host().ConfirmProgress().ItemDone();
    return kOpDone;
}
