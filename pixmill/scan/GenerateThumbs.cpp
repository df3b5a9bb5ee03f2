#include "pixmill/scan/GenerateThumbs.h"

#include "pixmill/WatchdogLink.h"
#include "pixmill/ZyThumbnail.h"
#include "pixmill/scan/FolderProbe.h"
#include "pixmill/scan/ScanHost.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/preview/QuickViewHost.h"
#include "fslib/tree/FileElement.h"
#include "fslib/tree/FileElementList.h"
#include "fslib/types/FileFilter.h"
#include "suite/layout/CommonFiles.h"
#include "suite/thumbs/ThumbRecord.h"
#include "suite/watchdog/WatchdogBlock.h"

#include "platform/win32/Errors.h"
#include "platform/win32/Files.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

constexpr int kWalkGoOn = 0;
constexpr int kWalkSkip = 1;
constexpr int kWalkStop = 2;

// The viewer draws no frame of its own to be hidden: its page is shown from the window's corner,
// where its border line can be found.
constexpr int kRenderLeft = 0;
constexpr int kRenderTop = 0;
// The viewer is this much wider than the preview is high.
constexpr int kViewerExtraWidth = 7;

// The captured part of the page: in from its border on the left, top and right.
constexpr int kCaptureInsetLeft = 9;
constexpr int kCaptureInsetTop = 7;
constexpr int kCaptureInsetRight = 8;

constexpr std::array<std::string_view, 11> kNoPreviewExtensions {
    ".ppm", ".jpg", ".jpeg", ".bmp", ".gif", ".tif", ".wmf", ".tga", ".exe", ".lnk", ".rle"
};

std::string_view GenerateThumbsExtensionOf(std::string_view path)
{
    std::size_t const slash = path.find_last_of("\\/:");
    std::size_t const dot = path.rfind('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return {};
    return path.substr(dot);
}

// Extensions compare without regard to (ASCII) case.
bool GenerateThumbsSameExtension(std::string_view a, std::string_view b)
{
    auto const lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
        return lower(x) == lower(y);
    });
}

std::string GenerateThumbsParentPath(std::string_view path)
{
    std::size_t const slash = path.find_last_of('\\');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

// "Progress" names the document while it is rendered and stored, and is emptied after.
class InProgressMarker {
public:
    InProgressMarker(FileSystemRoot* root, const CString& path)
        : m_root(root && root->GetProgressFlag() ? root : nullptr)
    {
        if (m_root)
            m_root->WriteProgress(path);
    }
    ~InProgressMarker()
    {
        if (m_root)
            m_root->WriteProgress(CString());
    }
    InProgressMarker(const InProgressMarker&) = delete;
    InProgressMarker& operator=(const InProgressMarker&) = delete;

private:
    FileSystemRoot* m_root;
};

} // namespace

std::optional<std::uint64_t> StoreFileBytes()
{
    WIN32_FIND_DATA find {};
    HANDLE search = ::FindFirstFile(suite::kThumbStore.file, &find);
    if (search == INVALID_HANDLE_VALUE)
        return std::nullopt;
    ::FindClose(search);
    return (std::uint64_t(find.nFileSizeHigh) << 32) | find.nFileSizeLow;
}

bool GetsNoPreview(const CString& path)
{
    std::string_view const extension = GenerateThumbsExtensionOf(path.view());
    for (std::string_view candidate : kNoPreviewExtensions) {
        if (GenerateThumbsSameExtension(extension, candidate))
            return true;
    }
    return false;
}

CGenerateThumbs::CGenerateThumbs(ScanHost& host, QuickViewHost& viewer, ZyThumbnail& store, WatchdogLink& link,
    const CFileFilter& filter, int size)
    : previewSize(size)
    , m_host(host)
    , m_viewer(viewer)
    , m_store(store)
    , m_link(link)
    , m_filter(filter)
{
}

int CGenerateThumbs::Action(CFileElement* element)
{
    m_link.SetHeartbeat(1);
    if (m_host.AbortRequested())
        return kWalkStop;
    if (element == nullptr)
        return kWalkGoOn;
    int const kind = element->GetKind();
    if (kind == kKindDrive && !m_host.ScansDriveType(element->GetDriveType()))
        return kWalkSkip;
    if (kind == kKindCategorised || kind == kKindVirtual)
        return kWalkSkip;
    bool const folder = kind == kKindDrive || element->IsDirectory();
    if (countingMode) {
        if (folder) {
            // The database keeps the folders as they were read last: each is read again when its
            // stamp says it may have changed (as the 3D browser's check does), before the walk goes
            // into it, so that files and folders added since get previews too.
            if (m_passedOver.contains(element->GetKey()))
                return kWalkSkip;
            if (!IsFolderLink(element->GetAttributes())) {
                switch (WaitForFolder(element->GetPath(true))) {
                case FolderAnswer::Aborted:
                    return kWalkStop;
                case FolderAnswer::Hung:
                    PassOver(*element);
                    return m_host.AbortRequested() ? kWalkStop : kWalkSkip;
                case FolderAnswer::Answered:
                    element->Refresh();
                    break;
                }
                if (!AskSubfoldersFirst(*element))
                    return kWalkStop;
            }
            m_host.ShowCounter(element->GetPath(true), CString(), passCounter);
            ++passCounter;
        }
        return m_host.AbortRequested() ? kWalkStop : kWalkGoOn;
    }
    if (folder) {
        if (m_passedOver.contains(element->GetKey())) {
            ++skippedFiles;
            return kWalkSkip;
        }
        m_host.ShowCounter(CString(), CString(" "), 0);
        m_host.UpdateProgress(folderVisits);
        ++folderVisits;
        if (kind != kKindDrive && IsUnreadableFolder(*element))
            ++skippedFiles;
        return kWalkGoOn;
    }
    return RenderFile(element);
}

CGenerateThumbs::FolderAnswer CGenerateThumbs::WaitForFolder(const CString& folder)
{
    if (folderProbe == nullptr)
        return FolderAnswer::Answered;
    folderProbe->Start(std::string(folder.view()));
    DWORD waited = 0;
    while (!folderProbe->Answered()) {
        if (m_host.AbortRequested()) {
            folderProbe->GiveUp();
            return FolderAnswer::Aborted;
        }
        if (waited >= suite::kWatchdogSilenceLimit) {
            folderProbe->GiveUp();
            return FolderAnswer::Hung;
        }
        waited += m_host.WaitForFolder(*folderProbe);
    }
    return FolderAnswer::Answered;
}

void CGenerateThumbs::PassOver(CFileElement& folder)
{
    m_passedOver.insert(folder.GetKey());
    m_host.TellFolderPassedOver(folder.GetPath(true));
}

bool CGenerateThumbs::AskSubfoldersFirst(CFileElement& folder)
{
    // The walk reads a sub-folder never read before it visits it: each is asked first, and one
    // that does not answer is given an empty listing (read at a later scan) and passed over.
    FileElementList* const children = folder.GetChildList();
    if (folderProbe == nullptr || children == nullptr)
        return true;
    for (POSITION at = children->GetHeadPosition(); at;) {
        CFileElement* const child = children->GetNext(at);
        if (!child->IsDirectory() || child->GetChildList() != nullptr || IsFolderLink(child->GetAttributes()))
            continue;
        switch (WaitForFolder(child->GetPath(true))) {
        case FolderAnswer::Aborted:
            return false;
        case FolderAnswer::Hung:
            child->MakeChildList(kListFolder);
            PassOver(*child);
            if (m_host.AbortRequested())
                return false;
            break;
        case FolderAnswer::Answered:
            break;
        }
    }
    return true;
}

bool CGenerateThumbs::IsUnreadableFolder(CFileElement& folder)
{
    // A link is listed but never walked into: it may lead back up the tree.
    if (IsFolderLink(folder.GetAttributes()))
        return true;
    const FileElementList* children = folder.GetChildList();
    if (children != nullptr && children->GetCount() > 0)
        return false;
    // Only an empty-looking folder is asked again: one that could not be listed at all counts.
    WIN32_FIND_DATA find {};
    HANDLE const search = ::FindFirstFile(folder.GetPath(true) + "*.*", &find);
    if (search != INVALID_HANDLE_VALUE) {
        ::FindClose(search);
        return false;
    }
    DWORD const why = ::GetLastError();
    return why != ERROR_FILE_NOT_FOUND && why != ERROR_NO_MORE_FILES;
}

bool CGenerateThumbs::IsUpToDate(const CFileElement* element, const CString& path)
{
    FILETIME stored {};
    if (m_store.FetchWriteTime(path.view(), std::uint32_t(element->GetKey()), stored) != 0)
        return false;
    // The readers' own question, as sharp as the record keeps the time (100 ns): a document
    // written twice within one second is made again.
    return suite::ThumbIsOfFileAsItIs(stored, element->GetWriteTime());
}

bool CGenerateThumbs::KeyIsLasting(CFileElement& element)
{
    FileSystemRoot* const root = element.GetRoot();
    return root == nullptr || element.GetKey() < root->GetLastingNextFreeKey() || root->SaveDatabase();
}

bool CGenerateThumbs::ViewerShows(const CString& name)
{
    if (!m_viewer.IsReady())
        return false;
    // The viewer goes by the extension alone: it is asked once per extension and scan.
    std::string extension(GenerateThumbsExtensionOf(name.view()));
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    auto known = m_viewerShows.find(extension);
    if (known == m_viewerShows.end())
        known = m_viewerShows.emplace(std::move(extension), m_viewer.CanView(name.c_str()) != 0).first;
    return known->second;
}

int CGenerateThumbs::RenderFile(CFileElement* element)
{
    // The type is the name's: the whole path is built only for a file that can get a preview.
    const CString& name = element->GetNameRef();
    if (!m_filter.Accepts(name))
        return kWalkGoOn;
    ++acceptedFiles;
    // The store's size is looked up only for a line that is drawn.
    if (m_host.CounterRedrawDue()) {
        if (auto const bytes = StoreFileBytes())
            m_host.ShowCounter(CString("Danglers"), CString(), int(*bytes / 1024));
        m_host.ForceCounterRedraw();
    }
    m_host.ShowCounter(CString("Files"), CString(), acceptedFiles);
    // A file that never gets a preview (a picture, a program, a type no viewer shows) is passed
    // before the disk or the store is asked about it: its times change nothing.
    if (GetsNoPreview(name))
        return kWalkSkip;
    if (!ViewerShows(name))
        return kWalkGoOn;
    CString const path = element->GetPath();
    // A file changed since its folder was read has the time the disk gives now, so that its
    // preview is made again.
    element->ReadFindData(path);
    if (IsUpToDate(element, path))
        return kWalkGoOn;
    // A preview goes into the store only under a key the database file knows: a run killed after
    // this leaves a database that never gives that key to another file. When it cannot be saved
    // (the user is told why), nothing more is stored.
    if (!KeyIsLasting(*element))
        return kWalkStop;

    // Its name, and an empty page, are on the screen before the viewer works on it: should the
    // viewer hang on it, the window (which cannot be drawn meanwhile) shows the file it hangs on,
    // not the one before.
    m_host.SetCurrentFile(path);
    m_host.ForceCounterRedraw();
    m_host.ShowCounter(CString(GenerateThumbsParentPath(path.view())), element->GetNameRef(), passCounter);
    m_host.ShowNow();
    // Named while the viewer and the store work on it: if the program dies now, this is the file.
    InProgressMarker const marker(element->GetRoot(), path);
    HWND const window = m_viewer.GetHostWindow();
    if (m_viewer.View(path.c_str(), window, kRenderLeft, kRenderTop, kRenderLeft + previewSize + kViewerExtraWidth,
            kRenderTop + previewSize)
        != 0) {
        // Gone since the folder was listed: nothing to show, and counted.
        if (::GetFileAttributes(path.c_str()) == INVALID_FILE_ATTRIBUTES)
            ++skippedFiles;
        return kWalkGoOn;
    }
    m_host.RedrawViewer();
    ++passCounter;

    RECT const capture { pageRect.left + kCaptureInsetLeft, pageRect.top + kCaptureInsetTop,
        pageRect.right - kCaptureInsetRight, pageRect.bottom };
    HBITMAP bitmap = nullptr;
    if (m_viewer.CaptureToBitmap(bitmap, &capture) != 0)
        return m_host.AbortRequested() ? kWalkStop : kWalkGoOn;
    // A store that fails is not looked at: the file counts as added all the same. But when the
    // store takes nothing more (no room left on its disk, its folder closed to writing), the pass
    // ends and the user is told why.
    if (m_store.Store(window, nullptr, element, bitmap, 0, element->IsWord8Document()) != 0
        && m_store.Trouble() != StoreTrouble::None) {
        QuickViewHost::FreeCapture(bitmap);
        m_host.TellStoreTrouble();
        return kWalkStop;
    }

    if (!lowDiskAnswered) {
        auto const free = m_host.StoreDriveFreeBytes();
        if (free && *free < kLowDiskBytes) {
            m_link.SetHeartbeat(-1);
            if (!m_host.ContinueOnLowDisk()) {
                QuickViewHost::FreeCapture(bitmap);
                return kWalkStop;
            }
            lowDiskAnswered = true;
            m_link.SetHeartbeat(1);
        }
    }
    QuickViewHost::FreeCapture(bitmap);
    ++addedPreviews;
    m_host.ShowCounter(CString("done"), CString(), addedPreviews);
    return kWalkGoOn;
}
