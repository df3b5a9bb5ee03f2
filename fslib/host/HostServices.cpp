/*
 * Routes the library's user-facing calls to the installed LibraryHost, or to a silent host when
 * none is installed. The dialog-shaped classes keep their own state and forward each call to
 * Host() at the moment it is made, so a host installed or swapped later takes the next call. The
 * silent host's shared objects are function-local statics built on first use.
 */
#include "fslib/PlatformTypes.h"
#include "fslib/host/HostServices.h"

#include "fslib/operations/GashBucket.h"

#include <streambuf>
#include <vector>

namespace fslib {
namespace {

class NullBuffer : public std::streambuf {
protected:
    // Reporting success for every character, eof included, keeps the trace stream from ever
    // entering a failed state while it discards all output.
    int overflow(int c) override { return c == traits_type::eof() ? 0 : c; }
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

class SilentConfirmProgress : public CDialogConfirmProgressInt {
public:
    void Increment(const CString&, const CString&) override { }
};

class SilentProgress : public CDialogProgressInt::Impl {
public:
    BOOL Create(void*) override { return TRUE; }
    void SetStatus(const CString&, const char*) override { }
    void SetRange(int, int) override { }
    void SetWindowText(const CString&) override { }
    int SetPos(int) override { return 0; }
    BOOL IsCancelled() override { return FALSE; }
};

SilentLibraryHost& SilentHost()
{
    static SilentLibraryHost host;
    return host;
}

LibraryHost* g_host = nullptr;

} // namespace

// Unqualified inside the class, LibraryMessageBox names this host's virtual member rather than the
// free function, so an overriding host shows the refusal itself.
void LibraryHost::HeldItemRefused(const CString& text)
{
    constexpr UINT kHeldRefusalStyle = 0x10; // MB_OK | MB_ICONERROR
    LibraryMessageBox(text, kHeldRefusalStyle, 0);
}

LibraryHost& Host()
{
    return g_host ? *g_host : SilentHost();
}

void InstallLibraryHost(LibraryHost* host)
{
    g_host = host;
}

// The previous host may be null. Scopes must end in the reverse order of their start, or a later
// one restores an outdated host.
ScopedLibraryHost::ScopedLibraryHost(LibraryHost& host)
    : m_previous(g_host)
{
    g_host = &host;
}

ScopedLibraryHost::~ScopedLibraryHost()
{
    g_host = m_previous;
}

CDialogConfirmProgressInt& SilentLibraryHost::ConfirmProgress()
{
    static SilentConfirmProgress progress;
    return progress;
}

std::unique_ptr<CDialogOutOfDateInt> SilentLibraryHost::NewOutOfDateNotice()
{
    // A bare base object: the silent host shows nothing while the notice lives.
    return std::make_unique<CDialogOutOfDateInt>();
}

std::unique_ptr<CDialogProgressInt::Impl> SilentLibraryHost::NewProgressDialog(UINT)
{
    return std::make_unique<SilentProgress>();
}

COVHelp& SilentLibraryHost::Help()
{
    static COVHelp help;
    return help;
}

void SilentLibraryHost::DeleteFolderContents(const CString& folder)
{
    DeleteFolderContentsOnDisk(folder);
}

std::ostream& SilentLibraryHost::TraceStream()
{
    static NullBuffer buffer;
    static std::ostream stream(&buffer);
    return stream;
}

} // namespace fslib

int CConfirmAnswers::ConfirmFileOperation(int type, const char* first, const char* second, INT_PTR value1,
    INT_PTR value2)
{
    // The answers object passes itself, so the host can read and store answers per type, such as
    // "yes to all".
    return fslib::Host().ConfirmFileOperation(*this, type, first, second, value1, value2);
}

int CConfirmAnswers::GetAnswer(int type) const
{
    auto found = m_answers.find(type);
    // When no answer is stored, the result is 0, the same value as AnswerNothingAsked.
    return found == m_answers.end() ? 0 : found->second;
}

// The Impl is fixed at construction. Each member below copes with a null one by answering FALSE or
// 0, or by doing nothing.
CDialogProgressInt::CDialogProgressInt(UINT captionId)
    : m_impl(fslib::Host().NewProgressDialog(captionId))
{
}

CDialogProgressInt::~CDialogProgressInt() = default;

BOOL CDialogProgressInt::Create(void* parent)
{
    return m_impl ? m_impl->Create(parent) : FALSE;
}
void CDialogProgressInt::SetStatus(const CString& status, const char* second)
{
    if (m_impl)
        m_impl->SetStatus(status, second);
}
void CDialogProgressInt::SetRange(int lower, int upper)
{
    if (m_impl)
        m_impl->SetRange(lower, upper);
}
void CDialogProgressInt::SetWindowText(const CString& caption)
{
    if (m_impl)
        m_impl->SetWindowText(caption);
}
int CDialogProgressInt::SetPos(int position)
{
    return m_impl ? m_impl->SetPos(position) : 0;
}
BOOL CDialogProgressInt::IsCancelled()
{
    return m_impl ? m_impl->IsCancelled() : FALSE;
}

CDialogProtectedFolderInt::CDialogProtectedFolderInt(const CString& folder, int caseFlag, int userLevel, void*)
    : m_folder(folder)
    , m_caseFlag(caseFlag)
    , m_userLevel(userLevel)
{
}

int CDialogProtectedFolderInt::DoModal()
{
    return fslib::Host().ProtectedFolderDoModal(m_folder, m_caseFlag, m_userLevel);
}

int LibraryMessageBox(const CString& text, UINT style, UINT helpId)
{
    return fslib::Host().LibraryMessageBox(text, style, helpId);
}

void DeleteFolderContents(const CString& folder)
{
    fslib::Host().DeleteFolderContents(folder);
}

std::ostream& TraceStream()
{
    return fslib::Host().TraceStream();
}

CDialogOutOfDateInt* RaiseOutOfDateNotice()
{
    // The notices stay until the program ends, like the windows they stand for.
    static std::vector<std::unique_ptr<CDialogOutOfDateInt>> notices;
    notices.push_back(fslib::Host().NewOutOfDateNotice());
    return notices.back().get();
}
