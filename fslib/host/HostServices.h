#pragma once

#include "fslib/PlatformTypes.h"

// What the file-system library needs of the program that links it. The library never shows a
// window: wherever it needs the user (a confirmation, a retry prompt, progress, a protected-folder
// warning) it calls the program's `fslib::LibraryHost`, which each program installs at start.
// Without an installed host the library uses a silent one that asks nobody (confirmations 0,
// message boxes IDNO, protected folders refused, progress never cancelled, scrapyards emptied
// on disk when the user's Empty command asks).
//
// The classes below keep the names the library's call sites use; each forwards to the host.

#include "platform/core/CString.h"
#include "platform/core/Types.h"

#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <vector>

#include "fslib/Forward.h"

namespace fslib {

// First argument of ConfirmFileOperation.
enum ConfirmType : int {
    ConfirmNewName = 1,
    ConfirmFileDelete = 2,
    ConfirmFolderDelete = 3,
    ConfirmMultipleDelete = 4,
    ConfirmFileReplace = 5,
    ConfirmFolderReplace = 6,
    ConfirmFileMove = 7,
    ConfirmFolderMove = 8,
    ConfirmFileRename = 9,
    ConfirmFolderRename = 10,
};

// Something the running suite holds, which no delete, move or rename may take, and no copy or
// move may write, replace or add to, while it runs.
struct HeldItem {
    enum class Kind {
        ProgramFolder, // the folder a program of the suite runs from
        Database, // a database or store the suite's programs keep open or write back
        Settings, // a settings file a running program writes back when it ends
    };
    Kind kind = Kind::Database;
    CString path; // a Windows path
};

// The program's own icons the library asks its host for (LoadHostIcon).
inline constexpr int kVirtualFolderIcon = 156;
inline constexpr int kCategorisedFolderIcon = 157;

// Answers of ConfirmFileOperation. 0 means nothing was asked.
inline constexpr int AnswerNothingAsked = 0;
inline constexpr int AnswerCancel = 2;
inline constexpr int AnswerYesToAll = 3;
inline constexpr int AnswerYesToAllAlt = 4; // accepted like 3; no host produces it
inline constexpr int AnswerYes = 5;
inline constexpr int AnswerNo = 6;

} // namespace fslib

// The progress display of file operations: one per program, owned by the host.
class CDialogConfirmProgressInt {
public:
    virtual ~CDialogConfirmProgressInt() = default;
    // Called once per item just before its disk operation is tried ("Copying", path).
    virtual void Increment(const CString& first, const CString& second) = 0;
    // Called once the item's operation has succeeded: a bar counts these, never items only tried.
    virtual void ItemDone() { }
    // Called by the hosts around a batch; never by the library.
    virtual void SetProgress(int range, int position) { }
    virtual void ShowWindow(int showCommand) { }
    // Called by the hosts before they tell a failure or a refusal: the window leaves the screen
    // until the operation's next item.
    virtual void StepAside() { }
};

// Confirmation memory of one element operation. The library builds it; the host answers the
// questions and may remember answers per type in it ("yes to all").
class CConfirmAnswers {
public:
    CConfirmAnswers() = default;
    virtual ~CConfirmAnswers() = default;

    int ConfirmFileOperation(int type, const char* first, const char* second, INT_PTR value1, INT_PTR value2);

    // The host's memory of answers per confirmation type.
    bool HasAnswer(int type) const { return m_answers.contains(type); }
    int GetAnswer(int type) const;
    void SetAnswer(int type, int answer) { m_answers[type] = answer; }

private:
    std::map<int, int> m_answers;
};

// A progress window for one long job (categorising). The library creates and deletes it; each
// member is the host's.
class CDialogProgressInt {
public:
    // The host's side of the window.
    class Impl {
    public:
        virtual ~Impl() = default;
        virtual BOOL Create(void* parent) = 0;
        virtual void SetStatus(const CString& status, const char* second) = 0;
        virtual void SetRange(int lower, int upper) = 0;
        virtual void SetWindowText(const CString& caption) = 0;
        virtual int SetPos(int position) = 0;
        virtual BOOL IsCancelled() = 0;
    };

    explicit CDialogProgressInt(UINT captionId = 0);
    ~CDialogProgressInt();
    CDialogProgressInt(const CDialogProgressInt&) = delete;
    CDialogProgressInt& operator=(const CDialogProgressInt&) = delete;

    BOOL Create(void* parent);
    void SetStatus(const CString& status, const char* second);
    void SetRange(int lower, int upper);
    void SetWindowText(const CString& caption);
    int SetPos(int position);
    BOOL IsCancelled();

private:
    std::unique_ptr<Impl> m_impl;
};

// The notice that a categorised drive no longer matches the disk. The host shows it while the
// object lives.
class CDialogOutOfDateInt {
public:
    virtual ~CDialogOutOfDateInt() = default;
};

// The warning about a folder that the system or its programs rely on; built on the stack.
class CDialogProtectedFolderInt {
public:
    CDialogProtectedFolderInt(const CString& folder, int caseFlag, int userLevel, void* parent);
    // 5 go on, 3 go on and do not ask again, 6 refused, 2 cancelled (0 from the silent hosts).
    int DoModal();

private:
    CString m_folder;
    int m_caseFlag;
    int m_userLevel;
};

// The host's help object: the library tells it when a preview is active and when the element it
// refers to has been deleted.
class COVHelp {
public:
    virtual ~COVHelp() = default;
    virtual void SetPreviewActive(int flag) { }
    virtual void ClearCurrentElement() { }
};

namespace fslib {

class LibraryHost {
public:
    virtual ~LibraryHost() = default;

    virtual CDialogConfirmProgressInt& ConfirmProgress() = 0;
    virtual int ConfirmFileOperation(CConfirmAnswers& answers, int type, const char* first, const char* second,
        INT_PTR value1, INT_PTR value2)
        = 0;
    // Answers the button pressed (IDOK 1, IDCANCEL 2, IDRETRY 4, IDYES 6, IDNO 7).
    virtual int LibraryMessageBox(const CString& text, UINT style, UINT helpId) = 0;
    // The protected-folder dialog from construction to destruction; answers what DoModal answers.
    virtual int ProtectedFolderDoModal(const CString& folder, int caseFlag, int userLevel) = 0;
    // What the running suite holds (HeldItem); nothing by default.
    virtual std::vector<HeldItem> HeldBySuite() { return {}; }
    // A delete, move or rename refused because it would take what the running suite holds, or a
    // copy or move because it would write, replace or add to it, at every user level and before
    // any question; the text says what and why.
    // Told in a message box by default.
    virtual void HeldItemRefused(const CString& text);
    // The out-of-date notice; the library keeps the most recent one.
    virtual std::unique_ptr<CDialogOutOfDateInt> NewOutOfDateNotice() = 0;
    virtual std::unique_ptr<CDialogProgressInt::Impl> NewProgressDialog(UINT captionId) = 0;
    virtual COVHelp& Help() = 0;
    // Deletes every file below the folder except "info2" files and removes every emptied
    // sub-folder; the folder itself stays.
    virtual void DeleteFolderContents(const CString& folder) = 0;
    // Where the library's trace lines go (nowhere in every program so far).
    virtual std::ostream& TraceStream() = 0;
    // A database could not be read (it was kept aside and a new tree started) or could not be
    // written (the old file stays). The text says which and why.
    virtual void DatabaseProblem(const CString& text) { }
    // A database could not be read at the start: it was kept aside and a new tree started, or,
    // when it could not be, left as it is and never saved over. A program that tells the start
    // in its own words takes this; it is a database problem otherwise.
    virtual void DatabaseUnread(const CString& text) { DatabaseProblem(text); }
    // A save that worked over a file another program had saved since, which was kept beside. A
    // program that tells it as no failure takes this; it is a database problem otherwise.
    virtual void DatabaseKeptOther(const CString& text) { DatabaseProblem(text); }
    // A save that worked after one that failed: a failure told of this database (named in it as
    // `named` is) no longer holds. A program that tells its problems later takes it back.
    virtual void DatabaseSavedAfterFailure(const CString& named) { }
    // The program's own icons 156 (virtual folder) and 157 (categorised folder); 0 for none.
    virtual std::uintptr_t LoadHostIcon(int resourceId) { return 0; }
    virtual void DestroyHostIcon(std::uintptr_t icon) { }
};

// The installed host, or the silent one.
LibraryHost& Host();
// Installs a host for the program (null goes back to the silent one). The host must outlive its
// installation.
void InstallLibraryHost(LibraryHost* host);

// Installs a host for one scope (tests), restoring the previous one after.
class ScopedLibraryHost {
public:
    explicit ScopedLibraryHost(LibraryHost& host);
    ~ScopedLibraryHost();
    ScopedLibraryHost(const ScopedLibraryHost&) = delete;
    ScopedLibraryHost& operator=(const ScopedLibraryHost&) = delete;

private:
    LibraryHost* m_previous;
};

// The host that asks nobody: the answers of a program without a user.
class SilentLibraryHost : public LibraryHost {
public:
    CDialogConfirmProgressInt& ConfirmProgress() override;
    int ConfirmFileOperation(CConfirmAnswers&, int, const char*, const char*, INT_PTR, INT_PTR) override { return 0; }
    int LibraryMessageBox(const CString&, UINT, UINT) override { return 7; /* IDNO */ }
    int ProtectedFolderDoModal(const CString&, int, int) override { return 0; }
    std::unique_ptr<CDialogOutOfDateInt> NewOutOfDateNotice() override;
    std::unique_ptr<CDialogProgressInt::Impl> NewProgressDialog(UINT) override;
    COVHelp& Help() override;
    // Empties the folder on disk (links removed, never followed).
    void DeleteFolderContents(const CString& folder) override;
    std::ostream& TraceStream() override;
};

} // namespace fslib

// The library's names for the host's free services.
int LibraryMessageBox(const CString& text, UINT style, UINT helpId);
void DeleteFolderContents(const CString& folder);
std::ostream& TraceStream();
// The most recent out-of-date notice the library raised (kept until the program ends).
CDialogOutOfDateInt* RaiseOutOfDateNotice();
