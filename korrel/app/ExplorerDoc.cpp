#include "korrel/app/ExplorerDoc.h"

#include "suite/layout/CommonFiles.h"
#include "suite/thumbs/ThumbStoreRenewal.h"

#include "fslib/preview/PreviewBindings.h"

#include "platform/ui/MessageBox.h"

#include <chrono>
#include <utility>

namespace korrel {

namespace {

constexpr auto kSplashThreadDelay = std::chrono::milliseconds(1000);

constexpr const char* kNoViewerText = "Quickview has not been installed on this machine.\n"
                                      "You may not be able to preview file-types that Quickview would\n"
                                      "otherwise support.\n\n"
                                      "To install Quickview, double-click the Add/Remove Programs\n"
                                      "icon in the Control Panel, click the Windows Setup tab, and\n"
                                      "select Quickview from the Accessories option.";

std::mutex& StartupProgressMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::function<void(int)>& StartupProgress()
{
    static std::function<void(int)> advance;
    return advance;
}

} // namespace

void SetStartupProgress(std::function<void(int)> advance)
{
    std::lock_guard lock(StartupProgressMutex());
    StartupProgress() = std::move(advance);
}

void AdvanceStartupProgress(int steps)
{
    std::function<void(int)> advance;
    {
        std::lock_guard lock(StartupProgressMutex());
        advance = StartupProgress();
    }
    if (advance)
        advance(steps);
}

IMPLEMENT_DYNCREATE(CExplorerDoc, CDocument)

CExplorerDoc::CExplorerDoc()
    : m_splashThread([this] {
        std::unique_lock lock(m_splashMutex);
        if (!m_splashWake.wait_for(lock, kSplashThreadDelay, [this] { return m_splashCancelled; }))
            AdvanceStartupProgress(2);
    })
    , m_drives(1, suite::kFileSystemDatabase.base)
    , m_clipboards(3, suite::kPinBoardDatabase.base, suite::kPinBoardDatabase.what)
{
    // A new tree gives its keys out from 0 again: the previews stored under the old ones must go.
    if (m_drives.GetLoadState() != FileSystemRoot::LoadState::Loaded)
        suite::RenewThumbStoreFor(m_drives, suite::kThumbStore.file, suite::kThumbStore.base);
    if (!ViewerHost().IsReady())
        MessageBoxA(nullptr, kNoViewerText, "Korrel", MB_OK | MB_ICONWARNING);
    AdvanceStartupProgress(2);
    AdvanceStartupProgress(13);
}

CExplorerDoc::~CExplorerDoc()
{
    {
        std::lock_guard lock(m_splashMutex);
        m_splashCancelled = true;
    }
    m_splashWake.notify_all();
    m_splashThread.join();
    // The trees write their databases as they go, in reverse order of declaration: the
    // clipboards first, then the drives.
}

void CExplorerDoc::SaveUserChanges()
{
    m_drives.SaveUserChanges();
    m_clipboards.SaveUserChanges();
}

void CExplorerDoc::SetGraphicStyle(bool flag)
{
    if (flag == m_graphicStyle)
        return;
    m_graphicStyle = flag;
    // The panes are drawn again in the new style showing what the user had picked: the drive,
    // the opened folders, the folder and its files.
    ExplorerHint keep(ExplorerHint::kKeepSelection);
    for (LPARAM hint : { kHintDriveList, kHintFullRefresh })
        UpdateAllViews(nullptr, hint, &keep);
}

void CExplorerDoc::SetFloorGaps(bool flag)
{
    if (flag == m_floorGaps)
        return;
    m_floorGaps = flag;
    ExplorerHint keep(ExplorerHint::kKeepSelection);
    UpdateAllViews(nullptr, kHintDriveList, &keep);
}

} // namespace korrel
