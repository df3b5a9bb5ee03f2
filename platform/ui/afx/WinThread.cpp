// Threads of the class library: a worker running a function, or a thread object of a class of the
// program's with InitInstance, a message loop (Run) and ExitInstance. The object deletes itself when
// its thread ends unless m_bAutoDelete is cleared.

#include "platform/ui/afx/AfxWin.h"

#include "platform/win32/KernelObjects.h"
#include "platform/win32/Threads.h"

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

CWinThread::CWinThread(AFX_THREADPROC proc, LPVOID param)
    : m_pfnThreadProc(proc)
    , m_pThreadParams(param)
{
}

CWinThread::~CWinThread()
{
    if (m_hThread != nullptr)
        ::CloseHandle(m_hThread);
}

DWORD CWinThread::Entry(LPVOID self)
{
    auto* thread = static_cast<CWinThread*>(self);
    DWORD exitCode = 0;
    if (thread->m_pfnThreadProc != nullptr)
        exitCode = thread->m_pfnThreadProc(thread->m_pThreadParams);
    else if (thread->InitInstance())
        exitCode = static_cast<DWORD>(thread->Run());
    else
        exitCode = static_cast<DWORD>(thread->ExitInstance());
    if (thread->m_bAutoDelete)
        delete thread;
    return exitCode;
}

BOOL CWinThread::CreateThread(DWORD flags, UINT stackSize, LPSECURITY_ATTRIBUTES security)
{
    // Started held, so that the object knows its handle and id before the thread may end and delete it.
    DWORD id = 0;
    m_hThread = ::CreateThread(security, stackSize, &CWinThread::Entry, this, CREATE_SUSPENDED, &id);
    if (m_hThread == nullptr)
        return FALSE;
    m_nThreadID = id;
    if (!(flags & CREATE_SUSPENDED))
        ::ResumeThread(m_hThread);
    return TRUE;
}

DWORD CWinThread::ResumeThread()
{
    return m_hThread != nullptr ? ::ResumeThread(m_hThread) : static_cast<DWORD>(-1);
}

int CWinThread::Run()
{
    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0)) {
        if (PreTranslateMessage(&msg))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    m_nExitCode = static_cast<int>(msg.wParam);
    return ExitInstance();
}

CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID param, int, UINT stackSize, DWORD flags, LPSECURITY_ATTRIBUTES security)
{
    if (proc == nullptr)
        return nullptr;
    auto* thread = new CWinThread(proc, param);
    if (!thread->CreateThread(flags, stackSize, security)) {
        delete thread;
        return nullptr;
    }
    return thread;
}

CWinThread* AfxBeginThread(const CRuntimeClass* threadClass, int, UINT stackSize, DWORD flags, LPSECURITY_ATTRIBUTES security)
{
    auto* thread = threadClass != nullptr ? dynamic_cast<CWinThread*>(threadClass->CreateObject()) : nullptr;
    if (thread == nullptr)
        return nullptr;
    if (!thread->CreateThread(flags, stackSize, security)) {
        delete thread;
        return nullptr;
    }
    return thread;
}
